/*
 * Runs the main study window: it creates the controls in code, lays them out in twips, loads the
 * books and the learner's options, and switches between lessons, review and shutdown. Choosing a
 * book refills the lesson list and runs the lesson choice, which closes the open lesson, points
 * the player at the new audio and re-enables the buttons; Review and LeaveReview reuse these
 * steps. Resizing runs in a fixed order, because each step measures what the one before has set.
 * Closing passes through a question, a delayed second close and then Form_Unload, which saves
 * before it closes the databases.
 */
#include "study/frmTarvessa.h"
#include "wordbook/DictionaryDock.h"

#include "frame/clsMusic.h"
#include "frame/mdlActiveForm.h"
#include "frame/ctlDisplay.h"
#include "frame/frmDialog.h"
#include "frame/frmMenu.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunction.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlGlyphs.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlMegBox.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"
#include "platform/cSysTray.h"
#include "platform/Fonts.h"
#include "platform/lvButtons_H.h"
#include "platform/InstallationSettings.h"
#include "study/CourseNavigation.h"
#include "study/LearnerOptions.h"
#include "study/ReadingCycle.h"
#include "study/StudyTexts.h"
#include "study/ThreeStateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>

namespace {
// Every size of the window is given in twips, 15 to a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel. Integer division drops the fraction towards zero, so half a pixel
// is added first, or subtracted for negative values: 22 twips give 29 / 15 = 1, 23 give 30 / 15 =
// 2, and -100 give -107 / 15 = -7.
int px(int twips)
{
    return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel;
}
// Exact in this direction, so px(tw(n)) is n again. The other way round can shift a value: 100
// twips become 7 pixels, which read back as 105. Layout code that measures a control after placing
// it therefore works with the rounded position.
int tw(int pixels)
{
    return pixels * kTwipsPerPixel;
}
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}
void setLeft(QWidget *w, int left)
{
    w->move(px(left), w->y());
}
void setTop(QWidget *w, int top)
{
    w->move(w->x(), px(top));
}
void setWidth(QWidget *w, int width)
{
    // A narrow window can make the computed width negative; it is held at 0.
    w->resize(std::max(0, px(width)), w->height());
}
void setHeight(QWidget *w, int height)
{
    w->resize(w->width(), std::max(0, px(height)));
}
int leftOf(const QWidget *w)
{
    return tw(w->x());
}
int topOf(const QWidget *w)
{
    return tw(w->y());
}
int widthOf(const QWidget *w)
{
    return tw(w->width());
}
int heightOf(const QWidget *w)
{
    return tw(w->height());
}

// Design sizes of the window and its panels.
constexpr int kClientWidth = 11940;
constexpr int kClientHeight = 7830;
constexpr int kCaptionButtonWidth = 285;
constexpr int kCaptionButtonHeight = 240;
constexpr int kButtonWidth = 960;
// The pitch is 40 twips more than the button width, which is the gap between neighbours. Button i
// starts at 120 + i * 1000, so the ninth (i = 8) starts at 8120.
constexpr int kButtonPitch = 1000;
constexpr int kButtonHeight = 375;
// Left edge of the three text boxes. The strip before it holds the check boxes, labels and small
// lists, and picState_Resize reads the edge back from rtbChinese to work out the text width.
constexpr int kTextLeft = 1500;

// The window's own texts.
const QString kMinimiseTip = QStringLiteral("最小化");
const QString kRestoreTip = QStringLiteral("恢复");
const QString kMaximiseTip = QStringLiteral("最大化");
const QString kCloseTip = QStringLiteral("关闭");
const QString kKeepShownTip = QStringLiteral("还可以用鼠标右键，使此项保持显示。");
const QString kInputTip = QStringLiteral(
    "拼写出你听到的英语句子。标点、字母大/小写必须和原句完全一致。拼写完成后，按回车键让软件检查是否正确。"
    "所有拼写错误和漏掉的单词，会被加入您的单词本。");
const QString kSpaceTip = QStringLiteral("朗读多次时，每次之间间隔的秒数");
const QString kNoticeLine = QStringLiteral("本软件仅供个人学习使用，课程内容版权归原作者所有。");
const QString kContactLine = QStringLiteral("联系我们：support@orbelin.example");
const QString kDictionaryWord = QStringLiteral("hello");

// The member pointer tells the row builder which field of the window receives the button, so a new
// button needs its field, its object name and its caption in one table entry.
struct ButtonSpec {
    lvButtons_H *frmTarvessa::*member;
    const char *name;
    const char *caption;
};

QPixmap drawnIcon(int size, const QColor &color, const QString &letter)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // The half-pixel inset keeps the smoothed edge inside the pixmap. Corner radius and letter
    // follow the size: a 32 pixel icon gets a radius of 6.4 and a letter 21 pixels high.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size * 2 / 3);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, letter);
    return pm;
}

// A panel of the window: a picture box that keeps the skin's background tile.
PictureBox *panel(QWidget *parent, const char *name)
{
    auto *p = new PictureBox(parent);
    p->setObjectName(QLatin1String(name));
    p->setAutoRedraw(true);
    p->setBackColour(Controls::fromQColor(QColor(233, 240, 248)));
    return p;
}

// The course logo of the about panel, in its top-left corner.
QPixmap aboutLogo(const QColor &colour, const QString &letter)
{
    // 840 twips are 56 pixels: a margin of 16 above and to the left, then the 40 pixel icon, which
    // reaches exactly to the right and bottom edges.
    QPixmap pm(px(840), px(840));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawPixmap(px(240), px(240), drawnIcon(px(600), colour, letter));
    return pm;
}

// A label whose caption holds a blank run ("读       遍") in which a list sits: the words before
// the blanks are drawn at its left edge, the words after them at its right edge.
class GapLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The blanks separate the two parts: "读       遍" gives "读" here and "遍" from tail(). A caption
    // without a blank would come back whole from both and be drawn twice.
    QString head() const { return text().section(QLatin1Char(' '), 0, 0); }
    QString tail() const { return text().section(QLatin1Char(' '), -1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The base class is not called, since it would draw the caption in one piece, blanks
        // included, and the words would not move apart as the label is widened.
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, head());
        p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, tail());
    }
};

// Places the list over the blank run of its label and makes the label as wide as both.
void fitComboInGap(QLabel *host, QComboBox *combo)
{
    // GapLabel has no Q_OBJECT macro, so the type is tested with dynamic_cast. A plain QLabel is
    // left as it is.
    auto *gap = dynamic_cast<GapLabel *>(host);
    if (!gap)
        return;
    const QFontMetrics fm(host->font());
    const int head = fm.horizontalAdvance(gap->head());
    const int tail = fm.horizontalAdvance(gap->tail());
    // With 12 pixel words and a 50 pixel list, the list starts 16 pixels into the label and the
    // label becomes 12 + 4 + 50 + 4 + 12 + 1 = 83 wide. The result depends on the font, the
    // caption and the list's width but not on the label's old width, so repeated calls do not make
    // it grow.
    combo->move(host->x() + head + 4, combo->y());
    host->resize(head + 4 + combo->width() + 4 + tail + 1, host->height());
}

// Answers 0 for an index outside the list, so callers can pass currentIndex() straight in even
// when it is -1 because nothing is chosen.
int itemData(const QComboBox *combo, int index)
{
    return index < 0 || index >= combo->count() ? 0 : combo->itemData(index).toInt();
}
}

frmTarvessa::frmTarvessa(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmTarvessa"));
    // The window deletes itself once a close is accepted, so it has to be created on the heap and
    // nobody else may delete it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(StudyTexts::kProductTitle);
    setWindowIcon(drawnIcon(32, QColor(31, 78, 121), QStringLiteral("T")));
    setFont(Fonts::font(QStringLiteral("宋体"), 9));
    resize(px(kClientWidth), px(kClientHeight));
    // Placed before it is first shown: a window moved while it is being mapped can be left with a
    // wrong idea of where it is, and its drop-down lists then open in the corner of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Form_Load fills and measures the controls, so they must all exist by then. The window icon
    // is set further up because buildCaption copies it to the tray icon.
    buildControls();
    Form_Load();
    connectLessonControls();
    connectCommandBar();
}

