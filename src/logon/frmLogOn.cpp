/*
 * Builds and runs the log-on window, where a learner is chosen, created, deleted, exported or
 * imported. The constructor makes the controls and then runs Form_Load, which fills the name list
 * from RecUser and shows the window. Each change of the name looks the account up again and sets
 * the study mode and the password box to match. m_busy keeps input and closing away while a record
 * file is handled, and m_unloaded keeps the unload steps from running twice. A successful log-on
 * sets the learner's globals, shows frmTarvessa and unloads this window.
 */
#include "logon/frmLogOn.h"

#include "frame/frmMenu.h"
#include "frame/mdlActiveForm.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunction.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlGlyphs.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlLessonModule.h"
#include "frame/mdlMain.h"
#include "frame/mdlMegBox.h"
#include "logon/LearningRecordFile.h"
#include "logon/LogOnTexts.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/PasswordHash.h"
#include "platform/PictureBox.h"
#include "platform/lvButtons_H.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScreen>
#include <QValidator>

using namespace LogOnTexts;

namespace {
const QString kSelectNames = QStringLiteral("SELECT UserName FROM RecUser");
// Newest log-on first: LoadUserList reads just the first row, to propose the learner who was here
// last.
const QString kSelectLatest
    = QStringLiteral("SELECT UserName, LastDate, chkStudyPlan FROM RecUser ORDER BY LastDate DESC");
// UserName is read back although it is also the search key, because the stored spelling can differ
// in case from the typed one.
const QString kSelectAccount
    = QStringLiteral("SELECT UserName, UserPass, chkStudyPlan FROM RecUser WHERE UserName = ?");
const QString kInsertAccount = QStringLiteral("INSERT INTO RecUser (UserName, UserPass) VALUES (?, ?)");
// The chkStudyPlan column holds gReviewMode: 0 for free study, 1 for smart review.
const QString kUpdateLogOn
    = QStringLiteral("UPDATE RecUser SET LastDate = ?, chkStudyPlan = ? WHERE UserName = ?");
const QString kDeleteAccount = QStringLiteral("DELETE FROM RecUser WHERE UserName = ?");
const QString kDeleteStudy = QStringLiteral("DELETE FROM RecStudy WHERE UserName = ?");

constexpr int kMaxNameLength = 40;
constexpr int kWidth = 460;
constexpr int kHeight = 300;
constexpr int kCaptionHeight = 22;

QString productTitle()
{
    return mdlMain::AppTitle;
}

// Refuses what no key may add: a comma, and (for the name) characters beyond 40. Text that comes
// another way than a key press (pasting, an input method) meets the same rule without a beep.
class EntryValidator : public QValidator {
public:
    // The edit is the validator's parent and so deletes it. A maxLength of 0 means no limit, as
    // for the password.
    EntryValidator(QLineEdit *edit, int maxLength)
        : QValidator(edit)
        , m_before(edit->text())
        , m_maxLength(maxLength)
    {
        // While an edit is checked the box already holds the edited text: the text before it is
        // kept here (a name set by the program may hold more, and can still be shortened).
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
    }
    State validate(QString &input, int &) const override
    {
        // Counting commas against the text before, instead of refusing every comma, keeps a stored
        // name such as "a,b" editable: "a,bc" passes, "a,b,c" does not.
        if (input.count(QLatin1Char(',')) > m_before.count(QLatin1Char(',')))
            return Invalid;
        // A text over the limit is refused only when it also grew. With 45 characters set by the
        // program, deleting one gives 44 and passes, while adding one gives 46 and is refused.
        if (m_maxLength > 0 && input.size() > m_maxLength && input.size() > m_before.size())
            return Invalid;
        return Acceptable;
    }

private:
    QString m_before;
    int m_maxLength;
};

// The password box shows every typed character as "*", whatever the desktop's own mask character.
class PasswordStyle : public QProxyStyle {
public:
    // Making the base style by name gives this proxy an instance of its own. A proxy built on the
    // application's QStyle object would take ownership of that object and delete it together with
    // the password box.
    PasswordStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A name of blanks alone is no name.
bool isEmptyName(const QString &name)
{
    return name.trimmed().isEmpty();
}

// One of the standard 16 console colours, by its hexadecimal digit.
QColor consoleColour(QChar digit)
{
    // Form_Load draws from the digits 1 to 6, 9, C and D; the black of the default case serves its
    // fallback digit 0.
    switch (digit.toUpper().unicode()) {
    case '1':
        return QColor(0, 0, 128);
    case '2':
        return QColor(0, 128, 0);
    case '3':
        return QColor(0, 128, 128);
    case '4':
        return QColor(128, 0, 0);
    case '5':
        return QColor(128, 0, 128);
    case '6':
        return QColor(128, 128, 0);
    case '9':
        return QColor(0, 0, 255);
    case 'C':
        return QColor(255, 0, 0);
    case 'D':
        return QColor(255, 0, 255);
    default:
        return QColor(0, 0, 0);
    }
}

// The window's fixed picture: an open book under a rising sun.
QPixmap bookPicture(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient sun(w / 2.0, h * 0.42, w * 0.42);
    sun.setColorAt(0, QColor(255, 214, 120));
    // The same colour at zero opacity lets the sun fade out towards its rim instead of ending in a
    // hard edge.
    sun.setColorAt(1, QColor(255, 214, 120, 0));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w / 2.0, h * 0.42), w * 0.42, w * 0.42);
    const double top = h * 0.52, bottom = h * 0.86, mid = w / 2.0;
    // side is -1 for the left page and 1 for the right, so one set of formulas draws both as
    // mirror images about mid. At a width of 100 the pages run from the middle at 50 to 8 and to
    // 92.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath page;
        page.moveTo(mid, top + 6);
        page.cubicTo(
            mid + side * w * 0.15, top - 4, mid + side * w * 0.3, top - 2, mid + side * w * 0.42, top + 2);
        page.lineTo(mid + side * w * 0.42, bottom - 4);
        page.cubicTo(mid + side * w * 0.3, bottom - 8, mid + side * w * 0.15, bottom - 8, mid, bottom);
        page.closeSubpath();
        p.setBrush(side < 0 ? QColor(250, 250, 245) : QColor(240, 244, 250));
        p.setPen(QPen(QColor(31, 78, 121), 1.4));
        p.drawPath(page);
        p.setPen(QPen(QColor(120, 150, 185), 1));
        for (int line = 1; line <= 4; ++line) {
            // Divides the page height less a margin into five steps and draws at four of them. At
            // a height of 128, top is 66.56 and bottom 110.08, so the lines start at about 77.3
            // and end at about 97.4, clear of both page edges.
            const double y = top + 4 + line * (bottom - top - 10) / 5.0;
            p.drawLine(QPointF(mid + side * 7, y), QPointF(mid + side * w * 0.36, y - 2));
        }
    }
    p.setPen(QColor(31, 78, 121));
    // The window's own family, whose face is loaded for the window anyway.
    p.setFont(Fonts::font(QStringLiteral("宋体"), 11, true));
    p.drawText(QRectF(0, h * 0.12, w, h * 0.3), Qt::AlignCenter, QStringLiteral("ABC"));
    return pm;
}

