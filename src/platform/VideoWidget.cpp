/*
 * Shows the latest video frame over a window: setFrame stores the image and requests a repaint,
 * paintEvent scales and centres it, and an event filter keeps the widget the window's size.
 */
#include "platform/VideoWidget.h"

#include <QEvent>
#include <QPainter>

VideoWidget::VideoWidget(QWidget *window)
    : QWidget(window)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (window) {
        setGeometry(0, 0, window->width(), window->height());
        window->installEventFilter(this);
    }
    show();
}

void VideoWidget::setFrame(const QImage &frame)
{
    m_frame = frame;
    ++m_framesShown;
    update();
}

void VideoWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Opaque painting means Qt clears nothing beforehand, so the whole rectangle is filled here.
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // A 640x480 frame in an 800x450 widget becomes 600x450, starting at x 100.
    const QSize fitted = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}

bool VideoWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    return QWidget::eventFilter(watched, event);
}
