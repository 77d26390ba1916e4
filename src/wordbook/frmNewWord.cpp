/*
 * Runs the spelling practice of the word book: a chosen book fills the lessons, a chosen lesson
 * loads its sentences and words, and a chosen word shows its sentence and meaning with the word
 * masked. These steps are chained by the change signals of the lists, so setting an index in code
 * sets off the rest. CheckSpelling compares the typed word, has the counters written and moves on
 * to a new word. Sentences and words are read aloud in two separate series, whose counts stand in
 * hidden labels and whose repeats come from timers.
 */
#include "wordbook/frmNewWord.h"

#include "frame/clsMusic.h"
#include "frame/frmDialog.h"
#include "frame/frmMenu.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlGlyphs.h"
#include "frame/mdlMain.h"
#include "frame/mdlMegBox.h"
#include "platform/Controls.h"
#include "platform/EffectPlayer.h"
#include "platform/Twips.h"
#include "platform/lvButtons_H.h"
#include "study/frmTarvessa.h"
#include "wordbook/WordRecording.h"
#include "wordbook/frmWord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

const QString frmNewWord::kCaption = QStringLiteral("Orbelin学习机·Tarvessa英语 - 我的单词本");
const QString frmNewWord::kNoNextWord = QStringLiteral("后面已经没有生词了。");
const QString frmNewWord::kNoPreWord = QStringLiteral("前面已经没有生词了。");
const QString frmNewWord::kNoInput = QStringLiteral("您没有输入单词。请拼写单词。");
const QString frmNewWord::kWrong = QStringLiteral("拼错了！请注意单词中字母的大小写。");
const QString frmNewWord::kRight = QStringLiteral("恭喜你，答对了！");
const QString frmNewWord::kLessonDone
    = QStringLiteral("你已经完成了本课所有单词的学习，本课中已经没有生词了。");
// "%N" is no place marker that QString::arg knows, so CountNewWords fills it with replace.
const QString frmNewWord::kNewWordCount = QStringLiteral("本课现有%N个生词");

