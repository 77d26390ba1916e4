/*
 * Shows a balloon with a message beside a control and fades it out after a while. A text given to
 * setLblDialog runs layOut, which reads the anchor's handle and height from two hidden labels,
 * places and shows the window and restarts tmrDialog; when that fires, tmrTransparent lowers the
 * opacity step by step until the window hides. Handle and height therefore have to be set before
 * the text. Placement is reckoned in twips relative to the screen and turned into pixels at the
 * end.
 */
#include "frame/frmDialog.h"

#include "frame/mdlForms.h"
#include "frame/mdlScreenXY.h"
#include "frame/mdlTopWindows.h"
#include "frame/mdlTransparentForm.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/WindowHandle.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

const QColor frmDialog::yellow = QColor(255, 255, 128);
const QColor frmDialog::green = QColor(128, 255, 128);

namespace {
constexpr int kMargin = 60;      // twips around the text
constexpr int kGap = 50;         // twips between balloon and anchor
constexpr int kShownAlpha = 230; // of 255
constexpr int kFadeStep = 3;
const QColor kTextColour(0, 0, 128);

// Where the caption buttons (picWindowState) of the control's window lie on the screen; empty when
// it shows none.
QRect captionButtonsOf(const QWidget *control)
{
    QRect buttons;
    if (!control)
        return buttons;
    // The search starts at the control's top-level window, so the buttons are found however deep
    // the control lies. Hidden ones are left out, and the first match replaces the empty
    // rectangle.
    for (const QWidget *b : control->window()->findChildren<QWidget *>())
        if (b->objectName().startsWith(QLatin1String("picWindowState")) && b->isVisible())
            buttons |= QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    return buttons;
}
}

frmDialog::frmDialog(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmDialog"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    const QFont font = Fonts::font(QStringLiteral("宋体"), 9.75);

    m_lblDialog = new QLabel(this);
    m_lblDialog->setObjectName(QStringLiteral("lblDialog"));
    m_lblDialog->setFont(font);
    m_lblDialog->setTextFormat(Qt::PlainText);
    m_lblDialog->move(Twips::toPixels(kMargin), Twips::toPixels(kMargin));
    // This label stays hidden: it holds the incoming message and gives the size and place that
    // txtDialog takes over.
    m_lblDialog->hide();

    m_lblHwnd = new QLabel(QStringLiteral("0"), this);
    m_lblHwnd->setObjectName(QStringLiteral("lblHwnd"));
    m_lblHwnd->hide();
    m_lblHeight = new QLabel(QStringLiteral("0"), this);
    m_lblHeight->setObjectName(QStringLiteral("lblHeight"));
    m_lblHeight->hide();

    txtDialog = new QPlainTextEdit(this);
    txtDialog->setObjectName(QStringLiteral("txtDialog"));
    txtDialog->setReadOnly(true);
    txtDialog->setFrameStyle(QFrame::NoFrame);
    txtDialog->setFocusPolicy(Qt::NoFocus);
    txtDialog->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDialog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtDialog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtDialog->setContextMenuPolicy(Qt::NoContextMenu);
    txtDialog->setTextInteractionFlags(Qt::NoTextInteraction);
    txtDialog->viewport()->setCursor(Qt::PointingHandCursor);
    txtDialog->setFont(font);
    txtDialog->document()->setDocumentMargin(0);
    // Mouse presses on the text go to the viewport and not to this window's mousePressEvent, so
    // the filter has to catch them there.
    txtDialog->viewport()->installEventFilter(this);
    txtDialog->installEventFilter(this);

    m_tmrDialog.setParent(this);
    m_tmrDialog.setObjectName(QStringLiteral("tmrDialog"));
    m_tmrTransparent.setParent(this);
    m_tmrTransparent.setObjectName(QStringLiteral("tmrTransparent"));
    connect(&m_tmrDialog, &Timer::timeout, this, &frmDialog::tmrDialog_Timer);
    connect(&m_tmrTransparent, &Timer::timeout, this, &frmDialog::tmrTransparent_Timer);
    m_tmrTransparent.setInterval(10);
    m_tmrDialog.setInterval(10000);
    m_tmrDialog.setEnabled(true);
    mdlTopWindows::SetTopMost(this);
}