// What the learner does with mouse and keyboard.
bool isUserInput(const QEvent *event)
{
    // Paint, focus and timer events are left out on purpose: the busy filter in eventFilter
    // swallows what is listed here, and the window must still be able to redraw its progress bar.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Keys that would add a character to a box (with Ctrl or Alt held a key is a command: Ctrl+A
// selects, Ctrl+V pastes through the box's validator).
bool addsCharacter(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    // Backspace, Enter and Delete carry a control character as their text (0x08, 0x0d, 0x7f). They
    // must not count as adding, or a name of 40 characters could no longer be shortened by key.
    const ushort c = text.at(0).unicode();
    return c >= 0x20 && c != 0x7f;
}
}

frmLogOn::frmLogOn(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmLogOn"));
    setFont(Fonts::font(QStringLiteral("宋体"), 9));
    setFixedSize(kWidth, kHeight);
    // The controls must exist before Form_Load, which fills and skins them. Form_Load also shows
    // the window, so it is already visible when the constructor returns.
    buildControls();
    Form_Load();
}

frmLogOn::~frmLogOn()
{
    // Runs the unload steps just for a window that is destroyed without having been closed or
    // unloaded before. The child controls still exist here, as the QWidget base deletes them after
    // this body.
    if (!m_unloaded) {
        Form_QueryUnload();
        Form_Unload();
    }
}