frmTarvessa::~frmTarvessa()
{
    gMainWindowEnding = false;
}

void frmTarvessa::buildControls()
{
    // The order matters in places: the hidden frames are children of picChinese, so the text
    // panels come first, and the about panel is raised at the end to lie above panels created
    // after or before it. The four layout steps are called by hand, in the order resizeEvent uses,
    // because resizeEvent does nothing until picState exists.
    buildCaption();
    buildParameterPanel();
    buildButtonPanel();
    buildTextPanels();
    buildStatePanel();
    buildAboutPanel();
    buildHiddenFrames();
    buildTimers();
    picState->hide();
    picAbout->hide();
    picAbout->raise();
    Form_Resize();
    picState_Resize();
    picButton_Resize();
    picChinese_Resize();
}

void frmTarvessa::buildCaption()
{
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    place(lblCaption, 120, 60, 8025, 195);
    // White on the main window's dark caption bar, whatever caption colour the other windows take.
    lblCaption->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    const QString tips[4] = {kMinimiseTip, kRestoreTip, kMaximiseTip, kCloseTip};
    for (int i = 0; i < 4; ++i) {
        auto *b = new PictureBox(this);
        b->setObjectName(QStringLiteral("picWindowState"));
        // The index is the button's meaning in picWindowState_Click: 0 minimise, 1 restore, 2
        // maximise, 3 close.
        Controls::setIndex(b, i);
        b->setToolTip(tips[i]);
        b->setCursor(Qt::PointingHandCursor);
        b->setBackColour(Controls::fromQColor(QColor(38, 96, 150)));
        place(b, 0, 30, kCaptionButtonWidth, kCaptionButtonHeight);
        b->setPicture(mdlGlyphs::CaptionGlyph(i, b->size()));
        connect(b, &PictureBox::clicked, this, [this, i] {
            // AboutShow disables the caption buttons while the about panel is open; a click that
            // still arrives is dropped here.
            if (picWindowState[i]->isEnabled())
                picWindowState_Click(i);
        });
        picWindowState[i] = b;
    }
    // Restore and maximise share one place, and whichever is raised is the one that can be
    // clicked. The window starts at normal size, so maximise goes on top.
    picWindowState[2]->raise();

    imgCaption = new ImageBox(this);
    imgCaption->setObjectName(QStringLiteral("imgCaption"));
    imgCaption->hide();
    imgBack = new ImageBox(this);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgBack->hide();

    sysTarvessa = new cSysTray(this);
    sysTarvessa->setObjectName(QStringLiteral("sysTarvessa"));
    sysTarvessa->setTrayIcon(windowIcon());
    connect(sysTarvessa, &cSysTray::MouseUp, this, [this] { sysTarvessa_MouseUp(); });
}

void frmTarvessa::buildParameterPanel()
{
    picParameter = panel(this, "picParameter");
    place(picParameter, 0, 300, 10305, 450);

    const auto combo = [this](const char *name, int left, int width) {
        auto *c = new QComboBox(picParameter);
        c->setObjectName(QLatin1String(name));
        c->setEditable(false);
        place(c, left, 60, width, 330);
        return c;
    };
    cmbReviewBook = combo("cmbReviewBook", 120, 3000);
    cmbReviewLesson = combo("cmbReviewLesson", 3240, 6830);
    // These two lie exactly over the review boxes created before them. Review() hides them to
    // uncover the review pair, and LeaveReview() shows them again.
    cmbBook = combo("cmbBook", 120, 3000);
    cmbLesson = combo("cmbLesson", 3240, 6830);
    cmbBook->setMaxVisibleItems(20);
    cmbLesson->setMaxVisibleItems(20);
    // activated is sent for a choice made by the user and not for setCurrentIndex, so code that
    // selects a book or lesson has to call the click method itself, as ReadOption and
    // cmbBook_Click do.
    connect(cmbBook, &QComboBox::activated, this, [this] { cmbBook_Click(); });
    connect(cmbLesson, &QComboBox::activated, this, [this] { cmbLesson_Click(); });

    lblPosition = new QLabel(QStringLiteral("0/0"), picParameter);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    lblPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblPosition, 0, 90, 900, 270);
    for (int i = 0; i < 2; ++i) {
        // Both pictures share one place and picState_Resize keeps them together; CloseLesson goes
        // back to showing index 1.
        auto *img = new ImageBox(picParameter);
        img->setObjectName(QStringLiteral("imgSound"));
        Controls::setIndex(img, i);
        img->setPicture(mdlGlyphs::Speaker(i == 0));
        place(img, 0, 75, 300, 300);
        imgSound[i] = img;
    }
    imgSound[0]->hide();
}

void frmTarvessa::buildButtonPanel()
{
    picButton = panel(this, "picButton");
    place(picButton, 0, 720, 11895, 900);

    // The order of the entries is the order on screen, left to right; both tables must hold the
    // nine entries that the calls to row() ask for.
    const ButtonSpec upper[] = {
        {&frmTarvessa::cmdSound, "cmdSound", "课文M"},       {&frmTarvessa::cmdChoose, "cmdChoose", "选择L"},
        {&frmTarvessa::cmdConverse, "cmdConverse", "逆向D"}, {&frmTarvessa::cmdSearch, "cmdSearch", "搜索F"},
        {&frmTarvessa::cmdKnowledge, "cmdKnowledge", "积累K"}, {&frmTarvessa::cmdPrefect, "cmdPrefect", "修改U"},
        {&frmTarvessa::cmdAbout, "cmdAbout", "关于A"},       {&frmTarvessa::cmdNewWord, "cmdNewWord", "单词W"},
        {&frmTarvessa::cmdSkin, "cmdSkin", "皮肤"},
    };
    const ButtonSpec lower[] = {
        {&frmTarvessa::cmdStart, "cmdStart", "开始S"},     {&frmTarvessa::cmdPrevious, "cmdPrevious", "上句P"},
        {&frmTarvessa::cmdNext, "cmdNext", "跳句N"},       {&frmTarvessa::cmdRepeat, "cmdRepeat", "重读R"},
        {&frmTarvessa::cmdReadStop, "cmdReadStop", "不读B"}, {&frmTarvessa::cmdReview, "cmdReview", "复习V"},
        {&frmTarvessa::cmdStop, "cmdStop", "停止T"},       {&frmTarvessa::cmdRict, "cmdRict", "词典I"},
        {&frmTarvessa::cmdVolume, "cmdVolume", "音量"},
    };
    const auto row = [this](const ButtonSpec *specs, int count, int top) {
        for (int i = 0; i < count; ++i) {
            auto *b = new lvButtons_H(QString::fromUtf8(specs[i].caption), picButton);
            b->setObjectName(QLatin1String(specs[i].name));
            // With Tab focus alone, a mouse click on a button does not take the keyboard away from
            // the box the learner is typing in.
            b->setFocusPolicy(Qt::TabFocus);
            place(b, 120 + i * kButtonPitch, top, kButtonWidth, kButtonHeight);
            this->*(specs[i].member) = b;
        }
    };
    row(upper, 9, 60);
    row(lower, 9, 450);
    cmdReview->setEnabled(false);
    cmdStop->setEnabled(false);
    // These need a lesson. Choosing one, or starting a review, enables cmdStart, cmdSound,
    // cmdChoose and cmdConverse again.
    for (lvButtons_H *b : {cmdStart, cmdPrevious, cmdNext, cmdRepeat, cmdSound, cmdPrefect, cmdChoose, cmdConverse})
        b->setEnabled(false);
    connect(cmdStop, &lvButtons_H::Click, this, [this] { cmdStop_Click(); });

    dplPrompt = new ctlDisplay(picButton);
    dplPrompt->setObjectName(QStringLiteral("dplPrompt"));
    place(dplPrompt, 0, 225, 2000, 450);
    connect(dplPrompt, &ctlDisplay::Click, this, [this] { dplPrompt->setDispRun(!dplPrompt->DispRun()); });
    connect(dplPrompt, &ctlDisplay::DispAgain, this, &frmTarvessa::dplPrompt_DispAgain);

    imgFormat = new ImageBox(picButton);
    imgFormat->setObjectName(QStringLiteral("imgFormat"));
    place(imgFormat, 0, 210, 480, 480);
    imgFormat->setPicture(drawnIcon(px(480) - 2, QColor(46, 117, 182), QStringLiteral("T")));
}

