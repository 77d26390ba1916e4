#include "frame/mdlGlyphs.h"

#include <QPainter>
#include <QPolygonF>

namespace mdlGlyphs {

QPixmap CaptionGlyph(int index, QSize size, const QColor &back)
{
    QPixmap pm(size);
    pm.fill(back);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    const QRectF r(size.width() / 2.0 - 4.5, size.height() / 2.0 - 4.5, 9, 9);
    switch (index) {
    case 0:
        p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
        break;
    case 1:
        p.drawRect(r.adjusted(2, 0, 0, -2));
        p.drawRect(r.adjusted(0, 2, -2, 0));
        break;
    case 2:
        p.drawRect(r);
        break;
    default:
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        break;
    }
    return pm;
}

QPixmap StatusIcon(bool attention)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(attention ? QColor(230, 126, 34) : QColor(46, 160, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2));
    if (attention) {
        p.drawLine(QPointF(8, 4), QPointF(8, 9));
        p.drawPoint(QPointF(8, 12));
    } else {
        p.drawLine(QPointF(4.5, 8), QPointF(7, 10.5));
        p.drawLine(QPointF(7, 10.5), QPointF(11.5, 5.5));
    }
    return pm;
}

QPixmap Speaker(const QColor &colour, int waves)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPolygonF body;
    body << QPointF(3, 7.5) << QPointF(7, 7.5) << QPointF(11, 4) << QPointF(11, 16) << QPointF(7, 12.5)
         << QPointF(3, 12.5);
    p.drawPolygon(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1.5));
    if (waves >= 1)
        p.drawArc(QRectF(9, 6, 6, 8), -60 * 16, 120 * 16);
    if (waves >= 2)
        p.drawArc(QRectF(9, 3, 10, 14), -60 * 16, 120 * 16);
    return pm;
}

QPixmap Speaker(bool playing)
{
    return playing ? Speaker(SpeakerColour, 2) : Speaker(QColor(130, 140, 150), 0);
}

QPixmap CloseBox()
{
    QPixmap pm(19, 16);
    pm.fill(QColor(192, 57, 43));
    QPainter p(&pm);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(6, 4, 13, 11);
    p.drawLine(13, 4, 6, 11);
    return pm;
}
}