namespace {
// Besides naming the form, this is the prefix of its option names: the typing sound is stored
// under "frmNewWordchkType".
const QString kForm = QStringLiteral("frmNewWord");
const QString kListTip = QStringLiteral("当单词前面出现空格时，表示这个单词已经通过学习变成了熟词。");
// The "%n" stands for a line break, which Form_Load puts in; until then the label holds the raw
// text.
const QString kKeyWordText = QStringLiteral("↓拼写单词↓%n按回车键检查是否正确");
const QString kKeyWordTip = QStringLiteral("拼写出单词后按空格键或回车键确认");
const QString kErrReadTip = QStringLiteral("当输入的句子有错误的时候自动重读英语原文");
const QString kReadWordTip = QStringLiteral("热键：F8，重读这个词");
const QString kRepeatTip = QStringLiteral("热键：F9，重读这一句");
const QString kDisplayWordTip = QStringLiteral("F1为本功能的热键");
const QString kReadingSentence = QStringLiteral("正在朗读英语原文，正在朗读第%1遍。");
const QString kReadingWord = QStringLiteral("正在朗读英语单词，正在朗读第%1遍。");
// What is told as not saved when the word book refuses writing: the practice counts of the word, its new
// state.
const QString kPracticeRecord = QStringLiteral("单词“%1”的练习记录");
const QString kNewStateRecord = QStringLiteral("单词“%1”的生词状态");
// Count put into a reading label to end its series. It must stay above the largest choice of the
// repeat lists, which is 100: the next count is then 10001, and no choice reaches it.
constexpr int kStopped = 10000;
// Role under which a list entry keeps its state: 0 for a new word, 1 for a mastered one. The
// searches for the next new word look at this value, not at the row, so whoever changes a row's
// state must change it too.
constexpr int kItemData = Qt::UserRole;

// Both ends are included: numbers(1, 20) gives twenty entries.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

// Chooses the entry with that text, as the learner's choice would.
void chooseText(QComboBox *combo, const QString &text)
{
    // A stored text that is not in the list leaves the choice as it was. Choosing the entry that
    // is already current sends no change signal.
    const int i = combo->findText(text);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

void setChecked(QCheckBox *box, const QString &value)
{
    // A number other than 0 checks the box; text that is no number reads as 0 and clears it.
    box->setChecked(value.toInt() != 0);
}

QString checkValue(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// The main window's lesson finished last; a stand-in main window gives it as properties.
std::pair<int, int> finishedLesson()
{
    // The result is the book number first and the lesson number second; both are 0 when no main
    // window is loaded.
    QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
    if (auto *study = qobject_cast<frmTarvessa *>(main))
        return { study->FinishedBookID, study->FinishedLessonID };
    if (main)
        return { main->property("FinishedBookID").toInt(), main->property("FinishedLessonID").toInt() };
    return { 0, 0 };
}
}

frmNewWord::frmNewWord(QWidget *parent)
    : ChildWindowFrame(kForm, Features { true, false, false, false }, parent)
{
    resize(Twips::toPixels(11400), Twips::toPixels(8400));
    // The timers are members that also get the form as parent. Being members, they are destroyed
    // before the base class deletes its children, and each leaves the child list as it goes, so
    // none is deleted twice.
    for (Timer *t : { &tmrTimer, &tmrReadyRead, &tmrRead, &tmrReadWord })
        t->setParent(this);
    tmrTimer.setInterval(100);
    tmrReadyRead.setInterval(300);
    tmrRead.setInterval(500);
    tmrReadWord.setInterval(2000);
    connect(&tmrTimer, &Timer::timeout, this, &frmNewWord::tmrTimer_Timer);
    // tmrReadyRead and tmrRead form a chain of single shots, each switching itself off as it
    // fires. A sentence therefore starts 300 + 500 = 800 ms after tmrReadyRead was enabled, and
    // cmdStop_Click can break the chain in either half.
    connect(&tmrReadyRead, &Timer::timeout, this, [this] {
        tmrReadyRead.setEnabled(false);
        tmrRead.setEnabled(true);
    });
    connect(&tmrRead, &Timer::timeout, this, [this] {
        tmrRead.setEnabled(false);
        cmdRepeat_Click();
    });
    // Fires once for the pause between two readings of a word. It calls ReadWord and not
    // cmdReadWord_Click, which would set the count back to 1 and make the series endless.
    connect(&tmrReadWord, &Timer::timeout, this, [this] {
        tmrReadWord.setEnabled(false);
        ReadWord();
    });
    mciPlay = new EffectPlayer(this);
    mciPlay->setObjectName(QStringLiteral("mciPlay"));
    connect(mciPlay, &EffectPlayer::finished, this, &frmNewWord::mciPlay_Done);
    buildControls();
}

frmNewWord::~frmNewWord()
{
    // Form_Unload does the same; here it covers a form that is destroyed without having been
    // unloaded. The player is a child of the form and still exists at this point.
    mciPlay->stop();
    QFile::remove(WordRecording::WordBookTempFile());
}

// Creates the controls and connects them, but loads no data: the lists are filled in Form_Load.
// Sizes inside the spelling strip are fixed here, while the lists, the panes and the strip's
// position are set by Form_Resize and picInput_Resize.
void frmNewWord::buildControls()
{
    QWidget *c = client();
    const auto label = [this](QWidget *parent, const char *name, const QString &text) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        OfferColourMenu(l);
        return l;
    };
    const auto check = [](QWidget *parent, const char *name) {
        auto *b = new QCheckBox(parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    const auto button = [](QWidget *parent, const char *name, const QString &caption, const QString &tip) {
        auto *b = new lvButtons_H(caption, parent);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        return b;
    };
    const auto combo = [](QWidget *parent, const char *name) {
        auto *b = new QComboBox(parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };

    lblNewWN = label(picState, "lblNewWN", QStringLiteral("生词数量"));
    Controls::setForeColour(lblNewWN, Controls::fromQColor(QColor(Qt::white)));
    lblNewWN->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lblNewWN, 0, 45, 2400, 210);

    // The lists.
    cmbBook = combo(c, "cmbBook");
    cmbLesson = combo(c, "cmbLesson");
    lstWord = new QListWidget(c);
    lstWord->setObjectName(QStringLiteral("lstWord"));
    lstWord->setToolTip(kListTip);
    OfferColourMenu(lstWord);
    cmdPreWord = button(c, "cmdPreWord", QStringLiteral("上一个生词"), QString());
    cmdNextWord = button(c, "cmdNextWord", QStringLiteral("下一个生词"), QString());
    // The three list handlers ignore an index of -1. That lets the loading code clear a choice
    // without starting the chain, and a later choice of entry 0 then counts as a change and is
    // signalled.
    connect(cmbBook, &QComboBox::currentIndexChanged, this, [this] {
        if (cmbBook->currentIndex() >= 0)
            cmbBook_Click();
    });
    connect(cmbLesson, &QComboBox::currentIndexChanged, this, [this] {
        if (cmbLesson->currentIndex() >= 0)
            cmbLesson_Click();
    });
    connect(lstWord, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstWord_Click();
    });
    connect(cmdPreWord, &lvButtons_H::Click, this, &frmNewWord::cmdPreWord_Click);
    connect(cmdNextWord, &lvButtons_H::Click, this, &frmNewWord::cmdNextWord_Click);

    // The work area: the three panes above, the spelling strip below.
    picInput = new QWidget(c);
    picInput->setObjectName(QStringLiteral("picInput"));
    picDisplay = new QWidget(picInput);
    picDisplay->setObjectName(QStringLiteral("picDisplay"));
    const auto pane = [this](const char *name) {
        auto *t = new QTextEdit(picDisplay);
        t->setObjectName(QLatin1String(name));
        t->setReadOnly(true);
        return t;
    };
    rtbChinese = pane("rtbChinese");
    rtbEnglish = pane("rtbEnglish");
    rtbMean = pane("rtbMean");
    OfferColourMenu(rtbChinese);
    OfferColourMenu(rtbEnglish);
    OfferColourMenu(rtbMean);
    // Only the English and meaning panes look up what is selected in them; the Chinese one does
    // not.
    for (QTextEdit *t : { rtbEnglish, rtbMean })
        connect(t, &QTextEdit::selectionChanged, this, [this, t] { rtb_SelChange(t); });
    chkChinese = check(picDisplay, "chkChinese");
    chkEnglish = check(picDisplay, "chkEnglish");
    chkOther = check(picDisplay, "chkOther");
    lblChinese = label(picDisplay, "lblChinese", QStringLiteral("中文"));
    lblEnglish = label(picDisplay, "lblEnglish", QStringLiteral("英文"));
    lblOther = label(picDisplay, "lblOther", QStringLiteral("其他"));
    const auto frame = [this](const char *name) {
        auto *f = new QFrame(picDisplay);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::Box);
        f->setStyleSheet(QStringLiteral("color: #7f9db9;"));
        // The frames are created after the panes and lie on top of them. Without this attribute
        // they would catch the mouse, and no text in a pane could be selected.
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        return f;
    };
    shpChinese = frame("shpChinese");
    shpEnglish = frame("shpEnglish");
    shpMean = frame("shpMean");
    // The indexes are 1 and 2, as tmrTimer_Timer uses them: picture 1 stays on during a reading
    // and picture 2 blinks over it.
    for (int i = 1; i <= 2; ++i) {
        imgSound[i] = new QLabel(picDisplay);
        imgSound[i]->setObjectName(QStringLiteral("imgSound(%1)").arg(i));
        imgSound[i]->setPixmap(mdlGlyphs::Speaker(mdlGlyphs::SpeakerColour, i == 2 ? 2 : 0));
        imgSound[i]->resize(20, 20);
    }
    showSpeaker(false);
    connect(chkChinese, &QCheckBox::toggled, this, [this](bool on) { rtbChinese->setVisible(on); });
    connect(chkEnglish, &QCheckBox::toggled, this, [this](bool on) { rtbEnglish->setVisible(on); });
    connect(chkOther, &QCheckBox::toggled, this, [this](bool on) { rtbMean->setVisible(on); });

    picInput1 = new QWidget(picInput);
    picInput1->setObjectName(QStringLiteral("picInput1"));
    QWidget *s = picInput1;
    // The strip keeps this size. picInput_Resize only moves it, so the positions below can be
    // plain numbers within 544 × 168.
    s->resize(544, 168);
    lblKeyWord = label(s, "lblKeyWord", kKeyWordText);
    lblKeyWord->setAlignment(Qt::AlignCenter);
    lblKeyWord->setGeometry(0, 2, 130, 40);
    rtbKeyWord = new QLineEdit(s);
    rtbKeyWord->setObjectName(QStringLiteral("rtbKeyWord"));
    rtbKeyWord->setToolTip(kKeyWordTip);
    rtbKeyWord->setFont(QFont(QStringLiteral("DejaVu Sans"), 15));
    rtbKeyWord->setGeometry(136, 4, 240, 34);
    // Sends the key presses of the box through eventFilter first, which takes the space and Enter
    // keys for checking.
    rtbKeyWord->installEventFilter(this);
    OfferColourMenu(rtbKeyWord);
    lblPhonetic = new QLabel(s);
    lblPhonetic->setObjectName(QStringLiteral("lblPhonetic"));
    lblPhonetic->setFont(QFont({ QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans") }, 13));
    Controls::setForeColour(lblPhonetic, Controls::fromQColor(QColor(0x1f, 0x4e, 0x79)));
    lblPhonetic->setGeometry(384, 4, 160, 34);

    cmdReadWord = button(s, "cmdReadWord", QStringLiteral("朗读单词"), kReadWordTip);
    cmdStopWord = button(s, "cmdStopWord", QStringLiteral("停止单词朗读"), QString());
    cmdRepeat = button(s, "cmdRepeat", QStringLiteral("重读句子"), kRepeatTip);
    cmdStop = button(s, "cmdStop", QStringLiteral("停止句子朗读"), QString());
    int x = 0;
    // Four buttons of 130 with 8 between them fill the strip exactly: the last begins at 3 × 138 =
    // 414 and ends at 544.
    for (lvButtons_H *b : { cmdReadWord, cmdStopWord, cmdRepeat, cmdStop }) {
        b->setGeometry(x, 46, 130, 26);
        x += 138;
    }
    connect(cmdReadWord, &lvButtons_H::Click, this, &frmNewWord::cmdReadWord_Click);
    connect(cmdStopWord, &lvButtons_H::Click, this, &frmNewWord::cmdStopWord_Click);
    connect(cmdRepeat, &lvButtons_H::Click, this, &frmNewWord::cmdRepeat_Click);
    connect(cmdStop, &lvButtons_H::Click, this, &frmNewWord::cmdStop_Click);

    lblTimes = label(s, "lblTimes", QStringLiteral("已经练习次数："));
    lblTimesN = label(s, "lblTimesN", QStringLiteral("0"));
    lblRight = label(s, "lblRight", QStringLiteral("正确次数："));
    lblRightN = label(s, "lblRightN", QStringLiteral("0"));
    lblErr = label(s, "lblErr", QStringLiteral("错误次数："));
    lblErrN = label(s, "lblErrN", QStringLiteral("0"));
    chkNewBool = check(s, "chkNewBool");
    lblNewBool = label(s, "lblNewBool", QStringLiteral("当前单词是生词"));
    lblTimes->setGeometry(0, 80, 96, 22);
    lblTimesN->setGeometry(96, 80, 44, 22);
    lblRight->setGeometry(142, 80, 70, 22);
    lblRightN->setGeometry(212, 80, 44, 22);
    lblErr->setGeometry(258, 80, 70, 22);
    lblErrN->setGeometry(328, 80, 44, 22);
    chkNewBool->setGeometry(392, 82, 18, 18);
    lblNewBool->setGeometry(412, 80, 132, 22);
    // m_showing is true while code sets the box to show a state. Without the test, showing a word
    // would run the same path as a click by the learner and could write to the word book.
    connect(chkNewBool, &QCheckBox::toggled, this, [this] {
        if (!m_showing)
            chkNewBool_Click();
    });

    chkDisplayWord = check(s, "chkDisplayWord");
    lblDisplayWord = label(s, "lblDisplayWord", QStringLiteral("显示所有单词F1"));
    lblDisplayWord->setToolTip(kDisplayWordTip);
    chkType = check(s, "chkType");
    lblType = label(s, "lblType", QStringLiteral("打字音效"));
    chkErrRead = check(s, "chkErrRead");
    lblErrRead = label(s, "lblErrRead", QStringLiteral("出错重读"));
    lblErrRead->setToolTip(kErrReadTip);
    chkErrRead->setToolTip(kErrReadTip);
    chkAutoReadW = check(s, "chkAutoReadW");
    lblAutoReadW = label(s, "lblAutoReadW", QStringLiteral("自动朗读单词"));
    x = 0;
    // Each step is the width of the text plus 30, so the pairs begin at 0, 160, 280 and 400, and
    // the last text ends at 400 + 20 + 110 = 530, within the strip.
    for (auto [box, text, width] :
        { std::tuple { chkDisplayWord, lblDisplayWord, 130 }, std::tuple { chkType, lblType, 90 },
            std::tuple { chkErrRead, lblErrRead, 90 }, std::tuple { chkAutoReadW, lblAutoReadW, 110 } }) {
        box->setGeometry(x, 110, 18, 18);
        text->setGeometry(x + 20, 108, width, 22);
        x += width + 30;
    }
    // The box alone decides whether the word list is seen; F1 works by toggling this box.
    connect(chkDisplayWord, &QCheckBox::toggled, this, [this](bool on) { lstWord->setVisible(on); });

    lblReadW = label(s, "lblReadW", QStringLiteral("读          遍"));
    lblSpace = label(s, "lblSpace", QStringLiteral("间隔          秒"));
    lblRead = label(s, "lblRead", QStringLiteral("读          遍"));
    cmbReadWTimes = combo(s, "cmbReadWTimes");
    cmbSpace = combo(s, "cmbSpace");
    cmbReadTimes = combo(s, "cmbReadTimes");
    x = 0;
    for (auto [text, list] : { std::pair { lblReadW, cmbReadWTimes }, std::pair { lblSpace, cmbSpace },
             std::pair { lblRead, cmbReadTimes } }) {
        // The label is moved first, because placeInGap puts the list at a place reckoned from the
        // label's position.
        text->move(x, 140);
        placeInGap(text, list);
        x += 170;
    }
    lblReadW->setToolTip(QStringLiteral("单词朗读遍数"));
    lblRead->setToolTip(QStringLiteral("句子朗读遍数"));
    // The entry is in seconds and the timer takes milliseconds: "2" gives 2000. Filling the list
    // also fires this, since the first entry added becomes the current one.
    connect(cmbSpace, &QComboBox::currentIndexChanged, this,
        [this] { tmrReadWord.setInterval(cmbSpace->currentText().toInt() * 1000); });

    // Hidden boxes of the readings.
    txtStart = new QLineEdit(c);
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtEnd = new QLineEdit(c);
    txtEnd->setObjectName(QStringLiteral("txtEnd"));
    lblReadCTimes = new QLabel(QStringLiteral("1"), c);
    lblReadCTimes->setObjectName(QStringLiteral("lblReadCTimes"));
    lblReadTimes = new QLabel(QStringLiteral("1"), c);
    lblReadTimes->setObjectName(QStringLiteral("lblReadTimes"));
    for (QWidget *w : std::initializer_list<QWidget *> { txtStart, txtEnd, lblReadCTimes, lblReadTimes })
        w->hide();
}

// Can be run again at any time: it begins by taking out the letter spacing of an earlier run, so
// the spacing does not add up over repeated resizing. The label text must contain blanks.
void frmNewWord::placeInGap(QLabel *label, QComboBox *list)
{
    // The list stands on the blanks of its label ("读          遍"), which are widened to hold it.
    const QString text = label->text();
    const int first = text.indexOf(u' ');
    const int blanks = text.lastIndexOf(u' ') - first + 1;
    const int listWidth = 56;
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetrics plain(font);
    // The list needs 56 pixels and 8 of margin. With ten blanks of 4 pixels, 64 - 40 = 24 are
    // lacking; spread over eleven characters, plus the half pixel added, each gets about 2.7, and
    // the gap grows to about 67. Where the blanks are wide enough already, the spacing stays 0.
    const int spare = listWidth + 8 - plain.horizontalAdvance(QString(blanks, u' '));
    if (blanks > 0 && spare > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, double(spare) / (blanks + 1) + 0.5);
    label->setFont(font);
    const QFontMetrics fm(font);
    label->resize(fm.horizontalAdvance(text) + 4, 24);
    // Measured with the widened font, as the characters before the gap have grown too.
    const int gapStart = fm.horizontalAdvance(text.left(first));
    list->setGeometry(label->x() + gapStart + 4, label->y() - 1, listWidth, 24);
    list->raise();
}

frmWord *frmNewWord::dictionary() const
{
    return m_dictionary;
}

int frmNewWord::number(const QLabel *label) const
{
    return label->text().toInt();
}

// ---------------------------------------------------------------------------------------------
// Load and unload

void frmNewWord::Form_Load()
{
    SaveDraggable();
    ApplySkinStep();
    InstallDragStep();
    TileSkinStep(1);
    SaveHandleStep();
    // The text is built anew from the constant, so the line break does not depend on what the
    // label held.
    lblKeyWord->setText(QString(kKeyWordText).replace(QStringLiteral("%n"), QStringLiteral("\n")));
    lblCaption->setText(kCaption);

    // The dictionary looks words up for the word book, hidden and quiet.
    if (mdlForms::isRegistered(QStringLiteral("frmWord"))) {
        // The dictionary may be missing: an unregistered form or one of another type leaves
        // m_dictionary null. The practice then goes on with empty meaning and phonetic fields,
        // which is why its users test the pointer.
        m_dictionary = qobject_cast<frmWord *>(mdlForms::form(QStringLiteral("frmWord")));
        if (m_dictionary) {
            // Docked first, so that the main window gets it back as it had it.
            m_dictionary->DockInto(this);
            m_dictionary->hide();
            m_dictionary->InWordBook = true;
        }
    }

    for (const WordBook::Choice &book : WordBook::Books(gNewWordDb, gUserName)) {
        // The first entry added to an empty list becomes current by itself. Blocked, it does not
        // load lessons before the rows, the repeat lists and the options are there.
        const QSignalBlocker block(cmbBook);
        cmbBook->addItem(book.text, book.data);
    }
    // Leaves nothing chosen, so that setting index 0 further down is a real change and starts the
    // chain.
    cmbBook->setCurrentIndex(-1);
    // All rows of the learner are read at once, and cmbLesson_Click picks from them. They must be
    // in place before a book is chosen, or the word list would come out empty.
    morsOurWord = WordBook::Rows(gNewWordDb, gUserName);

    cmbReadWTimes->addItems(numbers(1, 20) + QStringList { "30", "40", "50", "60", "70", "80", "90", "100" });
    cmbReadTimes->addItems(numbers(1, 20) + QStringList { "30", "40", "50", "60", "70", "80", "90", "100" });
    cmbSpace->addItems(numbers(1, 20) + QStringList { "30", "40", "50", "60" });
    // A starting choice that ReadOptions replaces with the stored one, or with its own default
    // "6".
    chooseText(cmbReadWTimes, QStringLiteral("5"));

    ApplyLookStep();
    ReadOptions();
    ShowFrame();

    // The book finished last, else the first.
    const int finishedBook = finishedLesson().first;
    for (int i = 0; i < cmbBook->count(); ++i)
        if (cmbBook->itemData(i).toInt() == finishedBook)
            cmbBook->setCurrentIndex(i);
    if (cmbBook->currentIndex() < 0 && cmbBook->count() > 0)
        cmbBook->setCurrentIndex(0);

    if (rtbKeyWord->isVisible() && rtbKeyWord->isEnabled())
        rtbKeyWord->setFocus();
}

void frmNewWord::ReadOptions()
{
    const auto item = [](const char *control, const char *defaultValue) {
        return mdlDataBase::ReadOptionItem(kForm + QLatin1String(control), QLatin1String(defaultValue));
    };
    setChecked(chkChinese, item("chkChinese", "1"));
    setChecked(chkEnglish, item("chkEnglish", "1"));
    setChecked(chkOther, item("chkOther", "1"));
    setChecked(chkType, item("chkType", "1"));
    setChecked(chkErrRead, item("chkErrRead", "1"));
    setChecked(chkAutoReadW, item("chkAutoReadW", "1"));
    chooseText(cmbReadWTimes, item("cmbReadWTimes", "6"));
    chooseText(cmbSpace, item("cmbSpace", "2"));
    chooseText(cmbReadTimes, item("cmbReadTimes", "3"));
    // The boxes start unchecked, so a stored "0" changes nothing and sends no toggled signal. The
    // panes are therefore set directly; otherwise such a pane would stay visible beside an empty
    // box.
    rtbChinese->setVisible(chkChinese->isChecked());
    rtbEnglish->setVisible(chkEnglish->isChecked());
    rtbMean->setVisible(chkOther->isChecked());
}

// chkDisplayWord is not among the stored options, because cmbLesson_Click sets it anew for the
// lesson chosen.
void frmNewWord::WriteOptions()
{
    const auto write = [](const char *control, const QString &value) {
        mdlDataBase::WriteOptionItem(kForm + QLatin1String(control), value);
    };
    write("chkChinese", checkValue(chkChinese));
    write("chkEnglish", checkValue(chkEnglish));
    write("chkOther", checkValue(chkOther));
    write("cmbReadWTimes", cmbReadWTimes->currentText());
    write("cmbSpace", cmbSpace->currentText());
    write("chkAutoReadW", checkValue(chkAutoReadW));
    write("cmbReadTimes", cmbReadTimes->currentText());
    write("chkType", checkValue(chkType));
    write("chkErrRead", checkValue(chkErrRead));
}

// The order matters: first the timers and players stop, so that no reading starts on data being
// cleared, then the rows go, then the dictionary is handed back. The options are read from the
// controls, which must still exist at that point.
void frmNewWord::Form_Unload()
{
    // The readings stop and the deciphered copy of the word goes.
    for (Timer *t : { &tmrTimer, &tmrReadyRead, &tmrRead, &tmrReadWord })
        t->setEnabled(false);
    mciPlay->stop();
    QFile::remove(WordRecording::WordBookTempFile());
    // Both lists go together, since m_listRows holds indexes into morsOurWord; with m_listRows
    // empty, rowAt gives null for any index.
    morsOurWord.clear();
    m_listRows.clear();
    if (mclsPlayer)
        mclsPlayer->setFileName(QString());
    morsContent.clear();
    m_contentOpen = false;
    RestoreDraggable();
    if (m_dictionary) {
        // Undone before HandBack, so that the dictionary leaves this window without the mark that
        // Form_Load gave it.
        m_dictionary->InWordBook = false;
        m_dictionary->HandBack();
    }
    WriteOptions();
    SaveLookStep();
    HandBack();
}

// ---------------------------------------------------------------------------------------------
// Lists

void frmNewWord::cmbBook_Click()
{
    const int book = cmbBook->currentData().toInt();
    {
        // Blocked while filling for the same reason as the book list: the lesson must be loaded
        // once, by the choice made below, and not by the first entry added.
        const QSignalBlocker block(cmbLesson);
        cmbLesson->clear();
        for (const WordBook::Choice &lesson : WordBook::Lessons(gNewWordDb, gContentDb, gUserName, book))
            cmbLesson->addItem(lesson.text, lesson.data);
        cmbLesson->setCurrentIndex(-1);
    }
    // Takes the lesson whose number equals the one finished last, else the first lesson of the
    // list.
    const int finished = finishedLesson().second;
    for (int i = 0; i < cmbLesson->count(); ++i)
        if (cmbLesson->itemData(i).toInt() == finished)
            cmbLesson->setCurrentIndex(i);
    if (cmbLesson->currentIndex() < 0 && cmbLesson->count() > 0)
        cmbLesson->setCurrentIndex(0);
    // With no lessons cmbLesson_Click never runs, so the words of the book shown before have to be
    // cleared here.
    if (cmbLesson->count() == 0) {
        // Nothing of this book is left in the course: no lesson, no words.
        const QSignalBlocker block(lstWord);
        lstWord->clear();
        m_listRows.clear();
    }
}

void frmNewWord::cmbLesson_Click()
{
    const int book = cmbBook->currentData().toInt();
    const int lesson = cmbLesson->currentData().toInt();
    // Stops the sentence being read and any reading still waiting on a timer before the player is
    // given another file.
    cmdStop_Click();
    if (!mclsPlayer)
        mclsPlayer = std::make_unique<clsMusic>();
    mclsPlayer->setFileName(QString());
    mclsPlayer->setFileName(LessonAudioPath(book, lesson));

    // The sentences are kept as stored; lstWord_Click decodes only the fields of the one it shows.
    morsContent.clear();
    Recordset rs;
    m_contentOpen = rs.open(gContentDb,
        QStringLiteral("SELECT ContentID, StartNum, EndNum, ContentEn, ContentCn FROM Content "
                       "WHERE BookID = ? AND LessonID = ?"),
        { book, lesson });
    for (; m_contentOpen && !rs.eof(); rs.moveNext())
        morsContent.append({ rs.integer(QStringLiteral("ContentID")), rs.text(QStringLiteral("StartNum")),
            rs.text(QStringLiteral("EndNum")), rs.text(QStringLiteral("ContentEn")),
            rs.text(QStringLiteral("ContentCn")) });

    {
        const QSignalBlocker block(lstWord);
        lstWord->clear();
        m_listRows.clear();
        for (int i = 0; i < morsOurWord.size(); ++i) {
            const WordBook::Row &row = morsOurWord[i];
            if (row.book != book || row.lesson != lesson)
                continue;
            auto *item = new QListWidgetItem(WordBook::ListText(row), lstWord);
            item->setData(kItemData, row.isNew ? 0 : 1);
            // Keeps the place of the row in morsOurWord, in step with the entries: entry k of the
            // list belongs to morsOurWord[m_listRows[k]]. If the lesson's rows are at 7, 9 and 12,
            // entry 1 leads to row 9.
            m_listRows.append(i);
        }
        // Still under the blocker, so nothing is displayed yet; from -1, the choice of any entry
        // below is a change.
        lstWord->setCurrentRow(-1);
    }
    // The list would show the spelling, so it is hidden while the lesson has new words and shown
    // once none is left.
    chkDisplayWord->setChecked(CountNewWords() == 0);
    // Needed beside the line before, because the box sends no signal when its state does not
    // change.
    lstWord->setVisible(chkDisplayWord->isChecked());

    // Opens the first word that is still new; if all are mastered, the first word of the list.
    for (int i = 0; i < lstWord->count(); ++i) {
        if (lstWord->item(i)->data(kItemData).toInt() == 0) {
            selectWord(i);
            return;
        }
    }
    if (lstWord->count() > 0)
        selectWord(0);
}

// Shows an entry even when it is already the current one. setCurrentRow sends no signal for the
// row it is on, so the handler is called directly then.
void frmNewWord::selectWord(int index)
{
    if (lstWord->currentRow() == index)
        lstWord_Click();
    else
        lstWord->setCurrentRow(index);
}

void frmNewWord::cmdNextWord_Click()
{
    // Without a selection currentRow is -1 and the search begins at entry 0. It does not go round
    // to the top; CheckSpelling does that in its own search.
    for (int i = lstWord->currentRow() + 1; i < lstWord->count(); ++i) {
        if (lstWord->item(i)->data(kItemData).toInt() == 0) {
            selectWord(i);
            return;
        }
    }
    frmDialog::form()->showTip(cmdNextWord, kNoNextWord);
}

void frmNewWord::cmdPreWord_Click()
{
    const int current = lstWord->currentRow();
    if (current < 0)
        return;
    for (int i = current - 1; i >= 0; --i) {
        if (lstWord->item(i)->data(kItemData).toInt() == 0) {
            selectWord(i);
            return;
        }
    }
    frmDialog::form()->showTip(cmdPreWord, kNoPreWord);
}

// ---------------------------------------------------------------------------------------------
// The selected word

WordBook::Row *frmNewWord::rowAt(int index)
{
    if (index < 0 || index >= m_listRows.size())
        return nullptr;
    return &morsOurWord[m_listRows[index]];
}

const WordBook::Row *frmNewWord::selectedRow() const
{
    const int index = lstWord->currentRow();
    if (index < 0 || index >= m_listRows.size())
        return nullptr;
    return &morsOurWord[m_listRows[index]];
}

QString frmNewWord::selectedWord() const
{
    const QListWidgetItem *item = lstWord->currentItem();
    // Trimming takes off the blank that marks a mastered word: " cat" and "cat" both give "cat".
    // Without a selection the result is empty.
    return item ? item->text().trimmed() : QString();
}

// Shows the selected word: its sentence, counters and meaning with the word hidden, then the
// readings. Earlier readings are stopped before the new one begins. A mastered word is shown
// without being read aloud.
void frmNewWord::lstWord_Click()
{
    const QString w = selectedWord();
    const WordBook::Row *row = rowAt(lstWord->currentRow());
    if (!row)
        return;
    const bool isNew = lstWord->currentItem()->data(kItemData).toInt() == 0;
    // The box was disabled if the lesson had been completed; choosing a word makes practice
    // possible again.
    rtbKeyWord->setEnabled(true);

    // The row's number is matched with ContentID, and the first sentence that fits is taken.
    for (const Sentence &sentence : morsContent) {
        if (sentence.contentId != row->number)
            continue;
        rtbChinese->setPlainText(mdlEncrypt::DecodeField(sentence.contentCn));
        // Decoded before masking, as the word can only be found in the plain text. For "cat", "The
        // cat sat." is shown as "The *** sat."
        rtbEnglish->setPlainText(WordBook::Mask(mdlEncrypt::DecodeField(sentence.contentEn), w));
        // Keeps this setChecked from being taken for a click by the learner.
        m_showing = true;
        chkNewBool->setChecked(isNew);
        m_showing = false;
        lblTimesN->setText(QString::number(row->times));
        lblRightN->setText(QString::number(row->rightTimes));
        lblErrN->setText(QString::number(row->errTimes));
        // Turned into a number and back, so that the box holds plain digits for ReadContent; a
        // field that is no number becomes 0.
        txtStart->setText(QString::number(mdlEncrypt::DecodeField(sentence.startNum).toDouble()));
        txtEnd->setText(QString::number(mdlEncrypt::DecodeField(sentence.endNum).toDouble()));
        break;
    }

    if (m_dictionary) {
        // The entry of the word practised would give the spelling away.
        m_dictionary->hide();
        m_dictionary->LookUp(w);
    }
    // The button's state also decides below, and in CheckSpelling, whether the word or the
    // sentence is read.
    cmdReadWord->setEnabled(WordRecording::Exists(w));
    // Must come after LookUp, because the dictionary's labels are the only place its result is
    // taken from.
    rtbMean->setPlainText(m_dictionary ? WordBook::MaskMeaning(m_dictionary->lblMean->text(), w) : QString());
    lblPhonetic->setText(m_dictionary ? m_dictionary->lblPhonetic->text() : QString());

    // Both stops must stand before the new reading: cmdStop_Click disables tmrReadyRead and
    // cmdStopWord_Click stops the player, so placed later they would end what was just started.
    cmdStop_Click();
    cmdStopWord_Click();
    if (isNew) {
        if (cmdReadWord->isEnabled()) {
            if (chkAutoReadW->isChecked())
                cmdReadWord_Click();
        } else {
            // Without a recording the sentence is read instead, after the delay of the two timers.
            // This does not depend on chkAutoReadW, which governs the word reading.
            tmrReadyRead.setEnabled(true);
        }
    }
    if (rtbKeyWord->isEnabled() && isVisible())
        rtbKeyWord->setFocus();
}

void frmNewWord::rtb_SelChange(QTextEdit *pane)
{
    // Clearing a selection or setting new text can also bring the signal; the selection is then
    // empty and nothing is looked up.
    const QString word = pane->textCursor().selectedText().trimmed();
    if (word.isEmpty() || !m_dictionary)
        return;
    m_dictionary->LookUp(word);
    // Placed in the lower right corner above the status bar, but only when it was hidden; a
    // dictionary already open stays where it is.
    if (m_dictionary->isHidden()) {
        m_dictionary->move(width() - m_dictionary->width(),
            height() - m_dictionary->height() - (picStatus ? picStatus->height() : 0));
        m_dictionary->show();
        m_dictionary->raise();
    }
}

bool frmNewWord::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == rtbKeyWord && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CheckSpelling();
            // The key ends here, so the space that confirms a word is not added to the text.
            return true;
        }
        // Keys that carry no text, such as Shift or the arrows, make no typing sound. The false
        // below passes the key on, so the box still takes it.
        if (!key->text().isEmpty() && chkType->isChecked())
            mdlFunction::PlayUiSound(QStringLiteral("type"));
        return false;
    }
    return ChildWindowFrame::eventFilter(watched, event);
}

// Checks the typed word against the selected one. A wrong spelling is counted and the word stays;
// a right one is counted and the search for the next new word begins. An empty box or a missing
// selection changes no counter.
void frmNewWord::CheckSpelling()
{
    const QString typed = rtbKeyWord->text();
    if (typed.isEmpty()) {
        mdlFunction::PlayUiSound(QStringLiteral("WordError"));
        frmDialog::form()->showTip(rtbKeyWord, kNoInput);
        return;
    }
    const int current = lstWord->currentRow();
    WordBook::Row *row = rowAt(current);
    if (!row)
        return;
    const QString w = selectedWord();
    // An exact comparison: letter case counts and the typed text is not trimmed.
    if (typed != w) {
        mdlFunction::PlayUiSound(QStringLiteral("WordError"));
        if (chkErrRead->isChecked()) {
            if (cmdReadWord->isEnabled())
                cmdReadWord_Click();
            else
                cmdRepeat_Click();
        }
        // After the reading has started, so that its prompt does not hide why.
        ShowPrompt(kWrong, 0);
        // The next key then replaces the wrong spelling.
        rtbKeyWord->selectAll();
        if (WordBook::CountSpelling(gNewWordDb, *row, false)) {
            lblTimesN->setText(QString::number(row->times));
            lblErrN->setText(QString::number(row->errTimes));
        } else {
            mdlMegBox::TellNotSaved(this, { kPracticeRecord.arg(w) });
        }
        return;
    }

    rtbKeyWord->clear();
    // Kept before CountSpelling, which may change the state in the same row.
    const bool wasNew = row->isNew;
    // A count that was not stored masters nothing and is not praised.
    if (!WordBook::CountSpelling(gNewWordDb, *row, true)) {
        ShowPrompt(mdlMegBox::NotSavedText({ kPracticeRecord.arg(w) }), 0);
        mdlMegBox::TellNotSaved(this, { kPracticeRecord.arg(w) });
        return;
    }
    ShowPrompt(kRight, 0);
    lblRightN->setText(QString::number(row->rightTimes));
    lblTimesN->setText(QString::number(row->times));
    // With 3 right and 1 wrong, 3 > 2 holds and the word is mastered; with 2 right and 1 wrong, 2
    // > 2 does not. An entry already marked as mastered keeps its text, though the sound and the
    // new count come again.
    if (row->rightTimes > 2 * row->errTimes) {
        if (wasNew != row->isNew || lstWord->item(current)->data(kItemData).toInt() == 0) {
            lstWord->item(current)->setText(QStringLiteral(" ") + w);
            lstWord->item(current)->setData(kItemData, 1);
        }
        mdlFunction::PlayUiSound(QStringLiteral("WordOver"));
        CountNewWords();
    } else {
        mdlFunction::PlayUiSound(QStringLiteral("WordRight"));
    }

    // The next word's display and reading write the status line: the praise is shown after them.
    for (int i = current + 1; i < lstWord->count(); ++i) {
        if (lstWord->item(i)->data(kItemData).toInt() == 0) {
            selectWord(i);
            ShowPrompt(kRight, 0);
            return;
        }
    }
    for (int i = 0; i <= current && i < lstWord->count(); ++i) {
        if (lstWord->item(i)->data(kItemData).toInt() == 0) {
            // The current word is reached last, when it is still new and no other is. It stays
            // selected and is read again for another try.
            if (i == current)
                cmdReadWord_Click();
            else
                selectWord(i);
            ShowPrompt(kRight, 0);
            return;
        }
    }
    // The readings stop before the message, so that the message stays on the status line.
    chkNewBool->setChecked(false);
    cmdStop_Click();
    cmdStopWord_Click();
    ShowPrompt(kLessonDone, 0);
    // Stays disabled until lstWord_Click shows a word again.
    rtbKeyWord->setEnabled(false);
    mdlFunction::PlayUiSound(QStringLiteral("Finish1"));
}

// Carries the learner's change of the box to the word book, the list entry and the count. The
// entry is changed only after the writing succeeded, so the list does not run ahead of the
// database.
void frmNewWord::chkNewBool_Click()
{
    const int current = lstWord->currentRow();
    WordBook::Row *row = rowAt(current);
    if (!row)
        return;
    const bool isNew = chkNewBool->isChecked();
    const QString w = selectedWord();
    // Nothing is written when the row already has the wanted state; the entry and count below are
    // refreshed all the same.
    if (row->isNew != isNew && !WordBook::SetNew(gNewWordDb, *row, isNew)) {
        // The box goes back to what the word book holds.
        m_showing = true;
        chkNewBool->setChecked(row->isNew);
        m_showing = false;
        mdlMegBox::TellNotSaved(this, { kNewStateRecord.arg(w) });
        return;
    }
    lstWord->item(current)->setText(isNew ? w : QStringLiteral(" ") + w);
    lstWord->item(current)->setData(kItemData, isNew ? 0 : 1);
    CountNewWords();
}

int frmNewWord::CountNewWords()
{
    // Asks the database and not the list, so it must be called after a change has been written.
    // cmbLesson_Click uses the returned number to decide whether the list is shown.
    const int count = WordBook::CountNewWords(
        gNewWordDb, gUserName, cmbBook->currentData().toInt(), cmbLesson->currentData().toInt());
    lblNewWN->setText(QString(kNewWordCount).replace(QStringLiteral("%N"), QString::number(count)));
    return count;
}

// ---------------------------------------------------------------------------------------------
// Readings

void frmNewWord::ReadContent()
{
    if (!mclsPlayer)
        return;
    mclsPlayer->StopPlaying();
    // The stored positions are in tenths of the player's unit: 125 becomes 12.5.
    mclsPlayer->setStopPosition(txtEnd->text().toDouble() / 10.0);
    mclsPlayer->setPosition(txtStart->text().toDouble() / 10.0);
    // The tick can only arrive once control is back in the event loop, thus after Play below has
    // been called.
    tmrTimer.setEnabled(true);
    mclsPlayer->Play();
    ShowPrompt(kReadingSentence.arg(number(lblReadCTimes)), 0);
}

void frmNewWord::cmdRepeat_Click()
{
    lblReadCTimes->setText(QStringLiteral("1"));
    ReadContent();
}

void frmNewWord::cmdStop_Click()
{
    tmrRead.setEnabled(false);
    tmrReadyRead.setEnabled(false);
    // Should a tick still take this for the end of a reading, the next count would be 10001 and no
    // repeat would follow. cmdRepeat_Click sets the count back to 1.
    lblReadCTimes->setText(QString::number(kStopped));
    if (mclsPlayer)
        mclsPlayer->StopPlaying();
    ShowPrompt(IdlePrompt, 0);
}

// Watches the sentence at each tick: it ends or repeats the series and makes the speaker blink. It
// switches itself off once the player has left state 1.
void frmNewWord::tmrTimer_Timer()
{
    if (!mclsPlayer || mclsPlayer->State() != 1) {
        showSpeaker(false);
        tmrTimer.setEnabled(false);
        return;
    }
    // AtEnd covers a sentence whose end lies beyond the end of the recording, where the position
    // would never get there.
    if (txtEnd->text().toDouble() / 10.0 <= mclsPlayer->Position() || mclsPlayer->AtEnd()) {
        const int next = number(lblReadCTimes) + 1;
        lblReadCTimes->setText(QString::number(next));
        // With 3 chosen, the first reading ends with next = 2 and the second with 3, and both lead
        // to another; the third ends with 4 and closes the series. The sentence is thus read three
        // times.
        if (cmbReadTimes->currentText().toInt() >= next) {
            ReadContent();
        } else {
            lblReadCTimes->setText(QStringLiteral("1"));
            mclsPlayer->StopPlaying();
            ShowPrompt(IdlePrompt, 0);
        }
    }
    // After the last reading the speaker is still shown by this tick; a later one that finds the
    // player stopped hides it.
    imgSound[1]->setVisible(true);
    imgSound[2]->setVisible(!imgSound[2]->isVisible());
}

void frmNewWord::showSpeaker(bool playing)
{
    imgSound[1]->setVisible(playing);
    imgSound[2]->setVisible(playing);
}

void frmNewWord::cmdReadWord_Click()
{
    lblReadTimes->setText(QStringLiteral("1"));
    ReadWord();
}

// Plays the selected word once, deciphering its recording first if the temporary copy is of
// another word or gone. The count is left to the callers, so the repeats of a series reuse the
// copy.
void frmNewWord::ReadWord()
{
    const QString w = selectedWord();
    const QString temp = WordRecording::WordBookTempFile();
    // Stopped before deciphering, because the file being played is the one Decipher replaces.
    mciPlay->stop();
    if (w != m_lastDeciphered || !QFile::exists(temp)) {
        // An empty name after a failure makes the next call try again instead of relying on a copy
        // that is not there.
        m_lastDeciphered = WordRecording::Decipher(w, temp) ? w : QString();
    }
    if (!QFile::exists(temp)) {
        cmdReadWord->setEnabled(false);
        mdlFunction::PlayUiSound(QStringLiteral("WordRight"));
    } else {
        cmdReadWord->setEnabled(true);
        mciPlay->play(temp);
    }
    ShowPrompt(kReadingWord.arg(number(lblReadTimes)), 0);
}

// Counts as the sentence series does: with 6 chosen, six readings are made. Between two of them
// tmrReadWord waits for the time chosen in cmbSpace, and then calls ReadWord.
void frmNewWord::mciPlay_Done()
{
    const int next = number(lblReadTimes) + 1;
    lblReadTimes->setText(QString::number(next));
    if (cmbReadWTimes->currentText().toInt() >= next) {
        tmrReadWord.setEnabled(true);
    } else {
        lblReadTimes->setText(QStringLiteral("1"));
        ShowPrompt(IdlePrompt, 0);
    }
}

void frmNewWord::cmdStopWord_Click()
{
    // If the player was running, mciPlay_Done counts on to 10001, which is above any choice, so it
    // starts no pause and sets the label back to "1". Otherwise the last line of the method does
    // that.
    lblReadTimes->setText(QString::number(kStopped));
    // Asked before stop, since afterwards the player could no longer tell.
    const bool wasPlaying = mciPlay->isPlaying();
    mciPlay->stop();
    tmrReadWord.setEnabled(false);
    ShowPrompt(IdlePrompt, 0);
    // Closing the device ends the series as its end notification would.
    if (wasPlaying)
        mciPlay_Done();
    else
        lblReadTimes->setText(QStringLiteral("1"));
}

// ---------------------------------------------------------------------------------------------
// Keys and layout

bool frmNewWord::Form_KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    if (!Controls::isFunctionKeyCommand(modifiers))
        return false;
    switch (key) {
    case Qt::Key_F1:
        chkDisplayWord->setChecked(!chkDisplayWord->isChecked());
        return true;
    case Qt::Key_F8:
        // F8 and F9 follow the state of their buttons. The key counts as handled even when the
        // button is disabled.
        if (cmdReadWord->isEnabled())
            cmdReadWord_Click();
        return true;
    case Qt::Key_F9:
        if (cmdRepeat->isEnabled())
            cmdRepeat_Click();
        return true;
    default:
        return false;
    }
}