void frmTarvessa::buildTextPanels()
{
    const auto textPanel = [this](const char *name, int top) {
        PictureBox *p = panel(this, name);
        place(p, 0, top, 9825, 1665);
        return p;
    };
    const auto textBox = [](QWidget *parent, const char *name, bool readOnly) {
        auto *t = new QTextEdit(parent);
        t->setObjectName(QLatin1String(name));
        t->setReadOnly(readOnly);
        t->setFrameShape(QFrame::NoFrame);
        // Pasted text loses its formatting, so the box keeps its own font.
        t->setAcceptRichText(false);
        t->setFont(Fonts::font(QStringLiteral("宋体"), 12));
        place(t, kTextLeft, 60, 8200, 1540);
        return t;
    };
    const auto shape = [](QWidget *parent, const char *name, QWidget *over) {
        auto *s = new QFrame(parent);
        s->setObjectName(QLatin1String(name));
        // The border frame lies on top of the text box with the same geometry; without this
        // attribute it would swallow the clicks and selections meant for the text.
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
        s->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(127,157,185); background: transparent; }"));
        s->setGeometry(over->geometry());
        return s;
    };
    const auto check = [](QWidget *parent, const char *name, int value, bool tristate) {
        auto *c = new ThreeStateBox(parent);
        c->setObjectName(QLatin1String(name));
        c->setTristate(tristate);
        ThreeStateBox::setValue(c, value);
        place(c, 120, 0, 270, 270);
        return c;
    };
    const auto label = [](QWidget *parent, const char *name, const QString &text, int left, int width) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        place(l, left, 0, width, 255);
        return l;
    };

    picChinese = textPanel("picChinese", 1266);
    chkChinese = check(picChinese, "chkChinese", 2, true);
    chkChinese->setToolTip(kKeepShownTip);
    lblChinese = label(picChinese, "lblChinese", QStringLiteral("中文译文C"), 420, 1050);
    lblChinese->setToolTip(QStringLiteral("也可用F11键"));
    rtbChinese = textBox(picChinese, "rtbChinese", true);
    shpChinese = shape(picChinese, "shpChinese", rtbChinese);
    mdlMenu::OfferColourMenu(rtbChinese);

    picEnglish = textPanel("picEnglish", 2930);
    chkEnglish = check(picEnglish, "chkEnglish", 1, true);
    chkEnglish->setToolTip(kKeepShownTip);
    lblEnglish = label(picEnglish, "lblEnglish", QStringLiteral("英语原文E"), 420, 1050);
    lblEnglish->setToolTip(QStringLiteral("也可用F10键"));
    txtEnglish = textBox(picEnglish, "txtEnglish", true);
    shpEnglish = shape(picEnglish, "shpEnglish", txtEnglish);

    // The read-count and pause lists sit in the gap of their labels ("读       遍").
    const auto gapLabel = [this](const char *name, const QString &text) {
        auto *l = new GapLabel(text, picEnglish);
        l->setObjectName(QLatin1String(name));
        place(l, 120, 0, 1350, 255);
        return l;
    };
    lblRead = gapLabel("lblRead", QStringLiteral("读       遍"));
    lblSpace = gapLabel("lblSpace", QStringLiteral("隔       秒"));
    lblSpace->setToolTip(kSpaceTip);
    const auto gapCombo = [this](const char *name) {
        auto *c = new QComboBox(picEnglish);
        c->setObjectName(QLatin1String(name));
        c->setEditable(false);
        // Only the size is set here. fitComboInGap gives the list its horizontal place and
        // picChinese_Resize centres it on its label.
        c->resize(px(750), px(300));
        c->setMaxVisibleItems(12);
        return c;
    };
    cmbReadTimes = gapCombo("cmbReadTimes");
    cmbSpace = gapCombo("cmbSpace");
    cmbSpace->setToolTip(kSpaceTip);
    lblReadTimes = label(picEnglish, "lblReadTimes", QStringLiteral("1"), 1200, 200);
    lblReadTimes->hide();

    picInput = textPanel("picInput", 4590);
    rtbInput = textBox(picInput, "rtbInput", false);
    rtbInput->setToolTip(kInputTip);
    chkInput = check(picInput, "chkInput", 2, true);
    chkInput->setEnabled(false);
    lblInput = label(picInput, "lblInput", QStringLiteral("输入英文"), 420, 1050);
    chkErrRead = check(picInput, "chkErrRead", 1, false);
    lblErrRead = label(picInput, "lblErrRead", QStringLiteral("出错重读"), 420, 1050);
    lblErrRead->setToolTip(QStringLiteral("当输入的句子有错误的时候自动重读英语原文"));
    chkType = check(picInput, "chkType", 1, false);
    lblType = label(picInput, "lblType", QStringLiteral("打字音效"), 420, 1050);
    // rtbInput has no border shape of its own: give it the same frame as the other two boxes.
    rtbInput->setFrameShape(QFrame::StyledPanel);
}

void frmTarvessa::buildStatePanel()
{
    picState = panel(this, "picState");
    place(picState, 0, 7410, 11940, 420);
    mdlMenu::OfferColourMenu(picState);
    // The two icons lie on the same spot; ShowPrompt chooses between them by raising one, and
    // index 0 starts on top.
    for (int i = 0; i < 2; ++i) {
        auto *img = new ImageBox(picState);
        img->setObjectName(QStringLiteral("imgPrompt"));
        Controls::setIndex(img, i);
        img->setPicture(mdlGlyphs::StatusIcon(i == 1));
        place(img, 120, 90, 240, 240);
        imgPrompt[i] = img;
    }
    imgPrompt[0]->raise();
    lblPrompt = new QLabel(StudyTexts::kIdlePrompt, picState);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    place(lblPrompt, 450, 90, 6300, 255);
    lblReview = new QLabel(picState);
    lblReview->setObjectName(QStringLiteral("lblReview"));
    lblReview->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblReview, 6900, 90, 4900, 255);
}