void frmLogOn::buildControls()
{
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(8, 3, kWidth - 70, kCaptionHeight - 6);
    // Bold in the window's face and size; its colour comes from the settings file.
    QFont bold;
    // The weight is the one property set on this font; Qt takes the family and size from the
    // window's font.
    bold.setBold(true);
    lblCaption->setFont(bold);

    // The same number serves as control index, glyph choice and array slot: 0 minimises, 3 closes.
    // picWindowState_Click tells the two buttons apart by it.
    for (int i : { 0, 3 }) {
        auto *b = new PictureBox(this);
        b->setObjectName(QStringLiteral("picWindowState"));
        Controls::setIndex(b, i);
        b->setToolTip(i == 0 ? kMinimiseTip : kCloseTip);
        b->setCursor(Qt::PointingHandCursor);
        b->setGeometry(i == 0 ? kWidth - 46 : kWidth - 24, 1, 20, kCaptionHeight - 2);
        b->setBackColour(Controls::fromQColor(QColor(39, 99, 153)));
        b->setPicture(mdlGlyphs::CaptionGlyph(i, b->size(), QColor(39, 99, 153)));
        b->installEventFilter(this);
        picWindowState[i] = b;
    }
    imgCaption = new QLabel(this);
    imgCaption->setObjectName(QStringLiteral("imgCaption"));
    imgCaption->hide();
    imgBack = new QLabel(this);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgBack->hide();

    picBack = new PictureBox(this);
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->setAutoRedraw(true);
    picBack->setBackColour(Controls::fromQColor(QColor(232, 239, 248)));
    picBack->setGeometry(3, kCaptionHeight, kWidth - 6, kHeight - kCaptionHeight - 3);

    Image1 = new QLabel(picBack);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(14, 16, 100, 128);
    Image1->setPixmap(bookPicture(Image1->width(), Image1->height()));

    const int left = 128, boxLeft = 176, boxWidth = 250;
    lblUserName = new QLabel(kUserName, picBack);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    lblUserName->setGeometry(left, 22, 48, 20);
    cmbUserName = new QComboBox(picBack);
    cmbUserName->setObjectName(QStringLiteral("cmbUserName"));
    cmbUserName->setEditable(true);
    // A typed name stays as typed: completing it to a known name that begins the same way would log
    // a new learner on as someone else.
    cmbUserName->setCompleter(nullptr);
    // Otherwise pressing Enter could add the typed text to the list, which is meant to hold the
    // names read from RecUser and nothing else.
    cmbUserName->setInsertPolicy(QComboBox::NoInsert);
    cmbUserName->setToolTip(kUserNameTip);
    cmbUserName->setGeometry(boxLeft, 19, boxWidth, 25);
    cmbUserName->setValidator(new EntryValidator(cmbUserName->lineEdit(), kMaxNameLength));
    // Keys typed at the keyboard come to the box itself, which hands them to its line edit directly.
    cmbUserName->installEventFilter(this);
    cmbUserName->lineEdit()->installEventFilter(this);
    connect(cmbUserName, &QComboBox::editTextChanged, this, [this] { cmbUserName_Change(); });
    connect(cmbUserName, &QComboBox::activated, this, [this] { cmbUserName_Click(); });

    lblUserPass = new QLabel(kUserPass, picBack);
    lblUserPass->setObjectName(QStringLiteral("lblUserPass"));
    lblUserPass->setGeometry(left, 58, 48, 20);
    // Two boxes share one place. cmbUserName_Click shows this one for an account with an empty
    // stored password and txtUserPass for the others, and typedPassword relies on which of them is
    // hidden.
    txtNoPass = new QLineEdit(kNoPass, picBack);
    txtNoPass->setObjectName(QStringLiteral("txtNoPass"));
    txtNoPass->setGeometry(boxLeft, 55, boxWidth, 25);
    txtNoPass->setEnabled(false);
    txtNoPass->hide();
    txtUserPass = new QLineEdit(picBack);
    txtUserPass->setObjectName(QStringLiteral("txtUserPass"));
    txtUserPass->setGeometry(txtNoPass->geometry());
    txtUserPass->setEchoMode(QLineEdit::Password);
    auto *mask = new PasswordStyle;
    // setStyle does not take ownership of a style, so the password box is made its parent to have
    // it deleted along with the box.
    mask->setParent(txtUserPass);
    txtUserPass->setStyle(mask);
    txtUserPass->setToolTip(kUserPassTip);
    txtUserPass->setValidator(new EntryValidator(txtUserPass, 0));
    txtUserPass->installEventFilter(this);
    txtNoPass->stackUnder(txtUserPass);

    lblNewUser = new QLabel(kNewUser, picBack);
    lblNewUser->setObjectName(QStringLiteral("lblNewUser"));
    lblNewUser->setGeometry(boxLeft, 83, boxWidth, 18);
    Controls::setForeColour(lblNewUser, Controls::fromQColor(QColor(192, 0, 0)));
    lblNewUser->hide();

    // The order is fixed by the stored values: index 0 is free study and index 1 smart review, the
    // same numbers as in gReviewMode and the chkStudyPlan column.
    const QString captions[2] = { kFreeStudy, kSmartReview };
    const QString tips[2] = { kFreeStudyTip, kSmartReviewTip };
    for (int i = 0; i < 2; ++i) {
        auto *box = new QCheckBox(picBack);
        box->setObjectName(QStringLiteral("chkStudyPlan"));
        Controls::setIndex(box, i);
        box->setGeometry(left + i * 150, 108, 18, 20);
        // clicked is emitted for the learner's own click but not for setChecked.
        // chkStudyPlan_Click can therefore set the other box without being called again for it.
        connect(box, &QCheckBox::clicked, this, [this, i] { chkStudyPlan_Click(i); });
        chkStudyPlan[i] = box;
        auto *label = new QLabel(captions[i], picBack);
        label->setObjectName(QStringLiteral("lblStudyPlan"));
        Controls::setIndex(label, i);
        label->setToolTip(tips[i]);
        label->setGeometry(left + 20 + i * 150, 108, 110, 20);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        lblStudyPlan[i] = label;
    }

    linLogon = new QFrame(picBack);
    linLogon->setObjectName(QStringLiteral("linLogon"));
    linLogon->setGeometry(14, 150, picBack->width() - 28, 1);
    linLogon->setAutoFillBackground(true);

    auto makeButton = [this](const char *name, const QString &caption, const QString &tip, int x, int y) {
        auto *b = new lvButtons_H(caption, picBack);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setGeometry(x, y, 142, 32);
        return b;
    };
    cmdLogOn = makeButton("cmdLogOn", kLogOn, kLogOnTip, left, 164);
    cmdDelete = makeButton("cmdDelete", kDelete, kDeleteTip, left + 156, 164);
    cmdExport = makeButton("cmdExport", kExport, QString(), left, 204);
    cmdImport = makeButton("cmdImport", kImport, QString(), left + 156, 204);
    connect(cmdLogOn, &lvButtons_H::Click, this, [this] { cmdLogOn_Click(); });
    connect(cmdDelete, &lvButtons_H::Click, this, [this] { cmdDelete_Click(); });
    connect(cmdExport, &lvButtons_H::Click, this, [this] { cmdExport_Click(); });
    connect(cmdImport, &lvButtons_H::Click, this, [this] { cmdImport_Click(); });
    QWidget::setTabOrder(cmbUserName, txtUserPass);
    QWidget::setTabOrder(txtUserPass, cmdLogOn);

    shpMax = new QFrame(picBack);
    shpMax->setObjectName(QStringLiteral("shpMax"));
    // This frame's width is the full length of the bar: ShowProgress scales shpValue, which starts
    // at the same left edge, against it.
    shpMax->setGeometry(left, 246, 298, 8);
    shpMax->setFrameStyle(QFrame::Box | QFrame::Plain);
    shpMax->setLineWidth(1);
    QPalette border = shpMax->palette();
    border.setColor(QPalette::WindowText, QColor(31, 78, 121));
    shpMax->setPalette(border);
    shpMax->hide();
    shpValue = new QFrame(picBack);
    shpValue->setObjectName(QStringLiteral("shpValue"));
    shpValue->setGeometry(left, 246, 0, 8);
    QPalette fill = shpValue->palette();
    fill.setColor(QPalette::Window, QColor(46, 117, 182));
    shpValue->setPalette(fill);
    shpValue->setAutoFillBackground(true);
    shpValue->hide();

    lblHelp = new QLabel(kHelpLink, picBack);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setGeometry(14, 254, 170, 18);
    lblHelp->setCursor(Qt::PointingHandCursor);
    Controls::setForeColour(lblHelp, Controls::fromQColor(QColor(0, 0, 192)));
    QFont link = lblHelp->font();
    link.setUnderline(true);
    lblHelp->setFont(link);
    lblHelp->installEventFilter(this);

    m_tmrHide = new Timer(this);
    m_tmrHide->setObjectName(QStringLiteral("tmrHide"));
    m_tmrHide->setInterval(5000);
    connect(m_tmrHide, &Timer::timeout, this, [this] { tmrHide_Timer(); });

    // May still be null here, when the lesson module has not been loaded yet; Form_Load then asks
    // for the fetch again later.
    m_fetch = mdlLessonModule::MakeWebFetch(this);

    // Reaches children made inside other controls too, such as the line edit of the combo box.
    // Controls that already have this filter do not get it twice, since Qt just moves an installed
    // filter to the front. The window itself is not among its children, so its own key releases go
    // to keyReleaseEvent.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    for (QWidget *w : std::initializer_list<QWidget *> { cmdLogOn, cmdDelete, cmdExport, cmdImport,
             lblStudyPlan[0], lblStudyPlan[1], lblUserName, lblUserPass, txtUserPass, lblHelp })
        mdlMenu::OfferColourMenu(w);
}