frmDialog *frmDialog::form()
{
    const QString name = QStringLiteral("frmDialog");
    // The maker is registered on the first call only; later calls go straight to the form table.
    if (!mdlForms::isRegistered(name))
        mdlForms::registerForm(name, [] { return new frmDialog; });
    return qobject_cast<frmDialog *>(mdlForms::form(name));
}

void frmDialog::setLblHeight(const QString &twips)
{
    m_lblHeight->setText(twips);
}

void frmDialog::setLblHwnd(const QString &handle)
{
    m_lblHwnd->setText(handle);
}

void frmDialog::setLblDialog(const QString &text)
{
    // An empty text only clears the label: a balloon on the screen stays and its timers run on.
    m_lblDialog->setText(text);
    if (!text.isEmpty())
        layOut(text);
}

void frmDialog::showTip(const QWidget *anchor, const QString &text, bool below)
{
    const qint64 handle = WindowHandle::of(anchor);
    // The sign of the handle carries the side: negative puts the balloon below, and only then does
    // layOut need the anchor's height. The text goes last because it starts the layout.
    if (below) {
        setLblHeight(anchor ? Twips::fromPixels(anchor->height()) : 0);
        setLblHwnd(-handle);
    } else {
        setLblHwnd(handle);
    }
    setLblDialog(text);
}

void frmDialog::StartFade()
{
    // Leaves m_fade alone, so a click during a fade does not bring the balloon back to its
    // starting opacity. The first fade step stops tmrDialog.
    m_tmrTransparent.start();
}

void frmDialog::watchAnchorWindow(QWidget *window)
{
    Controls::moveEventFilter(this, m_anchorWindow, window);
}

void frmDialog::layOut(const QString &text)
{
    // 1. The label takes the size of its text; the window adds the margin on every side.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetrics fm(m_lblDialog->font());
    // The huge rectangle is only room to measure in; without a wrap flag, lines break at the line
    // feeds alone.
    const QRect textBox = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, shown);
    const QSize labelSize(textBox.width() + 2, textBox.height());
    m_lblDialog->resize(labelSize);
    const int margin = Twips::toPixels(kMargin);
    const QSize windowSize(labelSize.width() + 2 * margin, labelSize.height() + 2 * margin);
    const double windowHeightTw = Twips::fromPixels(windowSize.height());
    const double windowWidthTw = Twips::fromPixels(windowSize.width());

    // 2. The anchor's client corner on the screen; a handle that names no control gives (0, 0).
    //    A hidden control stands at the place of its nearest shown parent.
    bool ok = false;
    // Text that is no number clears ok, which means no anchor and the placement for "below".
    const qint64 number = m_lblHwnd->text().trimmed().toLongLong(&ok);
    const QWidget *anchor = ok ? WindowHandle::widget(number < 0 ? -number : number) : nullptr;
    // When no parent is shown either, this ends with null and the balloon is placed as if there
    // were no anchor.
    while (anchor && !anchor->isVisible())
        anchor = anchor->parentWidget();
    watchAnchorWindow(anchor ? anchor->window() : nullptr);
    QPoint anchorPx(0, 0);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (int x = 0, y = 0; anchor && mdlScreenXY::GetClientScreenXY(anchor, x, y)) {
        anchorPx = QPoint(x, y);
        // The screen under the anchor's corner decides. If the corner lies off all screens, the
        // anchor's own screen is taken, and without an anchor the primary one.
        if (QScreen *s = QGuiApplication::screenAt(anchorPx))
            screen = s;
        else if (anchor->screen())
            screen = anchor->screen();
    }
    const QRect screenPx = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Relative to the screen's corner, which is not (0, 0) on a second monitor: with a screen
    // starting at x 1920, an anchor at 2000 counts as 80 pixels. The corner is added back when the
    // window is placed.
    const double anchorX = Twips::fromPixels(anchorPx.x() - screenPx.x());
    const double anchorY = Twips::fromPixels(anchorPx.y() - screenPx.y());

    // 3. Above (positive handle) or below the anchor.
    double top;
    // For an anchor at 6000 twips and a balloon 900 high, the top is 6000 - 900 - 50 = 5050. Below
    // an anchor 300 high it is 6000 + 300 + 50 = 6350.
    if (ok && number > 0)
        top = anchorY - windowHeightTw - kGap;
    else
        top = anchorY + m_lblHeight->text().trimmed().toDouble() + kGap;
    double left = anchorX;

    // 4. The anchor is used once.
    m_lblHwnd->setText(QStringLiteral("0"));

    // 5. Wholly on the screen.
    const double screenW = Twips::fromPixels(screenPx.width());
    const double screenH = Twips::fromPixels(screenPx.height());
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // On a screen 15360 twips wide, a balloon 3000 wide at 14000 would end at 17000, so it moves
    // to 12360.
    if (left + windowWidthTw > screenW)
        left = screenW - windowWidthTw;
    if (top + windowHeightTw > screenH)
        top = screenH - windowHeightTw;

    // 6. Into place, clear of the caption buttons of the anchor's window: a balloon over them
    //    would keep the learner from closing or moving the window for its ten seconds.
    setFixedSize(windowSize);
    QPoint at(screenPx.x() + Twips::toPixels(left), screenPx.y() + Twips::toPixels(top));
    const QRect buttons = captionButtonsOf(anchor);
    // Only x changes: the balloon goes to the left of all the buttons with the usual gap, but not
    // beyond the screen's left edge. Without caption buttons the rectangle is empty and intersects
    // nothing.
    if (buttons.intersects(QRect(at, windowSize)))
        at.setX(std::max(screenPx.x(), buttons.left() - Twips::toPixels(kGap) - windowSize.width()));
    move(at);

    // 7. The text box shows the text over the label's place; the label is emptied for the next message.
    txtDialog->setPlainText(shown);
    txtDialog->setGeometry(m_lblDialog->geometry());
    m_lblDialog->setText(QString());

    // 8. Yellow and green by turns.
    m_back = m_back == yellow ? green : yellow;
    QPalette p = txtDialog->palette();
    p.setColor(QPalette::Base, m_back);
    p.setColor(QPalette::Window, m_back);
    p.setColor(QPalette::Text, kTextColour);
    txtDialog->setPalette(p);
    // The margin around the text box is painted from m_back in paintEvent; the palette alone would
    // leave it in the previous colour.
    update();

    // 9. Shown without taking the focus, slightly transparent.
    show();
    raise();
    // Also undoes the lower opacity left by a fade that this message interrupts.
    setOpacity(kShownAlpha);

    // 10. A fade under way ends; the message gets its full ten seconds.
    m_tmrTransparent.stop();
    // Zero means that no fade is under way, so the next one starts from kShownAlpha again.
    m_fade = 0;
    m_tmrDialog.stop();
    m_tmrDialog.start();
}