void frmTarvessa::buildAboutPanel()
{
    picAbout = panel(this, "picAbout");
    picAbout->setAutoRedraw(false);
    picAbout->setBackColour(Controls::fromQColor(QColor(250, 252, 255)));
    place(picAbout, 4950, 2640, 4500, 3150);
    shpAbout = new QFrame(picAbout);
    shpAbout->setObjectName(QStringLiteral("shpAbout"));
    shpAbout->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpAbout->setStyleSheet(QStringLiteral("QFrame { border: 2px solid rgb(31,78,121); background: transparent; }"));
    place(shpAbout, 0, 0, 4500, 3150);

    imgVop = new ImageBox(picAbout);
    imgVop->setObjectName(QStringLiteral("imgVop"));
    imgVop->setPicture(aboutLogo(QColor(31, 78, 121), QStringLiteral("T")));
    imgVop->hide();
    imgQuillarde = new ImageBox(picAbout);
    imgQuillarde->setObjectName(QStringLiteral("imgQuillarde"));
    imgQuillarde->setPicture(aboutLogo(QColor(120, 60, 140), QStringLiteral("Q")));
    imgQuillarde->hide();

    // The index identifies a label, not its place in this table; 6 does not occur, which is why
    // the labels are looked up by index. Texts 1 to 3 are beginnings that Form_Load completes with
    // the version numbers, and 0 is the one label that wraps, so it alone gets a height of 900.
    const struct {
        int index;
        QString text;
        int left, top, width;
    } labels[] = {
        {0, kNoticeLine, 240, 1140, 4050},
        {1, QStringLiteral("程序版本："), 1080, 270, 3000},
        {2, QStringLiteral("数据版本："), 1080, 540, 3000},
        {3, QStringLiteral("语音版本："), 1080, 810, 3000},
        {5, kContactLine, 240, 2160, 4050},
        {7, StudyTexts::kHomePagePrefix, 240, 2460, 4050},
        {4, QStringLiteral("<-关闭"), 720, 2790, 900},
    };
    for (const auto &l : labels) {
        auto *label = new QLabel(l.text, picAbout);
        label->setObjectName(QStringLiteral("lblVersion"));
        Controls::setIndex(label, l.index);
        place(label, l.left, l.top, l.width, l.index == 0 ? 900 : 255);
        label->setWordWrap(l.index == 0);
        label->setAlignment(Qt::AlignLeft | (l.index == 0 ? Qt::AlignTop : Qt::AlignVCenter));
        // QLabel has no click signal; eventFilter turns a left-button release on one of these
        // labels into lblVersion_Click.
        label->installEventFilter(this);
        lblVersion[l.index] = label;
    }
    QLabel *home = lblVersion[7];
    // The label's text doubles as the store for the address: lblVersion_Click reads it back from
    // there, so the prefix has to stay in front of it.
    home->setText(StudyTexts::kHomePagePrefix + InstallationSettings::value(QStringLiteral("Web"),
                                                                           QStringLiteral("HomePageUrl")));
    Controls::setForeColour(home, Controls::fromQColor(QColor(Qt::blue)));
    home->setCursor(Qt::PointingHandCursor);
    home->setToolTip(QStringLiteral("进入主页"));

    imgAbout = new ImageBox(picAbout);
    imgAbout->setObjectName(QStringLiteral("imgAbout"));
    imgAbout->setToolTip(kCloseTip);
    imgAbout->setCursor(Qt::PointingHandCursor);
    imgAbout->setPicture(drawnIcon(px(360), QColor(192, 57, 43), QStringLiteral("×")));
    place(imgAbout, 240, 2760, 360, 360);
    connect(imgAbout, &ImageBox::clicked, this, [this] {
        mdlFunction::PlayUiSound(QStringLiteral("Button"));
        AboutShow(false);
    });
}

void frmTarvessa::buildHiddenFrames()
{
    const auto frame = [](QWidget *parent, const char *name, const QString &caption) {
        auto *f = new QGroupBox(caption, parent);
        f->setObjectName(QLatin1String(name));
        f->hide();
        return f;
    };
    const auto line = [](QWidget *parent, const char *name) {
        auto *t = new QLineEdit(parent);
        t->setObjectName(QLatin1String(name));
        return t;
    };
    // These fields are never shown as a form to fill in; they carry values between windows and
    // methods. frmReview::StartReview writes txtReviewDate and txtReviewNum, Form_Activate tests
    // the date and LeaveReview empties both, while CloseLesson empties txtContentID, txtStart and
    // txtEnd.
    Frame1 = frame(this, "Frame1", QString());
    txtStart = line(Frame1, "txtStart");
    txtEnd = line(Frame1, "txtEnd");
    fraPrefect = frame(picChinese, "fraPrefect", QStringLiteral("for frmPrefect"));
    txtContentID = line(fraPrefect, "txtContentID");
    fraReview = frame(picChinese, "fraReview", QStringLiteral("for frmReview"));
    txtReviewDate = line(fraReview, "txtReviewDate");
    txtReviewNum = line(fraReview, "txtReviewNum");

    fraDebug = frame(this, "fraDebug", QStringLiteral("调试信息"));
    fraDebug->setAutoFillBackground(true);
    place(fraDebug, 0, 0, 4200, 2700);
    Command1 = new QPushButton(QStringLiteral("s1"), fraDebug);
    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 120, 300, 600, 330);
    Command2 = new QPushButton(QStringLiteral("s2"), fraDebug);
    Command2->setObjectName(QStringLiteral("Command2"));
    place(Command2, 120, 720, 600, 330);
    connect(Command1, &QPushButton::clicked, this, [this] { Command_Click(QStringLiteral("over.mp3")); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command_Click(QStringLiteral("s2.rm")); });
    txtDebugNewWord = new QPlainTextEdit(fraDebug);
    txtDebugNewWord->setObjectName(QStringLiteral("txtDebugNewWord"));
    place(txtDebugNewWord, 840, 300, 2100, 2280);
    const auto slider = [this](const char *name, int low, int high, int value, const QString &tip, int left) {
        auto *s = new QSlider(Qt::Vertical, fraDebug);
        s->setObjectName(QLatin1String(name));
        // Upright with the minimum at the top (full volume, the left channel, the slowest speed),
        // the arrow keys and the wheel moving the thumb the way it points.
        s->setInvertedAppearance(true);
        s->setInvertedControls(true);
        // The range comes before the value, because setValue clamps to the range in force: Speed's
        // 50 belongs to 40 to 60, and the default range of a slider is 0 to 99.
        s->setRange(low, high);
        s->setValue(value);
        s->setToolTip(tip);
        place(s, left, 300, 300, 2280);
        return s;
    };
    Volume = slider("Volume", 0, 10000, 0, QStringLiteral("音量"), 3060);
    Balance = slider("Balance", -10000, 10000, 0, QStringLiteral("声道"), 3420);
    Speed = slider("Speed", 40, 60, 50, QStringLiteral("速度"), 3780);
}

void frmTarvessa::buildTimers()
{
    const auto timer = [this](const char *name, int interval, bool enabled) {
        auto *t = new Timer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(interval);
        t->setEnabled(enabled);
        return t;
    };
    // Intervals are in milliseconds. The review check (3 seconds) and the study clock (one minute)
    // run from the start; the others wait until some step enables them, such as tmrClose after the
    // learner has agreed to quit.
    tmrTimer = timer("tmrTimer", 100, false);
    tmrReadContent = timer("tmrReadContent", 0, false);
    tmrReview = timer("tmrReview", 3000, true);
    tmrFlashReView = timer("tmrFlashReView", 300, false);
    tmrFlash = timer("tmrFlash", 300, false);
    tmrStudyTime = timer("tmrStudyTime", 60000, true);
    tmrClose = timer("tmrClose", 5000, false);
    LessonPlayer = new clsMusic(this);
    LessonPlayer->setObjectName(QStringLiteral("LessonPlayer"));
    // ReadingCycle is given references to the player and both timers, so these are created first
    // and must not be replaced while the window lives.
    m_reading = new ReadingCycle(*LessonPlayer, *tmrTimer, *tmrReadContent, this);
    connect(tmrStudyTime, &Timer::timeout, this, &frmTarvessa::tmrStudyTime_Timer);
    connect(tmrClose, &Timer::timeout, this, &frmTarvessa::tmrClose_Timer);
    connect(tmrReview, &Timer::timeout, this, &frmTarvessa::tmrReview_Timer);
    connect(tmrFlash, &Timer::timeout, this, &frmTarvessa::tmrFlash_Timer);
    connect(tmrFlashReView, &Timer::timeout, this, &frmTarvessa::tmrFlashReView_Timer);
}

// ---------------------------------------------------------------------------------------------
// Life of the window

