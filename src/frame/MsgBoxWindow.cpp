/*
 * Builds and runs a frameless message box that stays on top and ends in exactly one result. The
 * constructor lays the controls out from a design given in twips, and the text and button setters
 * then adapt that layout to the actual message and labels, sharing one extra-height value so they
 * can be called in either order. Button clicks, the close picture, Enter, Alt+F4 and a window
 * close all lead to a single answering step, which stores the result in a global, hides the
 * window, signals and queues the unload. Without a painted skin, the window draws its own gradient
 * face.
 */
#include "frame/MsgBoxWindow.h"

#include "frame/mdlActiveForm.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlTopWindows.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"
#include "frame/mdlMain.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/lvButtons_H.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>

using Twips::toPixels;

namespace {
// Top of the content panel and of the caption strip's parts, in twips.
constexpr int kBackLeft = 45;
constexpr int kBackTop = 300;
constexpr int kCaptionLeft = 120, kCaptionTop = 60, kCaptionHeight = 195;
constexpr int kCloseTop = -45, kCloseWidth = 285, kCloseHeight = 330;
constexpr int kIconLeft = 450, kIconTop = 435, kIconSize = 480;
constexpr int kButtonHeight = 375;

// The close picture as the window is designed; the skin's Window3.res takes its place.
QPixmap designedClosePicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(QColor(214, 226, 243));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2.5, 2.5, -2.5, -2.5);
    p.setPen(QColor(150, 170, 205));
    p.setBrush(QColor(236, 242, 250));
    p.drawRoundedRect(box, 3, 3);
    p.setPen(QPen(QColor(60, 80, 120), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The cross is drawn from the centre of the box, 3.4 pixels out in each direction, so it stays
    // centred whatever size is passed in.
    const QPointF c = box.center();
    const qreal r = 3.4;
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    return pm;
}
}

