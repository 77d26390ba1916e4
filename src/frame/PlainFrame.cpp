/*
 * Builds the child widgets of a captionless window, paints its plain look and handles its closing.
 * Build parents every widget to the form, which therefore owns them; the returned Parts only holds
 * pointers. Close keeps its state in the caller's unloaded flag, so the same flag has to be passed
 * at each close of a window.
 */
#include "frame/PlainFrame.h"

#include "frame/mdlForms.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlGlyphs.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace PlainFrame {

Parts Build(QWidget *form, QSize size, const QString &closeTip)
{
    form->setFixedSize(size);
    Parts parts;
    parts.imgBack = new ImageBox(form);
    parts.imgBack->setObjectName(QStringLiteral("imgBack"));
    parts.imgBack->hide();
    parts.imgCaption = new ImageBox(form);
    parts.imgCaption->setObjectName(QStringLiteral("imgCaption"));
    parts.imgCaption->hide();

    parts.lblCaption = new QLabel(form);
    parts.lblCaption->setObjectName(QStringLiteral("lblCaption"));
    parts.lblCaption->setGeometry(10, 3, size.width() - 50, 20);
    QFont bold = parts.lblCaption->font();
    bold.setBold(true);
    parts.lblCaption->setFont(bold);

    auto *close = new PictureBox(form);
    close->setObjectName(QStringLiteral("picWindowState"));
    Controls::setIndex(close, 3);
    close->setGeometry(size.width() - 26, 4, 19, 16);
    close->setToolTip(closeTip);
    close->setCursor(Qt::PointingHandCursor);
    close->setPicture(mdlGlyphs::CloseBox());
    parts.close = close;

    parts.picBack = new PictureBox(form);
    parts.picBack->setObjectName(QStringLiteral("picBack"));
    parts.picBack->setAutoRedraw(true);
    // Leaves 5 pixels free at the left, right and bottom: a 400 by 300 form gets a 390 by 269
    // panel that ends at x 395 and y 295.
    parts.picBack->setGeometry(5, 26, size.width() - 10, size.height() - 31);
    return parts;
}

void Paint(QWidget *form)
{
    if (const FormSurface *surface = FormSurface::find(form); surface && !surface->drawing().isNull())
        return;
    QPainter p(form);
    QLinearGradient caption(0, 0, 0, 24);
    caption.setColorAt(0, QColor(46, 117, 182));
    caption.setColorAt(1, QColor(31, 78, 121));
    p.fillRect(QRect(0, 0, form->width(), 24), caption);
    p.fillRect(QRect(0, 24, form->width(), form->height() - 24), QColor(236, 242, 249));
    p.setPen(QColor(31, 78, 121));
    p.drawRect(form->rect().adjusted(0, 0, -1, -1));
}

void Close(QWidget *form, QCloseEvent *event, bool &unloaded, const std::function<void()> &unload)
{
    if (!unloaded) {
        // Set before unload runs, so a close that unload itself brings about does not unload a
        // second time.
        unloaded = true;
        unload();
    }
    event->accept();
    // The window is still inside its own close event here, so it is deleted later, from the event
    // loop.
    if (mdlForms::loaded(form->objectName()) == form)
        form->deleteLater();
}

bool IsAltF4(const QKeyEvent *event)
{
    // The modifiers must be Alt alone; Alt+Shift+F4 does not count.
    return event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
}
}