void frmTarvessa::Form_Load()
{
    gMainWindowEnding = false;
    frmDialog::form();
    // m_dictionary is set in here and used further down, where the docked window is moved and
    // shown.
    dockDictionary();
    mdlFunction::ApplySkin(this);
    sysTarvessa->setTrayTip(StudyTexts::kProductTitle);
    sysTarvessa->setInTray(true);
    // The caption has to be complete before tmrStudyTime_Timer is called below: its first call
    // keeps this text as the head of every later caption.
    lblCaption->setText(StudyTexts::kProductTitle + QStringLiteral(" V") + gVersionText);

    // The versions are appended to the label texts, so this may happen once per window; a second
    // pass would add them again.
    const CourseNavigation::Versions versions = CourseNavigation::ReadVersions(gContentDb);
    lblVersion[2]->setText(lblVersion[2]->text() + versions.dataVersion);
    lblVersion[3]->setText(lblVersion[3]->text() + versions.soundVersion);
    lblVersion[1]->setText(lblVersion[1]->text() + gVersionText);

    for (const auto &book : CourseNavigation::ReadBooks(gContentDb))
        cmbBook->addItem(book.text, book.data);
    // Adding the first item to an empty box selects it. Going back to -1 leaves no book chosen
    // until ReadOption restores one or the learner picks one.
    cmbBook->setCurrentIndex(-1);

    mdlDragObject::InstallDragWindowProc(this);
    tmrStudyTime_Timer();

    if (StudyTexts::kProductTitle.contains(QLatin1String("Tarvessa")))
        picAbout->setPicture(imgVop->picture());
    else if (StudyTexts::kProductTitle.contains(QLatin1String("Quillarde")))
        picAbout->setPicture(imgQuillarde->picture());

    mdlIniFile::ApplyIniLook(this);
    fitComboInGap(lblRead, cmbReadTimes);
    fitComboInGap(lblSpace, cmbSpace);

    cmbReadTimes->clear();
    cmbReadTimes->addItems(StudyTexts::ReadTimesItems());
    // A box that cannot be edited takes setCurrentText as a choice among its items, so the list
    // has to be filled before the default of 3 is selected.
    cmbReadTimes->setCurrentText(QStringLiteral("3"));
    cmbSpace->clear();
    cmbSpace->addItems(StudyTexts::SpaceItems());
    cmbSpace->setCurrentText(QStringLiteral("3"));

    // picState was hidden by buildControls. It is shown now, and the layout is worked out again
    // for the sizes the window has by this point.
    picState->show();
    Form_Resize();

    // Not shown yet: the dictionary comes up in the bottom-right corner, as the English box's
    // mouse-up brings it back.
    if (m_dictionary) {
        m_dictionary->move(width() - m_dictionary->width(), height() - m_dictionary->height());
        m_dictionary->show();
    }

    cmdNewWord->setEnabled(CourseNavigation::CountWordBookRows(gNewWordDb, gUserName) > 0);

    if (StudyTexts::IsNewerVersion(gWebVersion, gLocalVersionPadded)) {
        // Answer 0 takes the learner to the home page through the same path as a click on its
        // label.
        if (ask(StudyTexts::UpdateQuestion(gLocalVersionPadded, gWebVersion), StudyTexts::kUpdateButtons,
                StudyTexts::kUpdateTitle)
            == 0)
            lblVersion_Click(7);
    }

    // Last, because it searches the filled book and read-count lists and runs the book and lesson
    // clicks, and because its greeting should be the text left standing in lblReview.
    ReadOption();
}

void frmTarvessa::dockDictionary()
{
    // The dictionary window lives docked in the bottom-right corner of the main window.
    DictionaryDock::DockInto(this);
    m_dictionary = mdlForms::loaded(QStringLiteral("frmWord"));
    DictionaryDock::LookUp(kDictionaryWord);
}

void frmTarvessa::showEvent(QShowEvent *event)
{
    // Showing this window again while a child window is noted as open counts as that window's end,
    // which is dealt with before the base class sees the event.
    if (m_childShown)
        ChildWindowClosed();
    QWidget::showEvent(event);
}

void frmTarvessa::changeEvent(QEvent *event)
{
    // The event is sent on gaining and on losing activation; only gaining it should refresh the
    // sentence and move the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    if (event->type() == QEvent::WindowStateChange) {
        const bool maximised = isMaximized();
        // Window state also changes without the caption buttons, for instance through the window
        // manager, so the button on top is chosen from the real state.
        picWindowState[maximised ? 1 : 2]->raise();
    }
    QWidget::changeEvent(event);
}

void frmTarvessa::Form_Activate()
{
    if (isVisible() && cmdStart->isEnabled())
        cmdStart->setFocus();
    // A review date together with position "0/0" marks a review that was handed over by the review
    // list and has not begun, so Enter or Space can start it at once.
    if (!txtReviewDate->text().isEmpty() && lblPosition->text() == QLatin1String("0/0") && cmdStart->isEnabled())
        cmdStart->setFocus();
    if (morsRecContent.isOpen() && (mblnRequery || mblnReshow)) {
        if (morsRecContent.recordCount() == 0)
            return;
        // Remembered before the flags are cleared, because the test after the clearing still needs
        // it.
        const bool reshow = mblnReshow;
        const int position = morsRecContent.absolutePosition();
        morsRecContent.requery();
        // Requerying loses the place, so the sentence is found again by counting. Positions start
        // at 1: for position 4 the loop takes three steps from the first row. If the lesson has
        // become shorter, eof() ends the walk early.
        morsRecContent.moveFirst();
        for (int i = 1; i < position && !morsRecContent.eof(); ++i)
            morsRecContent.moveNext();
        morsRecContent_MoveComplete();
        if (mblnReshow)
            ShowContent();
        mblnRequery = false;
        mblnReshow = false;
        // The sentence editor may have changed the texts of the sentence on show.
        if (reshow)
            ShowContent();
    }
    mdlActiveForm::SaveFormHandle(this, 0);
}

void frmTarvessa::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive while the controls are still being built; picState stands for the
    // panels, and until it exists there is nothing to lay out.
    if (!picState)
        return;
    // Form_Resize gives picState the window's width, picState_Resize passes that width to the
    // other panels, and the last two steps measure the panels. In another order they would use the
    // sizes of the previous layout.
    Form_Resize();
    picState_Resize();
    picButton_Resize();
    picChinese_Resize();
}

void frmTarvessa::Form_Resize()
{
    if (!picState)
        return;
    const int windowHeight = heightOf(this);
    const int windowWidth = widthOf(this);
    // picState lies along the bottom edge and spans the window's width.
    place(picState, 0, windowHeight - 420, windowWidth, 420);
    // What is left between the button panel and the status bar is split into three. At the design
    // height this is (7830 - 420 - 720 - 900) / 3 = 1930 twips, which setHeight rounds to 129
    // pixels. Heights are set before the tops, since each panel's top is measured from the bottom
    // of the one above.
    const int h = (windowHeight - heightOf(picState) - topOf(picButton) - heightOf(picButton)) / 3;
    setHeight(picChinese, h);
    setHeight(picEnglish, h);
    setHeight(picInput, h);
    setTop(picChinese, topOf(picButton) + heightOf(picButton));
    setTop(picEnglish, topOf(picChinese) + heightOf(picChinese));
    setTop(picInput, topOf(picEnglish) + heightOf(picEnglish) - 5);
    setTop(picAbout, (windowHeight - heightOf(picAbout)) / 2);
    setLeft(picAbout, (windowWidth - widthOf(picAbout)) / 2);
    mdlFunction::TileSkinPictures(this, 1);
    gWindowDraggable = !isMaximized();
    // The dictionary is moved only if its top-left corner has fallen outside the window after
    // shrinking; a place inside is left alone. The new place keeps 100 twips, 7 pixels, from the
    // right and bottom edges.
    if (m_dictionary && (m_dictionary->y() > height() || m_dictionary->x() > width()))
        m_dictionary->move(width() - m_dictionary->width() - px(100), height() - m_dictionary->height() - px(100));
    // The gradients and the border follow the whole size, so all of the window is painted again
    // and not just the strip that was uncovered.
    update();
}