void frmLogOn::Form_Load()
{
    mdlFunction::ApplySkin(this);
    setWindowTitle(productTitle());
    lblCaption->setText(productTitle() + kCaptionSuffix);
    QPalette line = linLogon->palette();
    const QString digit = mdlFunction::RandomString(QStringLiteral("1234569CD"), 1);
    // An empty draw falls back to "0", which consoleColour turns into black.
    line.setColor(QPalette::Window, consoleColour(digit.isEmpty() ? QLatin1Char('0') : digit.at(0)));
    linLogon->setPalette(line);
    // Smart review is the starting mode. It has to be set before LoadUserList, which may replace
    // it with the mode stored for the last learner.
    lblStudyPlan_Click(1);
    LoadUserList();
    mdlDragObject::InstallDragWindowProc(this);
    mdlIniFile::ApplyIniLook(this);
    mdlFunction::TileSkinPictures(this, 0);
    mdlActiveForm::SaveInstallPath();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // The fetch comes with the lesson module, which is loaded once this window is painted.
    m_fetchWanted = true;
    // The fetch is known here just as a QObject, so its methods are called by name; this works
    // because WebFetch declares them invokable.
    if (m_fetch) {
        QMetaObject::invokeMethod(m_fetch, "Start");
    } else {
        mdlLessonModule::WhenLoaded(this, [this] {
            m_fetch = mdlLessonModule::MakeWebFetch(this);
            // The module can finish loading after the window was unloaded but before it is
            // deleted. Form_QueryUnload has then cleared m_fetchWanted, and no polling starts for
            // a window that is going away.
            if (m_fetch && m_fetchWanted)
                QMetaObject::invokeMethod(m_fetch, "Start");
        });
    }
    mdlActiveForm::SaveFormHandle(this, 1);
    // A database that did not open is said as soon as the window is up.
    if (!mdlDataBase::UnopenedFiles().isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { Message(unopenedText(), false); }, Qt::QueuedConnection);
}

void frmLogOn::Form_QueryUnload()
{
    m_fetchWanted = false;
    if (m_fetch)
        QMetaObject::invokeMethod(m_fetch, "Stop");
}

void frmLogOn::Form_Unload()
{
    // Set here alone in this code; closeEvent, Unload and the destructor test it, so whichever
    // comes first does the work and the look is saved once.
    m_unloaded = true;
    mdlIniFile::SaveIniLook(this);
}