MsgBoxWindow::MsgBoxWindow(const QString &name, const Design &design, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_design(design)
{
    setObjectName(name);
    setFixedSize(toPixels(design.width), toPixels(design.height));

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    // The label ends 60 twips short of the close picture: with closeLeft at 4000 its width is 4000
    // - 120 - 60 = 3820, so it stops at 3940.
    lblCaption->setGeometry(toPixels(kCaptionLeft), toPixels(kCaptionTop) - 1,
                            toPixels(design.closeLeft - kCaptionLeft - 60), toPixels(kCaptionHeight) + 3);
    QFont captionFont = Fonts::font(QStringLiteral("宋体"), 9, true);
    lblCaption->setFont(captionFont);

    imgCaption = new ImageBox(this);
    imgCaption->setObjectName(QStringLiteral("imgCaption"));
    imgCaption->hide();
    imgBack = new ImageBox(this);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgBack->hide();

    picWindowState3 = new PictureBox(this);
    picWindowState3->setObjectName(QStringLiteral("picWindowState"));
    Controls::setIndex(picWindowState3, 3);
    // Moving the top down by 3 pixels and taking 3 from the height leaves the bottom edge where
    // the constants put it.
    picWindowState3->setGeometry(toPixels(design.closeLeft), toPixels(kCloseTop) + 3, toPixels(kCloseWidth),
                                 toPixels(kCloseHeight) - 3);
    picWindowState3->setPicture(designedClosePicture(picWindowState3->size()));
    picWindowState3->setCursor(Qt::PointingHandCursor);
    picWindowState3->setToolTip(QStringLiteral("关闭"));
    connect(picWindowState3, &PictureBox::clicked, this, [this] { answer(-1); });

    picBack = new PictureBox(this);
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->setAutoRedraw(true);
    picBack->setGeometry(toPixels(kBackLeft), toPixels(kBackTop), toPixels(design.backWidth), toPixels(design.backHeight));

    auto *shpBorder = new QFrame(picBack);
    // setMessageText finds the border by this name to resize it along with the panel, so the two
    // strings must stay the same.
    shpBorder->setObjectName(QStringLiteral("shpBorder"));
    shpBorder->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette borderPalette = shpBorder->palette();
    borderPalette.setColor(QPalette::WindowText, QColor(150, 170, 200));
    shpBorder->setPalette(borderPalette);
    shpBorder->setGeometry(0, 0, picBack->width(), picBack->height());
    // The frame covers the whole panel, so mouse events have to pass through it to what lies
    // beneath.
    shpBorder->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (design.icon) {
        imgInformation = new ImageBox(picBack);
        imgInformation->setObjectName(QStringLiteral("imgInformation"));
        imgInformation->setGeometry(toPixels(kIconLeft), toPixels(kIconTop), toPixels(kIconSize), toPixels(kIconSize));
        imgInformation->setPicture(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    }

    lblMessage = new QLabel(picBack);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps Qt from reading a message that contains tags as rich text.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setFont(Fonts::font(QStringLiteral("宋体"), 12));
    lblMessage->setGeometry(toPixels(design.messageLeft), toPixels(design.messageTop), toPixels(design.messageWidth),
                            toPixels(design.messageHeight));

    // Button 0 is made here because setButtons reuses the first entry of the list and never
    // creates or deletes it. The list must therefore not be empty when setButtons runs.
    auto *first = new lvButtons_H(picBack);
    first->setObjectName(QStringLiteral("btnMessage"));
    first->setProperty("index", 0);
    first->setCaption(QStringLiteral("确定"));
    m_buttons << first;

    m_tmrDefault.setParent(this);
    m_tmrDefault.setObjectName(QStringLiteral("tmrDefault"));
    setButtons(mdlMegBox::ParseButtons(QStringLiteral("^确定&")));

    // Loading: dragging by the client area, the stored look, the skin, on top, the window recorded
    // as the one shown last, and the beep.
    mdlDragObject::InstallDragWindowProc(this);
    mdlIniFile::ApplyIniLook(this);
    mdlFunction::ApplySkin(this);
    mdlTopWindows::SetTopMost(this);
    mdlFunction::TileSkinPictures(this, 0);
    mdlActiveForm::SaveFormHandle(this, 0);
    QApplication::beep();
}

void MsgBoxWindow::setCaptionText(const QString &caption)
{
    lblCaption->setText(caption);
    setWindowTitle(caption);
}

QString MsgBoxWindow::captionText() const
{
    return lblCaption->text();
}

// Sets the message and refits the box. Sizes are worked out from the design each time, not from
// the current size, so repeated calls don't add up and a shorter message shrinks the box again.
void MsgBoxWindow::setMessageText(const QString &text)
{
    QString shown = text;
    // Line ends are reduced to a bare newline before measuring, and messageText returns this
    // converted form.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lblMessage->setText(shown);
    // A message longer than the box grows the box downwards, so every line can be read.
    const QRect needed = lblMessage->fontMetrics().boundingRect(QRect(0, 0, lblMessage->width(), 100000),
                                                                Qt::TextWordWrap, shown);
    const int designHeight = toPixels(m_design.messageHeight);
    const int maxExtra = 400;
    const int before = m_extraHeight;
    // Growth is limited to 0 to 400 pixels. With a design height of 60, text needing 100 gives 40
    // extra, text needing 30 gives 0, and text needing 600 is held at 400.
    m_extraHeight = std::clamp(needed.height() - designHeight, 0, maxExtra);
    lblMessage->resize(lblMessage->width(), designHeight + m_extraHeight);
    setFixedSize(toPixels(m_design.width), toPixels(m_design.height) + m_extraHeight);
    picBack->resize(picBack->width(), toPixels(m_design.backHeight) + m_extraHeight);
    if (auto *border = picBack->findChild<QFrame *>(QStringLiteral("shpBorder")))
        border->resize(picBack->size());
    // Buttons keep their horizontal place and move down by the extra height; setButtons applies
    // the same offset to those it places later.
    for (lvButtons_H *b : m_buttons)
        b->move(b->x(), toPixels(m_design.buttonTop) + m_extraHeight);
    // A grown face and panel are dressed again over their new size.
    if (m_extraHeight > before)
        mdlFunction::TileSkinPictures(this, 0);
}

QString MsgBoxWindow::messageText() const
{
    return lblMessage->text();
}

// Replaces the button row. The first button is kept and relabelled, the others are deleted and
// made anew, and a button's position in the markup becomes its result.
void MsgBoxWindow::setButtons(const mdlMegBox::ButtonMarkup &markup)
{
    while (m_buttons.size() > 1)
        delete m_buttons.takeLast();
    const QList<int> lefts = mdlMegBox::ButtonLefts(int(markup.labels.size()), m_design.buttonLeft,
                                                    m_design.buttonWidth, m_design.backWidth);
    for (int i = 0; i < markup.labels.size(); ++i) {
        lvButtons_H *button = i == 0 ? m_buttons.first() : new lvButtons_H(picBack);
        if (i > 0) {
            button->setObjectName(QStringLiteral("btnMessage"));
            button->setProperty("index", i);
            m_buttons << button;
        }
        button->setCaption(markup.labels.at(i));
        button->setGeometry(toPixels(lefts.at(i)), toPixels(m_design.buttonTop) + m_extraHeight,
                            toPixels(m_design.buttonWidth), toPixels(kButtonHeight));
        // The flag is written for every button, so the reused first one loses a default left from
        // an earlier call. If the index matches no label, there is no default button and
        // defaultButton returns null.
        button->setDefault(i == markup.defaultIndex);
        // Repeating this on the reused button is harmless, as Qt keeps only one registration of
        // the same filter object.
        button->installEventFilter(this);
        button->show();
        // Drops the connection from an earlier call; otherwise the first button would gain one
        // more handler each time.
        disconnect(button, &lvButtons_H::Click, this, nullptr);
        connect(button, &lvButtons_H::Click, this, [this, i] { answer(i); });
    }
    if (lvButtons_H *d = defaultButton())
        d->setFocus();
}

lvButtons_H *MsgBoxWindow::defaultButton() const
{
    for (lvButtons_H *b : m_buttons)
        if (b->isDefault())
            return b;
    return nullptr;
}

void MsgBoxWindow::showBox()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // The box follows the current form's screen, falling back to the primary one if there is no
    // such form or it is this box itself.
    if (gCurrentForm && gCurrentForm != this && gCurrentForm->screen())
        screen = gCurrentForm->screen();
    if (screen) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
    // Focus is given again once the window is shown and activated, so that the keyboard starts on
    // the default button.
    if (lvButtons_H *d = defaultButton())
        d->setFocus(Qt::ActiveWindowFocusReason);
}

// Ends the box with a button index, or -1 when it is dismissed without a button. Only the first
// call counts.
void MsgBoxWindow::answer(int result)
{
    if (m_answered)
        return;
    // Set before hiding and signalling, so a close or second click arriving during those steps
    // returns at the check above.
    m_answered = true;
    m_tmrDefault.stop();
    // The result must be stored before the signal, so that whoever handles answered can already
    // read it.
    gMsgBoxResult = result;
    hide();
    emit answered();
    // A box shown without MegBox unloads itself as well; after MegBox this finds it gone.
    const QString name = objectName();
    // The queued call runs after the current event handler has returned, so the window isn't
    // unloaded in the middle of its own click or close. The name is captured by value, and Qt
    // drops the call if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [name] { mdlForms::unload(name); }, Qt::QueuedConnection);
}

// Returns true when the key is used up here. A plain Enter press clicks the default button, while
// Enter releases and Enter with Alt or Ctrl are swallowed without effect, so the focused button
// never handles Enter itself.
bool MsgBoxWindow::handleKey(QKeyEvent *event, bool release)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !release && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        if (lvButtons_H *d = defaultButton())
            d->click();
        return true;
    }
    if (enter)
        return true;
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        // The press is only consumed; the answer comes when F4 is released with Alt still held.
        if (release)
            answer(-1);
        return true;
    }
    return false;
}