void frmTarvessa::picState_Resize()
{
    const int w = widthOf(picState);
    // The caption buttons are placed from right to left, each from the one before. At a width of
    // 11940 the close button goes to 11940 - 285 - 150 = 11505, maximise and restore both to 11220
    // and minimise to 10935.
    setLeft(picWindowState[3], w - widthOf(picWindowState[3]) - 150);
    setLeft(picWindowState[2], leftOf(picWindowState[3]) - widthOf(picWindowState[2]));
    setLeft(picWindowState[1], leftOf(picWindowState[2]));
    setLeft(picWindowState[0], leftOf(picWindowState[1]) - widthOf(picWindowState[0]));
    for (QWidget *panel : {static_cast<QWidget *>(picParameter), static_cast<QWidget *>(picButton),
                           static_cast<QWidget *>(picEnglish), static_cast<QWidget *>(picChinese),
                           static_cast<QWidget *>(picInput)})
        setWidth(panel, w);
    // The three boxes share one left edge, so one width serves them all: 11940 - 1500 - 100 =
    // 10340 at the design width.
    const int textWidth = w - leftOf(rtbChinese) - 100;
    for (QWidget *box : {static_cast<QWidget *>(rtbChinese), static_cast<QWidget *>(shpChinese),
                         static_cast<QWidget *>(txtEnglish), static_cast<QWidget *>(shpEnglish),
                         static_cast<QWidget *>(rtbInput)})
        setWidth(box, textWidth);
    setLeft(lblPosition, w - widthOf(lblPosition) - 100);
    setLeft(imgSound[0], leftOf(lblPosition) - widthOf(imgSound[0]) - 70);
    setLeft(imgSound[1], leftOf(imgSound[0]));
    // The lesson list takes the room up to the speaker picture, so lblPosition and imgSound must
    // be in place first. At the design width the speaker lands at 10560, which leaves 10560 - 3240
    // - 500 = 6820 twips.
    setWidth(cmbLesson, leftOf(imgSound[0]) - leftOf(cmbLesson) - 500);
    setWidth(cmbReviewLesson, widthOf(cmbLesson));
    setLeft(lblReview, w - widthOf(lblReview) - 100);
    mdlFunction::TileSkinPictures(this, 1);
}

void frmTarvessa::picButton_Resize()
{
    setLeft(imgFormat, widthOf(picButton) - widthOf(imgFormat));
    // The scrolling display fills the space between the last button and the picture at the right
    // edge. With the button's edge at 9075 it starts at 9165, and with the picture at 11460 it is
    // 11460 - 9165 - 20 = 2275 wide.
    setLeft(dplPrompt, leftOf(cmdVolume) + widthOf(cmdVolume) + 90);
    setWidth(dplPrompt, leftOf(imgFormat) - leftOf(dplPrompt) - 20);
    dplPrompt->setDispRun(true);
}

void frmTarvessa::picChinese_Resize()
{
    // Form_Resize has given the three panels the same height, so picChinese is measured for all
    // the boxes.
    const int textHeight = heightOf(picChinese) - 125;
    for (QWidget *box : {static_cast<QWidget *>(rtbChinese), static_cast<QWidget *>(txtEnglish),
                         static_cast<QWidget *>(rtbInput), static_cast<QWidget *>(shpChinese),
                         static_cast<QWidget *>(shpEnglish)})
        setHeight(box, textHeight);
    const int hc = heightOf(picChinese);
    setTop(chkChinese, (hc - heightOf(chkChinese)) / 2);
    setTop(lblChinese, (hc - heightOf(lblChinese)) / 2);

    const int he = heightOf(picEnglish);
    // Three rows share the strip at 30, 50 and 70 per cent of the height: 1935 gives 580, 967 and
    // 1354. Here the labels are placed first and the check box and lists are centred on them.
    setTop(lblEnglish, he * 3 / 10);
    setTop(lblRead, he / 2);
    setTop(lblSpace, he * 7 / 10);
    const auto centreOn = [](QWidget *w, const QWidget *label) {
        setTop(w, topOf(label) + heightOf(label) / 2 - heightOf(w) / 2);
    };
    // The fit sets the lists' horizontal place and the labels' width; the centring below changes
    // only the vertical place, so neither undoes the other.
    fitComboInGap(lblRead, cmbReadTimes);
    fitComboInGap(lblSpace, cmbSpace);
    centreOn(chkEnglish, lblEnglish);
    centreOn(cmbReadTimes, lblRead);
    centreOn(cmbSpace, lblSpace);

    const int hi = heightOf(picInput);
    // The other way round from the English panel: the check boxes get the rows and the labels
    // follow. A label of 255 beside a box of 270 is lowered by 7 twips, so the middles meet.
    setTop(chkInput, hi * 3 / 10);
    setTop(chkErrRead, hi / 2);
    setTop(chkType, hi * 7 / 10);
    const auto besideBox = [](QWidget *label, const QWidget *box) {
        setTop(label, topOf(box) - (heightOf(label) - heightOf(box)) / 2);
    };
    besideBox(lblInput, chkInput);
    besideBox(lblErrRead, chkErrRead);
    besideBox(lblType, chkType);
    mdlFunction::TileSkinPictures(this, 1);
}