void frmLogOn::AltF4()
{
    // An export or import is then running in a handler of this window and lets events through
    // while it reports progress. Unloading in the middle would take the window away from under it.
    if (m_busy)
        return;
    Unload();
    // Before a log-on that leaves the program without a window: it ends, as after the close button
    // (once the window has gone).
    if (!mdlForms::loaded(QStringLiteral("frmTarvessa")))
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Leaves the window: through the window table when it was loaded there, so it can be made anew.
void frmLogOn::Unload()
{
    if (mdlForms::loaded(QStringLiteral("frmLogOn")) == this) {
        // Queued, because Unload is called from handlers of this very window, which must return
        // before the window table removes it. The receiver is qApp, so the call does not depend on
        // this object staying alive.
        QMetaObject::invokeMethod(
            qApp, [] { mdlForms::unload(QStringLiteral("frmLogOn")); }, Qt::QueuedConnection);
        hide();
        // Done at once and not left to the queued call, so the fetch stops and the look is saved
        // while the window is merely hidden.
        if (!m_unloaded) {
            Form_QueryUnload();
            Form_Unload();
        }
    } else {
        // close() reaches closeEvent, which runs the unload steps; deleteLater then puts off the
        // deletion until the calling handler has returned.
        close();
        deleteLater();
    }
}

void frmLogOn::closeEvent(QCloseEvent *event)
{
    // Refuses closing by any other way, such as the taskbar, for as long as a record file is being
    // written or read.
    if (m_busy) {
        event->ignore();
        return;
    }
    if (!m_unloaded) {
        Form_QueryUnload();
        Form_Unload();
    }
    event->accept();
}

void frmLogOn::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        mdlDragObject::TrackDraggable(this);
    QWidget::changeEvent(event);
}

void frmLogOn::resizeEvent(QResizeEvent *event)
{
    mdlDragObject::TrackDraggable(this);
    QWidget::resizeEvent(event);
}