// Keys go to the focused button first, so the filter on each button lets the box handle them
// before the button does. Other keys carry on to the button as usual.
bool MsgBoxWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        if (handleKey(static_cast<QKeyEvent *>(event), event->type() == QEvent::KeyRelease))
            return true;
    return QWidget::eventFilter(watched, event);
}

void MsgBoxWindow::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event, false))
        QWidget::keyPressEvent(event);
}

void MsgBoxWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (!handleKey(event, true))
        QWidget::keyReleaseEvent(event);
}

void MsgBoxWindow::closeEvent(QCloseEvent *event)
{
    // A close that follows an answer keeps the stored result; any other close counts as a
    // dismissal.
    if (!m_answered)
        answer(-1);
    event->accept();
}

void MsgBoxWindow::paintEvent(QPaintEvent *)
{
    // The skin's caption tiles, when the folder has them, are painted on the face already.
    if (const FormSurface *surface = FormSurface::find(this); surface && !surface->drawing().isNull())
        return;
    QPainter p(this);
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, QColor(226, 235, 248));
    // Most of the gradient's length lies below this stop: on a face 200 pixels high, the first
    // shade change is over after 24 pixels.
    face.setColorAt(0.12, QColor(206, 221, 242));
    face.setColorAt(1, QColor(186, 205, 232));
    p.fillRect(rect(), face);
    p.setPen(QColor(110, 135, 175));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
    // reduced by one to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