void frmTarvessa::paintEvent(QPaintEvent *)
{
    // The design look under the skin: a caption strip over a light client area.
    QPainter p(this);
    const int captionHeight = px(300);
    QLinearGradient caption(0, 0, 0, captionHeight);
    caption.setColorAt(0, QColor(46, 117, 182));
    caption.setColorAt(1, QColor(31, 78, 121));
    // The fills come first, since they would cover the separator under the button panel and the
    // border drawn after them.
    p.fillRect(QRect(0, 0, width(), captionHeight), caption);
    QLinearGradient client(0, captionHeight, 0, height());
    client.setColorAt(0, QColor(236, 242, 249));
    client.setColorAt(1, QColor(221, 231, 242));
    p.fillRect(QRect(0, captionHeight, width(), height() - captionHeight), client);
    p.setPen(QColor(200, 214, 230));
    p.drawLine(0, picButton->y() + picButton->height() - 1, width(), picButton->y() + picButton->height() - 1);
    p.setPen(QColor(31, 78, 121));
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height;
    // without the adjustment the right and bottom lines would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool frmTarvessa::eventFilter(QObject *watched, QEvent *event)
{
    // The close test comes first, then the key preview, and each can end the event here. Only
    // events that neither of them takes are checked for a click on a version label.
    if (refuseWindowManagerClose(watched, event))
        return true;
    if (previewKey(watched, event))
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        for (const auto &[index, label] : lblVersion)
            if (watched == label && mouse->button() == Qt::LeftButton) {
                lblVersion_Click(index);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmTarvessa::refuseWindowManagerClose(QObject *watched, QEvent *event)
{
    // Acts on a close that the window system sent to this window's QWindow, before it turns into a
    // closeEvent of the widget. If a message box is waiting for an answer, the close is refused
    // and the box is brought forward; with no box waiting, false lets the close go its normal way.
    if (event->type() != QEvent::Close || !event->spontaneous() || !windowHandle()
        || watched != static_cast<QObject *>(windowHandle()))
        return false;
    QWidget *question = mdlMegBox::WaitingBox();
    if (!question)
        return false;
    event->ignore();
    question->raise();
    question->activateWindow();
    return true;
}

bool frmTarvessa::Form_QueryUnload(bool requestedByCode)
{
    // True lets the close go on. That is the case with no user logged on, for a close from the
    // window system (the caller passes !spontaneous()) and after the learner has already agreed.
    // Otherwise the question is asked, and even a yes returns false: the window hides and tmrClose
    // closes it five seconds later, when m_closingConfirmed skips the question.
    if (gUserName.isEmpty() || !requestedByCode || m_closingConfirmed)
        return true;
    if (ask(StudyTexts::QuitQuestion(gUserName, mlngLogOnNum), StudyTexts::kQuitButtons, StudyTexts::kProductTitle)
        != 0)
        return false;
    sysTarvessa->setInTray(false);
    hide();
    mdlForms::unload(QStringLiteral("frmDialog"));
    m_closingConfirmed = true;
    tmrClose->setEnabled(true);
    return false;
}

void frmTarvessa::tmrClose_Timer()
{
    // Stopped before the close so that the timer does not fire again while Form_Unload is
    // processing events.
    tmrClose->setEnabled(false);
    close();
}

void frmTarvessa::closeEvent(QCloseEvent *event)
{
    // The unload work runs once. If it has been done, by UnloadWithoutAsking or by an earlier
    // close, the event is just accepted.
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload(!event->spontaneous())) {
        event->ignore();
        return;
    }
    Form_Unload(true);
    event->accept();
}

void frmTarvessa::UnloadWithoutAsking()
{
    // Skips the quit question, and the false also suppresses the closing message about what was
    // not saved.
    if (!m_unloaded)
        Form_Unload(false);
}

void frmTarvessa::Form_Unload(bool tellNotSaved)
{
    // Set before the first processEvents() below, so a close that arrives during the unload meets
    // the m_unloaded test in closeEvent and does not start the work a second time.
    m_unloaded = true;
    gMainWindowEnding = true;
    // With nobody logged on there are no options to save and no windows to unload here, so the
    // databases are closed and the method ends, without reaching quit().
    if (gUserName.isEmpty()) {
        mdlDataBase::CloseDatabases();
        return;
    }
    QCoreApplication::processEvents();
    mdlIniFile::SaveIniLook(this);
    // Saved while the controls still hold the learner's choices and the databases are open; the
    // result is kept for the message further down.
    const bool optionsSaved = SaveOption();
    LessonPlayer->setFileName(QString());
    mdlFunction::PlayUiSound(QString());
    QCoreApplication::processEvents();
    // Stopped before the next processEvents(), so their handlers do not run in the middle of the
    // shutdown.
    for (Timer *t : {tmrFlash, tmrFlashReView, tmrReadContent, tmrReview, tmrStudyTime})
        t->setEnabled(false);
    hide();
    sysTarvessa->setInTray(false);
    QCoreApplication::processEvents();
    // The docked dictionary is a child of this window. It is detached so that it is not destroyed
    // along with it but unloaded by name, as frmWord, in the list below.
    if (m_dictionary)
        m_dictionary->setParent(nullptr);
    // The other windows save their options as they unload, so the databases close after them.
    for (const char *name : {"frmDialog", "frmChoose", "frmConverse", "frmGame", "frmHelp", "frmMenu", "frmMsgBox",
                             "frmNewWord", "frmPrefect", "frmReview", "frmSearch", "frmSkin", "frmSound", "frmWord"})
        mdlForms::unload(QLatin1String(name));
    // What the learner's options and the windows' options could not keep is told once, before the
    // end; at the end of the session nobody is there to answer.
    QStringList notSaved = mdlMegBox::TakeNotedNotSaved();
    if (!optionsSaved)
        notSaved.prepend(StudyTexts::kRunRecord);
    if (tellNotSaved && !notSaved.isEmpty())
        mdlMegBox::TellNotSaved(nullptr, notSaved);
    mdlDataBase::CloseDatabases();
    const QString data = mdlFunction::DataPath();
    // The word and lesson files of this run, two of each, are removed after the player has been
    // given an empty name and the windows have been unloaded.
    for (const QString &file : {data + gWordTempStem + QStringLiteral(".snd"), data + gWordTempStem + QStringLiteral("c.snd"),
                                data + gLessonTempStem + QStringLiteral(".tmp"),
                                data + gLessonTempStem + QStringLiteral("c.tmp")})
        if (QFile::exists(file))
            QFile::remove(file);
    QCoreApplication::processEvents();
    // With the main window gone the program has no window left: it ends.
    QCoreApplication::quit();
}

int frmTarvessa::ask(const QString &text, const QString &buttons, const QString &title)
{
    // Returns the number of the chosen button; both the update question and the quit question take
    // 0 as the agreeing answer.
    return mdlMegBox::MegBox(this, text, buttons, title);
}

// ---------------------------------------------------------------------------------------------
// Chrome

void frmTarvessa::picWindowState_Click(int index)
{
    switch (index) {
    case 0:
        minimiseWindow();
        break;
    case 1:
        showNormal();
        // The button that undoes the new state is raised: maximise after restoring here, restore
        // after maximising below.
        picWindowState[2]->raise();
        break;
    case 2:
        showMaximized();
        picWindowState[1]->raise();
        break;
    case 3:
        mdlForms::unload(QStringLiteral("frmMenu"));
        close();
        break;
    }
}

void frmTarvessa::minimiseWindow()
{
    // Without a notification area a hidden window could not be found again: minimise it instead.
    if (QSystemTrayIcon::isSystemTrayAvailable() && sysTarvessa->isAdded()) {
        hide();
    } else {
        showMinimized();
    }
}

void frmTarvessa::sysTarvessa_MouseUp()
{
    // The window brought back is the one last noted as current, which may be a child window; this
    // window stands in when none is noted.
    QWidget *current = gCurrentForm ? gCurrentForm.data() : this;
    if (current->isMinimized()) // back as it was before, maximised or not
        current->setWindowState(current->windowState() & ~Qt::WindowMinimized);
    current->show();
    current->raise();
    current->activateWindow();
}

void frmTarvessa::AboutShow(bool show)
{
    picAbout->setVisible(show);
    if (show)
        picAbout->raise();
    // The panels and the caption buttons are disabled while the about panel is open, so it behaves
    // like a modal window without being one. It is a panel of its own, so its close picture and
    // home page label keep working.
    for (QWidget *w : {static_cast<QWidget *>(picParameter), static_cast<QWidget *>(picButton),
                       static_cast<QWidget *>(picChinese), static_cast<QWidget *>(picEnglish),
                       static_cast<QWidget *>(picInput), static_cast<QWidget *>(picState)})
        w->setEnabled(!show);
    for (PictureBox *b : picWindowState)
        b->setEnabled(!show);
}

void frmTarvessa::lblVersion_Click(int index)
{
    // All the version labels report their clicks here, but only the home page label, index 7, does
    // something.
    if (index != 7)
        return;
    const auto it = lblVersion.find(7);
    if (it == lblVersion.end())
        return;
    QDesktopServices::openUrl(QUrl(StudyTexts::HomePageAddress(it->second->text())));
}

void frmTarvessa::dplPrompt_DispAgain()
{
    if (m_noticeShown)
        return;
    // The text is swapped once, the first time the display starts over. The flag is set even when
    // there is no notice, so a notice that arrives later is not picked up.
    m_noticeShown = true;
    if (!gNoticeText.isEmpty())
        dplPrompt->msDisplay = gNoticeText;
}

void frmTarvessa::Command_Click(const QString &relativeFile)
{
    clsMusic *player = LessonPlayer;
    player->StopPlaying();
    player->setFileName(QString());
    player->setFileName(AppPath::file(relativeFile));
    player->Play();
}

QString frmTarvessa::ShowPrompt(const QString &text, int icon)
{
    // An empty text is a question, not a message: the current prompt is returned and the icon is
    // ignored. When a text is set, the return value is empty. A text too wide for the label also
    // goes into its tooltip.
    if (text.isEmpty())
        return lblPrompt->text();
    lblPrompt->setText(text);
    if (QFontMetrics(picState->font()).horizontalAdvance(text) > lblPrompt->width())
        lblPrompt->setToolTip(text);
    lblPrompt->update();
    ImageBox *img = imgPrompt[icon == 1 ? 1 : 0];
    img->raise();
    img->update();
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Course navigation

void frmTarvessa::setLessonFile(const QString &file)
{
    // Playing is stopped and the old name emptied before a new one is set. An empty file leaves
    // the player without a lesson, as for a book that has none.
    LessonPlayer->StopPlaying();
    LessonPlayer->setFileName(QString());
    if (!file.isEmpty())
        LessonPlayer->setFileName(file);
}

void frmTarvessa::CloseLesson()
{
    // Ends whatever lesson is open and may be called when none is. The audio file is not touched:
    // the callers follow up with setLessonFile, which names the next file or none.
    if (morsRecContent.isOpen())
        morsRecContent.close();
    StopReading();
    tmrTimer->setEnabled(false);
    txtContentID->clear();
    txtStart->clear();
    txtEnd->clear();
    imgSound[1]->raise();
    imgSound[0]->hide();
    imgSound[1]->show();
}

void frmTarvessa::ClearContent()
{
    rtbChinese->clear();
    txtEnglish->clear();
    emptyInput();
}

void frmTarvessa::DisableButtons()
{
    // Also clears lblReview, so a message for the learner has to be written after this call, as
    // cmbLesson_Click does. cmdStop is left out, because it follows the review and not the lesson.
    for (lvButtons_H *b : {cmdStart, cmdRepeat, cmdNext, cmdPrevious, cmdSound, cmdPrefect, cmdChoose, cmdConverse})
        b->setEnabled(false);
    lblReview->clear();
}

void frmTarvessa::cmbBook_Click()
{
    const int bookId = itemData(cmbBook, cmbBook->currentIndex());
    const auto lessons
        = CourseNavigation::ReadLessons(gContentDb, gCourseDb, gUserName, bookId, gReviewMode != 0);
    cmbLesson->clear();
    for (const auto &lesson : lessons)
        cmbLesson->addItem(lesson.text, lesson.data);
    // The first added item has selected itself; the selection is taken back so that an empty book
    // and a filled one both start from no lesson.
    cmbLesson->setCurrentIndex(-1);
    ClearContent();
    if (cmbLesson->count() == 0) {
        // The lesson that was open belonged to the book left behind.
        CloseLesson();
        setLessonFile(QString());
        lblPosition->setText(QStringLiteral("0/0"));
        for (lvButtons_H *b : {cmdStart, cmdSound, cmdChoose, cmdConverse})
            b->setEnabled(false);
        return;
    }
    // Setting the index does not send activated, so the lesson click is run by hand; it closes the
    // previous lesson and prepares the first one of the new book.
    cmbLesson->setCurrentIndex(0);
    cmbLesson_Click();
}

void frmTarvessa::cmbLesson_Click()
{
    // The old lesson is closed before the player gets its new file. No sentences are read here:
    // the position stays "0/0" and the ready message stands in the Chinese box, which is why the
    // boxes are cleared before it is written.
    CloseLesson();
    setLessonFile(CourseNavigation::LessonAudioFile(itemData(cmbBook, cmbBook->currentIndex()),
                                                    itemData(cmbLesson, cmbLesson->currentIndex())));
    ClearContent();
    DisableButtons();
    lblReadTimes->setText(QStringLiteral("0"));
    for (lvButtons_H *b : {cmdStart, cmdSound, cmdConverse, cmdChoose})
        b->setEnabled(true);
    lblReview->setText(StudyTexts::kLessonReady);
    rtbChinese->setPlainText(StudyTexts::kLessonReady);
    lblPosition->setText(QStringLiteral("0/0"));
}

void frmTarvessa::Review()
{
    // Expects StartReview to have put one item in each review box; their ids name the audio file.
    // The ordinary boxes are only hidden, so they keep the learner's selection for LeaveReview.
    cmbReviewBook->setCurrentIndex(0);
    cmbReviewLesson->setCurrentIndex(0);
    cmbBook->hide();
    cmbLesson->hide();
    CloseLesson();
    setLessonFile(CourseNavigation::LessonAudioFile(itemData(cmbReviewBook, 0), itemData(cmbReviewLesson, 0)));
    ClearContent();
    DisableButtons();
    cmdStop->setEnabled(true);
    for (lvButtons_H *b : {cmdStart, cmdSound, cmdConverse, cmdChoose})
        b->setEnabled(true);
    lblReview->clear();
}

void frmTarvessa::LeaveReview()
{
    // The empty date tells Form_Activate that no review is waiting any more.
    txtReviewDate->clear();
    txtReviewNum->clear();
    cmbBook->show();
    cmbLesson->show();
    cmdStop->setEnabled(false);
    // The lesson chosen before the review is still selected in the hidden list, so it is prepared
    // afresh. With none selected, everything is emptied and the lesson buttons stay disabled.
    if (cmbLesson->currentIndex() >= 0) {
        cmbLesson_Click();
    } else {
        CloseLesson();
        setLessonFile(QString());
        DisableButtons();
        ClearContent();
    }
}

// ---------------------------------------------------------------------------------------------
// Options, greeting and study clock

void frmTarvessa::ReadOption()
{
    // With nothing read, the defaults set by buildControls and Form_Load remain. Each stored value
    // is applied only if it is there.
    const auto stored = LearnerOptionStore::Read(gCourseDb, gUserName);
    if (!stored)
        return;
    if (stored->bookId) {
        int match = -1;
        // The search runs to the end of the list, so if an id occurred twice the last item would
        // win. A book that is no longer listed leaves the selection empty.
        for (int i = 0; i < cmbBook->count(); ++i)
            if (itemData(cmbBook, i) == *stored->bookId)
                match = i;
        if (match >= 0) {
            cmbBook->setCurrentIndex(match);
            cmbBook_Click();
        }
    }
    // After the book, because cmbBook_Click refills the lesson list and selects its first lesson;
    // only then can the stored lesson be found. If it is gone, the book's first lesson stays
    // chosen.
    if (stored->lessonId) {
        int match = -1;
        for (int i = 0; i < cmbLesson->count(); ++i)
            if (itemData(cmbLesson, i) == *stored->lessonId)
                match = i;
        if (match >= 0) {
            cmbLesson->setCurrentIndex(match);
            cmbLesson_Click();
        }
    }
    // The default is chosen first because setCurrentText leaves the selection alone when the list
    // has no such item: a stored count the list does not offer ends up as 3.
    cmbReadTimes->setCurrentText(QStringLiteral("3"));
    if (stored->readTimes)
        cmbReadTimes->setCurrentText(QString::number(*stored->readTimes));
    // No count stored is no run finished, as the save counts it.
    mlngLogOnNum = stored->logOnNum.value_or(0);
    // Written after the lesson has been restored, since cmbLesson_Click puts its own message in
    // this label.
    lblReview->setText(StudyTexts::Greeting(gUserName, mlngLogOnNum));
    if (stored->chineseChk)
        ThreeStateBox::setValue(chkChinese, *stored->chineseChk);
    if (stored->englishChk)
        ThreeStateBox::setValue(chkEnglish, *stored->englishChk);
    if (stored->errRead)
        ThreeStateBox::setValue(chkErrRead, *stored->errRead);
    if (stored->type)
        ThreeStateBox::setValue(chkType, *stored->type);
}

bool frmTarvessa::SaveOption()
{
    // An empty box leaves its field unset, so "nothing chosen" reaches the store as a missing
    // value and not as id 0.
    LearnerOptions options;
    if (!cmbBook->currentText().isEmpty())
        options.bookId = itemData(cmbBook, cmbBook->currentIndex());
    if (!cmbLesson->currentText().isEmpty())
        options.lessonId = itemData(cmbLesson, cmbLesson->currentIndex());
    options.chineseChk = ThreeStateBox::value(chkChinese);
    options.englishChk = ThreeStateBox::value(chkEnglish);
    // The count is passed on only if the text is a whole number; otherwise the field stays unset.
    bool ok = false;
    const int readTimes = cmbReadTimes->currentText().toInt(&ok);
    if (ok)
        options.readTimes = readTimes;
    options.errRead = ThreeStateBox::value(chkErrRead);
    options.type = ThreeStateBox::value(chkType);
    // Only Refused counts as a failure. On false, Form_Unload adds the run record to the list of
    // things it reports as not saved.
    return LearnerOptionStore::Save(gCourseDb, gUserName, options) != LearnerOptionStore::SaveResult::Refused;
}

void frmTarvessa::tmrStudyTime_Timer()
{
    const QDateTime now = Clock::current().now();
    // The first call, made from Form_Load, keeps the plain caption and the starting time. Each
    // later minute builds the caption from that head, because building on the caption on show
    // would add the clock text again and again.
    if (!m_clockStarted) {
        m_clockStarted = true;
        m_clockHead = lblCaption->text();
        m_clockStart = now;
    }
    lblCaption->setText(StudyTexts::StudyClockCaption(m_clockHead, gUserName, gReviewMode != 0, m_clockStart, now));
}