void frmDialog::setOpacity(int alpha)
{
    m_opacity = std::clamp(alpha, 0, 255);
    mdlTransparentForm::SetTranslucent(this, m_opacity);
}

void frmDialog::tmrDialog_Timer()
{
    m_lblDialog->setText(QString());
    // Stopped so that it fires once per message; layOut starts it again.
    m_tmrDialog.stop();
    m_tmrTransparent.start();
}

void frmDialog::tmrTransparent_Timer()
{
    // A fade begun by a click or by the anchor's window hiding starts while tmrDialog may still be
    // running.
    m_tmrDialog.stop();
    if (m_fade == 0)
        m_fade = kShownAlpha;
    // From 230 in steps of 3, the 76th step leaves 2 and the 77th gives -1, which hides the
    // window; at 10 ms a step the fade takes about 0.8 seconds.
    m_fade -= kFadeStep;
    if (m_fade > 0) {
        setOpacity(m_fade);
    } else {
        m_fade = 0;
        m_tmrTransparent.stop();
        hide();
    }
}

void frmDialog::mousePressEvent(QMouseEvent *event)
{
    // Reached by presses on the margin, where only the left button starts the fade; on the text
    // any button does, through eventFilter.
    if (event->button() == Qt::LeftButton)
        StartFade();
    event->accept();
}

bool frmDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Has to come first and return false: otherwise mouse presses in the anchor's window would
    // fall into the branch below and be swallowed.
    if (watched == m_anchorWindow) {
        // The window of the message hands the screen over: its message goes with it.
        if (event->type() == QEvent::Hide && isVisible())
            StartFade();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        StartFade();
        return true;
    }
    // Swallowed, so that the text box does not react as if it had the focus.
    if (event->type() == QEvent::FocusIn)
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    // Derived from the current background, so the frame line follows the change between the two
    // colours.
    p.setPen(m_back.darker(160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
