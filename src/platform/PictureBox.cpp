#include "platform/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
QColor resolved(Controls::VbColour value)
{
    return Controls::toQColor(value).value_or(Qt::black);
}
}

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

bool PictureBox::setBackColour(Controls::VbColour value)
{
    if (!Controls::toQColor(value))
        return false;
    m_back = value;
    update();
    emit colourChanged();
    return true;
}

bool PictureBox::setForeColour(Controls::VbColour value)
{
    if (!Controls::toQColor(value))
        return false;
    m_fore = value;
    update();
    emit colourChanged();
    return true;
}

bool PictureBox::setFillColour(Controls::VbColour value)
{
    if (!Controls::toQColor(value))
        return false;
    m_fill = value;
    update();
    emit colourChanged();
    return true;
}

void GrowKeptDrawing(QImage &drawing, QSize size)
{
    const QSize want = size.expandedTo(drawing.size());
    if (want == drawing.size() || want.isEmpty())
        return;
    QImage grown(want, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!drawing.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, drawing);
    }
    drawing = grown;
}

void PictureBox::paintPicture(const QPixmap &picture, int x, int y)
{
    if (!m_autoRedraw || picture.isNull())
        return;
    GrowKeptDrawing(m_drawing, size());
    if (m_drawing.isNull())
        return;
    QPainter p(&m_drawing);
    p.drawPixmap(x, y, picture);
    p.end();
    update();
}

void PictureBox::cls()
{
    if (!m_drawing.isNull())
        m_drawing.fill(Qt::transparent);
    update();
}

void PictureBox::paintFace(QPainter &painter) const
{
    painter.fillRect(QRect(QPoint(0, 0), size()), resolved(m_back));
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
    if (!m_drawing.isNull())
        painter.drawImage(0, 0, m_drawing);
}

QImage PictureBox::rendered() const
{
    QImage out(size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    paintFace(p);
    return out;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFace(p);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    if (!m_drawing.isNull())
        GrowKeptDrawing(m_drawing, size());
    QWidget::resizeEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    emit mouseDown(event->button(), event->position().toPoint());
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    emit mouseUp(event->button(), event->position().toPoint());
    event->accept();
    if (click)
        emit clicked();
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->position().toPoint());
    event->accept();
}

ImageBox::ImageBox(QWidget *parent)
    : QWidget(parent)
{
}

void ImageBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    if (!m_stretch && !picture.isNull())
        resize(picture.size());
    updateGeometry();
    update();
}

void ImageBox::setStretch(bool on)
{
    m_stretch = on;
    update();
}

QSize ImageBox::sizeHint() const
{
    return m_picture.isNull() ? QSize(32, 32) : m_picture.size();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    if (m_stretch)
        p.drawPixmap(rect(), m_picture);
    else
        p.drawPixmap(0, 0, m_picture);
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