void frmNewWord::CaptionItemsResize()
{
    int right = picState->width();
    // Finds the leftmost window button. With buttons at 700 and 730, a gap of 10 and a label 160
    // wide, the label goes to 700 - 10 - 160 = 530; it never goes left of 0.
    for (QWidget *b : picWindowState)
        right = std::min(right, b->x());
    right -= Twips::toPixels(150);
    lblNewWN->move(std::max(0, right - lblNewWN->width()), lblNewWN->y());
}

void frmNewWord::Form_Resize()
{
    TileSkinStep(1);
    QWidget *c = client();
    const int w = c->width();
    const int h = c->height();
    const int listWidth = 180;
    cmbBook->setGeometry(8, 8, listWidth, 26);
    cmbLesson->setGeometry(8, 40, listWidth, 26);
    // Leaves 72 above for the two choice lists and 72 below for the buttons. At a height of 560
    // the list ends at 488 and the buttons stand at 498 and 528.
    lstWord->setGeometry(8, 72, listWidth, std::max(40, h - 72 - 72));
    cmdPreWord->setGeometry(8, h - 62, listWidth, 26);
    cmdNextWord->setGeometry(8, h - 32, listWidth, 26);
    picInput->setGeometry(listWidth + 16, 0, std::max(0, w - listWidth - 16), h);
    // Called after picInput has its new size, from which the panes and the strip are worked out.
    picInput_Resize();
}