void frmLogOn::keyReleaseEvent(QKeyEvent *event)
{
    // Takes Alt alone: Ctrl+Alt+F4 or Shift+Alt+F4 does not match. The keypad flag is masked out
    // so that it cannot spoil the comparison. Releases that reach a child control are handled in
    // eventFilter with the same test.
    if (event->key() == Qt::Key_F4 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
        AltF4();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void frmLogOn::paintEvent(QPaintEvent *)
{
    // The design look where no skin was painted on the window face.
    const FormSurface *skin = FormSurface::find(this);
    if (skin && !skin->drawing().isNull())
        return;
    QPainter p(this);
    QLinearGradient caption(0, 0, 0, kCaptionHeight);
    caption.setColorAt(0, QColor(46, 117, 182));
    caption.setColorAt(1, QColor(31, 78, 121));
    p.fillRect(QRect(0, 0, width(), kCaptionHeight), caption);
    QLinearGradient client(0, kCaptionHeight, 0, height());
    client.setColorAt(0, QColor(236, 242, 249));
    client.setColorAt(1, QColor(221, 231, 242));
    p.fillRect(QRect(0, kCaptionHeight, width(), height() - kCaptionHeight), client);
    p.setPen(QColor(31, 78, 121));
    // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height, so
    // without the adjustment the right and bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Returns true for a key that is to be swallowed. EntryValidator would keep the character out as
// well, but silently; this check comes before it and adds the beep for typed keys.
bool frmLogOn::refuseKey(QObject *box, QKeyEvent *key)
{
    const bool name = box == cmbUserName || box == cmbUserName->lineEdit();
    if (!name && box != txtUserPass)
        return false;
    if (!addsCharacter(key))
        return false;
    const QLineEdit *edit = name ? cmbUserName->lineEdit() : txtUserPass;
    if (key->text().contains(QLatin1Char(',')) || (name && edit->text().size() >= kMaxNameLength)) {
        QApplication::beep();
        return true;
    }
    return false;
}

bool frmLogOn::eventFilter(QObject *watched, QEvent *event)
{
    // During an export or import only the minimise button answers.
    if (m_busy && isUserInput(event) && watched != picWindowState[0])
        return true;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The focused study-mode box underlines its caption.
        for (int i = 0; i < 2; ++i)
            if (watched == chkStudyPlan[i]) {
                QFont f = lblStudyPlan[i]->font();
                f.setUnderline(event->type() == QEvent::FocusIn);
                lblStudyPlan[i]->setFont(f);
            }
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter in the name or password box logs on, as the learner expects of a log-on window.
        if ((watched == cmbUserName || watched == cmbUserName->lineEdit() || watched == txtUserPass)
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            cmdLogOn_Click();
            return true;
        }
        if (refuseKey(watched, key))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        // The window sees every key before the focused control.
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched != this && key->key() == Qt::Key_F4
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
            AltF4();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release counts as a click only over the control itself, so a learner who presses and
        // then drags away can still change his mind.
        const bool inside = qobject_cast<QWidget *>(watched)
            && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint());
        // The right button belongs to the colour and font menu.
        if (mouse->button() == Qt::RightButton || !inside)
            break;
        if (watched == lblHelp) {
            lblHelp_MouseUp();
            return true;
        }
        // From here on just the left button counts; the help link above also answers the middle
        // one.
        if (mouse->button() != Qt::LeftButton)
            break;
        for (int i = 0; i < 2; ++i)
            if (watched == lblStudyPlan[i]) {
                lblStudyPlan_Click(i);
                return true;
            }
        for (int i : { 0, 3 })
            if (watched == picWindowState[i]) {
                picWindowState_Click(i);
                return true;
            }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QString frmLogOn::typedPassword() const
{
    // isHidden tells whether the box itself was hidden, while isVisible would also be false
    // whenever the whole window is hidden. Text left in the box from another account is not used
    // once the box is hidden.
    return txtUserPass->isHidden() ? QString() : txtUserPass->text();
}

// Sets the answer for one call of chooseFile, which then opens no dialog. An empty name stands for
// a cancelled dialog.
void frmLogOn::answerNextFileDialog(const QString &fileName)
{
    m_hasDialogAnswer = true;
    m_dialogAnswer = fileName;
}

void frmLogOn::LoadUserList()
{
    // At start-up the databases are opened while this window is built.
    mdlDataBase::FinishOpenDatabases();
    const QString before = cmbUserName->currentText();
    {
        // Keeps the refill from looking up an account for each change of the box. The line edit is
        // a separate object and still emits its textChanged, so the validator's copy of the text
        // stays right.
        const QSignalBlocker block(cmbUserName);
        cmbUserName->clear();
        Recordset names;
        if (names.open(gCourseDb, kSelectNames)) {
            for (names.moveFirst(); !names.eof(); names.moveNext())
                cmbUserName->addItem(names.text(QStringLiteral("UserName")));
            names.close();
        }
        // The first item added to an empty combo box becomes the current one; this and the next
        // line undo that, so no learner is chosen by accident.
        cmbUserName->setCurrentIndex(-1);
        cmbUserName->setEditText(QString());
    }
    // The blocker kept the box's emptying from the rest of the window, so the handler is called by
    // hand. The earlier name is not put back: after a deletion it may no longer exist.
    if (!before.isEmpty())
        cmbUserName_Change();

    Recordset latest;
    if (!latest.open(gCourseDb, kSelectLatest))
        return;
    if (!latest.eof()) {
        const QString name = latest.text(QStringLiteral("UserName"));
        const QVariant plan = latest.value(QStringLiteral("chkStudyPlan"));
        // No longer under the blocker, so this runs cmbUserName_Change, which looks up the account
        // and shows the password box that fits it.
        cmbUserName->setEditText(name);
        if (plan.isValid() && (plan.toInt() == 0 || plan.toInt() == 1))
            lblStudyPlan_Click(plan.toInt());
    }
    latest.close();
}

void frmLogOn::cmbUserName_Change()
{
    // Returns to smart review before the lookup, so a mode taken from one account does not stick
    // to another name. With free study stored for "Tom", typing on to "Tomm" goes back to smart
    // review unless that account exists too.
    lblStudyPlan_Click(1);
    cmbUserName_Click();
}

void frmLogOn::cmbUserName_Click()
{
    const QString name = cmbUserName->currentText();
    Recordset account;
    if (!account.open(gCourseDb, kSelectAccount, { name }))
        return;
    // No account of this name. A name with visible characters is announced as new and gets the
    // password box; a blank one leaves the label and boxes as they were.
    if (account.eof()) {
        if (!isEmptyName(name)) {
            // The text is set each time because ShowStatus uses the same label for its results.
            lblNewUser->setText(kNewUser);
            lblNewUser->show();
            txtNoPass->hide();
            txtUserPass->show();
        }
        return;
    }
    const QVariant plan = account.value(QStringLiteral("chkStudyPlan"));
    // The value becomes an index into the two check boxes, so just 0 and 1 are let through; NULL
    // or another number leaves the mode chosen before.
    if (plan.isValid() && (plan.toInt() == 0 || plan.toInt() == 1))
        lblStudyPlan_Click(plan.toInt());
    lblNewUser->hide();
    const bool noPassword = account.text(QStringLiteral("UserPass")).isEmpty();
    txtNoPass->setVisible(noPassword);
    txtUserPass->setVisible(!noPassword);
    account.close();
}

void frmLogOn::chkStudyPlan_Click(int index)
{
    // Keeps exactly one box checked. Clicking the checked box 1 unchecks it, so box 0 gets checked
    // and gReviewMode becomes 0; the click thus switches modes instead of leaving none.
    chkStudyPlan[1 - index]->setChecked(!chkStudyPlan[index]->isChecked());
    gReviewMode = chkStudyPlan[0]->isChecked() ? 0 : 1;
}

void frmLogOn::lblStudyPlan_Click(int index)
{
    // Checks the box first, so unlike a click on the box itself, a second click on the same
    // caption changes nothing. Code that sets a mode uses this method too, which keeps gReviewMode
    // in step with the boxes.
    chkStudyPlan[index]->setChecked(true);
    chkStudyPlan_Click(index);
}

int frmLogOn::Message(const QString &text, bool hideWindow)
{
    // Hiding the window leaves its controls' own hidden flags alone, so the password box state
    // that typedPassword and the export read survives the message.
    if (hideWindow)
        hide();
    const int answer = mdlMegBox::MegBox(this, text, kOkButton, productTitle());
    if (hideWindow)
        show();
    return answer;
}

// Names each database file that did not open; nothing of the study can start without them.
QString frmLogOn::unopenedText() const
{
    QStringList lines;
    for (const mdlDataBase::UnopenedFile &file : mdlDataBase::UnopenedFiles())
        lines << mdlDataBase::UnopenedFileText(file);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + kCannotStudy;
}

void frmLogOn::cmdLogOn_Click()
{
    if (!mdlDataBase::UnopenedFiles().isEmpty()) {
        Message(unopenedText(), true);
        return;
    }
    QString name = cmbUserName->currentText();
    if (isEmptyName(name)) {
        Message(kEmptyName, true);
        return;
    }
    const QString password = typedPassword();
    Recordset account;
    if (!account.open(gCourseDb, kSelectAccount, { name }))
        return;
    // Logging on under an unknown name creates the account with the typed password. If the hash or
    // the insert fails there is no account to go on with, and the window stays open for another
    // try.
    if (account.eof()) {
        const auto stored = PasswordHash::hash(password);
        if (!stored || !gCourseDb.execute(kInsertAccount, { name, *stored })) {
            account.close();
            mdlMegBox::TellNotSaved(this, { kNewAccountRecord });
            return;
        }
    } else if (!PasswordHash::verify(password, account.text(QStringLiteral("UserPass")))) {
        account.close();
        Message(kWrongPassword, true);
        return;
    } else {
        // Names are found whatever their case; the learner goes on under the name as stored, which
        // his rows and his record file carry ("tom" logs on as Tom).
        name = account.text(QStringLiteral("UserName"));
    }
    account.close();
    // Unlike a failed insert above, a failure here does not stop the log-on: the learner is told
    // that time and mode were not saved and goes on studying.
    if (!gCourseDb.execute(kUpdateLogOn, { Clock::current().now(), gReviewMode, name }))
        mdlMegBox::TellNotSaved(this, { kLogOnRecord });
    // The name and the learner's options are in place before frmTarvessa is asked for, so the main
    // window can rely on them from the start.
    gUserName = name;
    mdlDataBase::OpenOptionItems(name);

    hide();
    QWidget *main = mdlForms::form(QStringLiteral("frmTarvessa"));
    gCurrentForm = main;
    if (main)
        main->show();
    // Comes last, after the main window is up. Both ways through Unload put off the deletion, so
    // this handler still returns into a living object.
    Unload();
}

void frmLogOn::cmdDelete_Click()
{
    mdlFunction::PlayUiSoundLogOn(QStringLiteral("Button"));
    const QString name = cmbUserName->currentText();
    Recordset account;
    if (account.open(gCourseDb, kSelectAccount, { name })) {
        const int rows = account.recordCount();
        const QString stored = account.text(QStringLiteral("UserPass"));
        account.close();
        // The stored password read above is looked at only when exactly one row matched.
        if (rows != 1) {
            Message(kNoAccount, false);
        } else if (!PasswordHash::verify(typedPassword(), stored)) {
            Message(kWrongPassword, false);
        } else {
            hide();
            const int answer = mdlMegBox::MegBox(this, deleteQuestion(name), kDeleteButtons, kDeleteTitle);
            bool refused = false;
            if (answer == 0) {
                // Account and study rows go together or not at all. The chain stops at the first
                // step that fails, and the rollback then takes back a deletion already made, so no
                // study rows are left without their account.
                refused = !gCourseDb.beginTransaction() || !gCourseDb.execute(kDeleteAccount, { name })
                    || !gCourseDb.execute(kDeleteStudy, { name }) || !gCourseDb.commit();
                if (refused)
                    gCourseDb.rollback();
            }
            show();
            if (refused)
                Message(kDeleteRefused, false);
            // Runs after a cancelled or refused deletion as well, so in each case the box moves to
            // the learner with the latest log-on.
            LoadUserList();
        }
    }
    // Every way through this method ends here, so another try at deleting needs the password typed
    // again.
    txtUserPass->clear();
}

void frmLogOn::picWindowState_Click(int index)
{
    if (index == 0) {
        showMinimized();
        return;
    }
    // Windows that were never loaded are skipped. The others go before this one, whose own removal
    // may be queued by Unload.
    for (const QString &name : { QStringLiteral("frmTarvessa"), QStringLiteral("frmDialog"),
             QStringLiteral("frmMenu"), QStringLiteral("frmMsgBox") })
        if (mdlForms::loaded(name))
            mdlForms::unload(name);
    Unload();
    // Closing the log-on window without logging on leaves the program without a window: it ends,
    // so that the next start is not taken for a second copy.
    QCoreApplication::quit();
}

void frmLogOn::lblHelp_MouseUp()
{
    mdlMegBox::MegBox(this, kHelpText, kHelpButton, kHelpTitle, true);
}

void frmLogOn::tmrHide_Timer()
{
    // One tick per status: the timer would otherwise fire again every five seconds.
    m_tmrHide->setEnabled(false);
    // Within the five seconds the learner may have typed an unknown name, which puts the new-user
    // notice into this label. That notice must stay, so only a status text is hidden.
    if (lblNewUser->text() != kNewUser)
        lblNewUser->hide();
}

void frmLogOn::ShowStatus(const QString &text)
{
    lblNewUser->setText(text);
    lblNewUser->show();
    m_tmrHide->setEnabled(true);
}

void frmLogOn::ShowProgressBar(bool show)
{
    // Starts each run from an empty bar, as the last one may have left it at full length.
    if (show)
        shpValue->resize(0, shpValue->height());
    shpMax->setVisible(show);
    shpValue->setVisible(show);
}

void frmLogOn::ShowProgress(qint64 done, qint64 total)
{
    // Multiplies before dividing, in 64 bits: at a width of 298, 50 of 200 gives 14900 / 200 = 74
    // pixels. done is held between 0 and total, so the bar cannot outgrow its frame, and a total
    // of 0 gives an empty bar instead of a division by zero.
    const int width = total > 0 ? int(shpMax->width() * qBound<qint64>(0, done, total) / total) : 0;
    // Events are processed just when the bar changes by a whole pixel, so a file of many thousand
    // rows does not pay for a pass of the event loop with each row.
    if (width == shpValue->width())
        return;
    shpValue->resize(width, shpValue->height());
    QCoreApplication::processEvents();
}

QString frmLogOn::chooseFile(bool save, const QString &proposed)
{
    if (m_hasDialogAnswer) {
        // The prepared answer is used up here; the next call opens a real dialog again.
        m_hasDialogAnswer = false;
        return m_dialogAnswer;
    }
    QFileDialog dialog(this, save ? kExportTitle : kImportTitle, QString(), kFileFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kFileSuffix);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    // Callers take the empty string as cancelled and leave without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void frmLogOn::cmdExport_Click()
{
    mdlFunction::PlayUiSoundLogOn(QStringLiteral("Button"));
    const QString name = cmbUserName->currentText();
    // The label counts as a new-user notice only while it is shown and holds that very text, since
    // after an export or import it may hold a status instead.
    if (isEmptyName(name) || (!lblNewUser->isHidden() && lblNewUser->text() == kNewUser)) {
        Message(kExportNeedsLearner, true);
        return;
    }
    // Like deleting, exporting a learner's record needs his password.
    Recordset account;
    if (!account.open(gCourseDb, kSelectAccount, { name }))
        return;
    if (account.eof()) {
        Message(kExportNeedsLearner, true);
        return;
    }
    const QString stored = account.text(QStringLiteral("UserPass"));
    account.close();
    if (!PasswordHash::verify(typedPassword(), stored)) {
        Message(kWrongPassword, true);
        return;
    }
    const QString file = chooseFile(true, name + QLatin1Char('.') + kFileSuffix);
    if (file.isEmpty())
        return;
    // Set before the first progress call: ShowProgress processes events, and without this a click
    // could start a deletion or a second export in the middle of this one.
    m_busy = true;
    ShowProgressBar(true);
    const auto result = LearningRecordFile::Export(
        gCourseDb, name, file, [this](int position, int count) { ShowProgress(position, count); });
    ShowProgressBar(false);
    m_busy = false;
    switch (result) {
    case LearningRecordFile::ExportResult::Done:
        ShowStatus(kExportDone);
        mdlFunction::PlayUiSoundLogOn(QStringLiteral("Finish"));
        break;
    case LearningRecordFile::ExportResult::NoLearner:
        Message(kExportNeedsLearner, true);
        break;
    case LearningRecordFile::ExportResult::WriteFailed:
        Message(kExportFailed, true);
        break;
    }
}

// Needs no name in the box, because the learner comes from the file itself. Whatever password is
// typed goes along, as Import may need it to compare two stored hashes.
void frmLogOn::cmdImport_Click()
{
    mdlFunction::PlayUiSoundLogOn(QStringLiteral("Button"));
    const QString file = chooseFile(false, QString());
    if (file.isEmpty())
        return;
    m_busy = true;
    ShowProgressBar(true);
    // The window where the file dialog was is painted again before the file is read.
    QCoreApplication::processEvents();
    const auto outcome = LearningRecordFile::Import(
        gCourseDb, file, typedPassword(), [this](qint64 done, qint64 total) { ShowProgress(done, total); });
    ShowProgressBar(false);
    m_busy = false;
    switch (outcome.result) {
    case LearningRecordFile::ImportResult::Done:
        // The order matters. The reload picks the learner with the latest log-on, so the imported
        // name is set after it; that lookup in turn hides the label of a known learner, so the
        // status has to be shown last.
        LoadUserList();
        cmbUserName->setEditText(outcome.userName);
        ShowStatus(kImportDone);
        mdlFunction::PlayUiSoundLogOn(QStringLiteral("Finish"));
        break;
    case LearningRecordFile::ImportResult::Damaged:
        Message(kImportDamaged, false);
        break;
    case LearningRecordFile::ImportResult::PasswordDiffers:
        Message(kImportPasswordDiffers, false);
        break;
    case LearningRecordFile::ImportResult::PasswordNeeded:
    case LearningRecordFile::ImportResult::WrongPassword:
        // The learner of the file is chosen, so that his password box is the one to type into.
        cmbUserName->setEditText(outcome.userName);
        Message(outcome.result == LearningRecordFile::ImportResult::PasswordNeeded ? kImportNeedsPassword
                                                                                   : kWrongPassword,
            false);
        break;
    case LearningRecordFile::ImportResult::VersionError:
        Message(kImportVersionError, false);
        break;
    case LearningRecordFile::ImportResult::WriteRefused:
        Message(kImportWriteRefused, false);
        break;
    }
}
