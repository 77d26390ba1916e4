/*
 * Draws a push button and translates Qt's mouse, key and hover events into the signals the windows
 * handle. paintEvent chooses the look from the enabled, pressed, hover, default and focus states;
 * m_hover is kept by the enter, leave, move and change handlers. A left click runs through
 * QAbstractButton, whose clicked signal is connected to Click, so for a mouse click the order is
 * MouseDown, MouseUp, Click.
 */
#include "platform/lvButtons_H.h"

#include "platform/WindowHandle.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr qreal kRadius = 5.0;

// The colour mixed towards another by a share from 0 to 1.
QColor mix(const QColor &a, const QColor &b, qreal share)
{
    // Share 0 gives a and 1 gives b: a channel of 224 mixed towards 255 by 0.35 becomes 224 + 31 *
    // 0.35, about 235.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * share,
                            a.greenF() + (b.greenF() - a.greenF()) * share,
                            a.blueF() + (b.blueF() - a.blueF()) * share);
}
}

lvButtons_H::lvButtons_H(QWidget *parent)
    : QAbstractButton(parent)
{
    init();
}

lvButtons_H::lvButtons_H(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
{
    init();
    setCaption(caption);
}

QString lvButtons_H::caption() const
{
    QString shown = text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return shown;
}

void lvButtons_H::setCaption(const QString &caption)
{
    QString escaped = caption;
    // Qt takes a single "&" in a button text as a mnemonic mark, so "A & B" is stored as "A && B";
    // caption() undoes this.
    escaped.replace(QStringLiteral("&"), QStringLiteral("&&"));
    setText(escaped);
}

void lvButtons_H::init()
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setBackColor(defaultBackColor());
    // Taken after setBackColor, so the copy already holds the new Button colour.
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    setPalette(p);
    connect(this, &QAbstractButton::clicked, this, &lvButtons_H::Click);
}

QColor lvButtons_H::backColor() const
{
    return palette().color(QPalette::Button);
}

void lvButtons_H::setBackColor(const QColor &colour)
{
    if (!colour.isValid())
        return;
    QPalette p = palette();
    p.setColor(QPalette::Button, colour);
    setPalette(p);
    update();
}

void lvButtons_H::setDefault(bool isDefault)
{
    if (m_default == isDefault)
        return;
    m_default = isDefault;
    update();
}

qint64 lvButtons_H::hWnd() const
{
    return WindowHandle::of(this);
}

QSize lvButtons_H::sizeHint() const
{
    const QFontMetrics fm(font());
    // The mnemonic flag makes a doubled "&" count as the single one drawn. A text of 30 by 15
    // pixels gives a hint of 64 by 25, one of 100 by 20 gives 124 by 30.
    const QSize text = fm.size(Qt::TextShowMnemonic, QAbstractButton::text());
    return QSize(std::max(text.width() + 24, 64), std::max(text.height() + 10, 25));
}

QSize lvButtons_H::minimumSizeHint() const
{
    return QSize(24, 18);
}

int lvButtons_H::buttonCode(Qt::MouseButtons buttons)
{
    // The codes add up, so left and right held together give 3.
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int lvButtons_H::shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

void lvButtons_H::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres and inside the widget.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = isEnabled();
    const bool down = isDown();

    QColor base = backColor();
    // Disabled wins over pressed, and pressed over hover.
    if (!enabled) {
        const int grey = qGray(base.rgb());
        base = mix(QColor(grey, grey, grey), QColor(240, 240, 240), 0.45);
    } else if (down) {
        base = base.darker(115);
    } else if (m_hover) {
        base = mix(base, QColor(255, 255, 255), 0.35);
    }

    QPainterPath path;
    path.addRoundedRect(face, kRadius, kRadius);
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    // When pressed, the shading turns round: the darker tone is at the top, as if the face were
    // sunk.
    if (down) {
        gradient.setColorAt(0, base.darker(108));
        gradient.setColorAt(1, base);
    } else {
        gradient.setColorAt(0, mix(base, QColor(255, 255, 255), 0.55));
        gradient.setColorAt(0.5, base);
        gradient.setColorAt(1, base.darker(106));
    }
    painter.fillPath(path, gradient);

    QColor edge = enabled ? base.darker(165) : base.darker(125);
    if (enabled && m_hover && !down)
        edge = mix(edge, QColor(40, 110, 200), 0.6);
    painter.setPen(QPen(edge, 1.0));
    painter.drawPath(path);

    if (enabled && (m_default || hasFocus())) {
        const QRectF ring = face.adjusted(1.5, 1.5, -1.5, -1.5);
        QColor ringColour = m_default ? QColor(40, 110, 200) : edge;
        ringColour.setAlpha(m_default ? 200 : 120);
        // Dots mark focus alone; a default button keeps its solid ring even when focused.
        painter.setPen(QPen(ringColour, m_default ? 1.4 : 1.0, hasFocus() && !m_default ? Qt::DotLine : Qt::SolidLine));
        painter.drawRoundedRect(ring, kRadius - 1.5, kRadius - 1.5);
    }

    QColor textColour = palette().color(QPalette::ButtonText);
    if (!enabled)
        textColour = QColor(150, 150, 150);
    QRect textRect = rect().adjusted(4, 1, -4, -1);
    if (down)
        textRect.translate(1, 1);
    if (!enabled) {
        // A pale copy one pixel lower and to the right lies under the grey caption for an engraved
        // look, so it must be drawn first.
        painter.setPen(QColor(255, 255, 255, 160));
        painter.drawText(textRect.translated(1, 1), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
    painter.setPen(textColour);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void lvButtons_H::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // The flag is shared with mouseMoveEvent, so whichever sees the pointer first raises
    // MouseOnButton(true), and the other stays quiet.
    if (!m_hover) {
        m_hover = true;
        update();
        emit MouseOnButton(true);
    }
}

void lvButtons_H::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    if (m_hover) {
        m_hover = false;
        update();
        emit MouseOnButton(false);
    }
}

void lvButtons_H::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), p.x(), p.y());
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mousePressEvent(event);
    else
        event->accept(); // keep the release of other buttons for MouseUp
}

void lvButtons_H::mouseReleaseEvent(QMouseEvent *event)
{
    // A MouseUp handler may delete the button; the guarded pointer notices this before the base
    // class touches the object.
    QPointer<lvButtons_H> alive(this);
    const QPointF p = event->position();
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), p.x(), p.y());
    if (!alive)
        return;
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mouseReleaseEvent(event);
    else
        event->accept();
}

void lvButtons_H::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held, moves arrive from outside the widget too, hence the position check.
    // This also restores the highlight after the button was disabled and enabled again under the
    // pointer.
    if (!m_hover && rect().contains(event->position().toPoint())) {
        m_hover = true;
        update();
        emit MouseOnButton(true);
    }
    const QPointF p = event->position();
    // buttons() gives the buttons held during the move, where press and release name the one that
    // changed.
    emit MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), p.x(), p.y());
    QAbstractButton::mouseMoveEvent(event);
}

void lvButtons_H::keyPressEvent(QKeyEvent *event)
{
    // A focused button answers Enter as well as Space, as learners expect of a push button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // click() raises clicked and with it Click; the event stays accepted, so the parent does
        // not get this Enter.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void lvButtons_H::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_hover) {
        // Dropped without a signal; the next move over the enabled button sets it again.
        m_hover = false;
    }
    QAbstractButton::changeEvent(event);
}