void frmNewWord::picInput_Resize()
{
    const int w = picInput->width();
    const int h = picInput->height();
    const int stripHeight = picInput1->height();
    // The strip is placed first, since the display above takes the height that is left over it. In
    // a window too small for it, the strip stays at 0 and is cut off at the right or bottom.
    picInput1->move(std::max(0, (w - picInput1->width()) / 2), std::max(0, h - stripHeight - 4));
    picDisplay->setGeometry(0, 0, w, std::max(0, picInput1->y() - 4));

    const int left = 64;
    const int gap = Twips::toPixels(50);
    const int paneWidth = std::max(0, w - left - Twips::toPixels(100));
    // The panes get 1, 2 and 3 of six equal units. With a display 390 high and 80 twips taken as 5
    // pixels, a unit is (130 - 5) / 2 = 62, giving panes of 62, 124 and 186; with the top margin
    // and two gaps of 3 they end at 386.
    const int unit = std::max(0, (picDisplay->height() / 3 - Twips::toPixels(80)) / 2);
    int top = 8;
    const struct {
        QTextEdit *pane;
        QCheckBox *box;
        QLabel *label;
        QFrame *shape;
        int units;
    } panes[] = { { rtbChinese, chkChinese, lblChinese, shpChinese, 1 },
        { rtbEnglish, chkEnglish, lblEnglish, shpEnglish, 2 }, { rtbMean, chkOther, lblOther, shpMean, 3 } };
    for (const auto &p : panes) {
        const int paneHeight = unit * p.units;
        p.pane->setGeometry(left, top, paneWidth, paneHeight);
        p.shape->setGeometry(p.pane->geometry());
        const int middle = top + paneHeight / 2;
        p.box->setGeometry(6, middle - 9, 18, 18);
        p.label->setGeometry(26, middle - 11, 36, 22);
        top += paneHeight + gap;
    }
    // The look of the settings file may have given the labels another font.
    placeInGap(lblReadW, cmbReadWTimes);
    placeInGap(lblSpace, cmbSpace);
    placeInGap(lblRead, cmbReadTimes);
    // Both pictures share the upper right corner of the English pane. Picture 2 is raised last, so
    // it covers picture 1 whenever it is shown, which makes the blinking.
    imgSound[1]->move(rtbEnglish->x() + rtbEnglish->width() - 26, rtbEnglish->y() + 2);
    imgSound[2]->move(imgSound[1]->pos());
    imgSound[1]->raise();
    imgSound[2]->raise();
    TileSkinStep(1);
}
