/*
 * Moves a text across a strip in timer steps and passes mouse input on as signals. Each step works
 * out the text and its rectangle and stores them in m_drawn and m_drawnRect; painting uses only
 * these two, so a new msDisplay appears with the next step.
 */
#include "frame/ctlDisplay.h"

#include "platform/Fonts.h"
#include "platform/InstallationSettings.h"
#include "platform/WindowHandle.h"
#include "platform/lvButtons_H.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {
const QColor kBack(255, 255, 192);
const QColor kText(0, 0, 128);
constexpr int kStep = 10;
constexpr int kStepMs = 200;
}

ctlDisplay::ctlDisplay(QWidget *parent)
    : QWidget(parent)
{
    setFont(Fonts::font(QStringLiteral("楷体_GB2312"), 14.25));
    setMouseTracking(true);
    // Qt does not clear the background of such a widget, so paintEvent has to fill the whole
    // strip.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_tmrRun.setParent(this);
    m_tmrRun.setInterval(kStepMs);
    connect(&m_tmrRun, &Timer::timeout, this, &ctlDisplay::tmrRun_Timer);
}

void ctlDisplay::setDispRun(bool run)
{
    // Set running while it runs (every layout of the host does so), the strip keeps its pace.
    if (run != m_tmrRun.isEnabled())
        m_tmrRun.setEnabled(run);
}

qint64 ctlDisplay::hWnd() const
{
    return WindowHandle::of(this);
}

QSize ctlDisplay::textSize(const QString &text) const
{
    const QFontMetrics fm(font());
    QString shown = text;
    // A line break counts once, whether stored as two characters or one; an empty text still
    // measures one line high.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = shown.split(u'\n');
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return QSize(width, fm.height() * int(lines.size()));
}

void ctlDisplay::tmrRun_Timer()
{
    // The default goes into msDisplay itself and stays there until the host writes another text.
    if (msDisplay.isEmpty())
        msDisplay = InstallationSettings::value(QStringLiteral("Display"), QStringLiteral("TickerDefaultText"));
    const QSize text = textSize(msDisplay);
    const int inner = width();
    const int top = int(std::lround(height() / 2.0 - text.height() / 2.0));
    m_offset -= kStep;
    m_drawn = msDisplay;
    // With a strip of 300 and a text of 100 pixels, the first step has offset -10 and left edge
    // 300, just out of sight. At offset -410 the left edge is -100, the text has gone, and 300 +
    // 100 - 410 < 0 ends the pass.
    m_drawnRect = QRect(inner + kStep + m_offset, top, text.width(), text.height());
    update();
    if (inner + text.width() + m_offset < 0) {
        // Reset before the signal, so a text the host sets in answer to it enters at the right
        // edge.
        m_offset = 0;
        emit DispAgain();
    }
}

void ctlDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBack);
    if (!m_drawn.isEmpty()) {
        p.setClipRect(m_drawnRect.intersected(rect()));
        p.setPen(kText);
        p.setFont(font());
        QString shown = m_drawn;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        p.drawText(m_drawnRect, Qt::AlignHCenter | Qt::AlignTop, shown);
        p.setClipping(false);
    }
    // shpDisplay: the frame line around the strip.
    p.setPen(QColor(160, 160, 110));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ctlDisplay::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    const QPointF pos = event->position();
    emit MouseDown(lvButtons_H::buttonCode(event->button()), lvButtons_H::shiftCode(event->modifiers()), pos.x(), pos.y());
}

void ctlDisplay::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // A move event carries no single button, so the buttons held down are reported.
    emit MouseMove(lvButtons_H::buttonCode(event->buttons()), lvButtons_H::shiftCode(event->modifiers()), pos.x(), pos.y());
}

void ctlDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    // A handler of MouseUp or Click may delete the strip; the members are touched only while this
    // pointer is still set.
    QPointer<ctlDisplay> alive(this);
    const QPointF pos = event->position();
    emit MouseUp(lvButtons_H::buttonCode(event->button()), lvButtons_H::shiftCode(event->modifiers()), pos.x(), pos.y());
    if (alive && m_pressed && event->button() == Qt::LeftButton && rect().contains(pos.toPoint()))
        emit Click();
    if (alive)
        m_pressed = false;
}

void ctlDisplay::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The release that follows a double click then raises no further Click.
    m_pressed = false;
    emit DblClick();
    event->accept();
}
