/*
 * Runs a dictation over the sentences of the lesson chosen in the main window: each is read aloud
 * several times while the learner types its words, in any order, into a text with gaps.
 * cmdStart_Click opens the lesson's rows, and after each move through them
 * morsRecContent_MoveComplete refills the window and starts the reading. ReadContent plays one
 * reading, and a timer polls the player to count the readings down and start the next. Typed keys
 * reach the word check through the event filter; once no word is left, the session steps on by
 * itself. The readings left and the bounds of the sentence live in hidden controls shared by these
 * methods.
 */
#include "exercises/frmConverse.h"

#include "exercises/ChooseQuestion.h"
#include "frame/clsMusic.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlGlyphs.h"
#include "frame/mdlMain.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/lvButtons_H.h"
#include "study/ThreeStateBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTextEdit>

const QString frmConverse::kCaptionTail = QStringLiteral(" - 逆向听力");
const QString frmConverse::kLessonOver = QStringLiteral("恭喜你完成本课的逆向听力学习。");
const QString frmConverse::kNoContent = QStringLiteral("本课没有内容");
const QString frmConverse::kNoAudio = QStringLiteral("没找到语音文件。");
const QString frmConverse::kReading = QStringLiteral("正在朗读英语原文。");
const QString frmConverse::kWriteAWord = QStringLiteral("请写出你听到的句子中的任意一个单词。");
const QString frmConverse::kReadStopped = QStringLiteral("朗读被终止");

namespace {
// The placeholders are bound by position in cmdStart_Click, book first and lesson second. The sort
// by ContentID decides what previous, next and the position shown mean.
const QString kSelect
    = QStringLiteral("Select BookID,LessonID,ContentID,StartNum,EndNum,ContentEn,ContentCn from "
                     "Content Where BookID = ? and LessonID = ? order by ContentID");
const QString kKeyWordHint = QStringLiteral("拼写出单词后按空格键或回车键确认");
const QString kKeyWordLabel = QStringLiteral("↓输入句子中的任意一个单词↓按回车键检查是否正确");
// In RenderCloze red is the colour of the whole line at first, and blue marks the words already
// found.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// The option check boxes: control name, caption, default value.
struct OptionSpec {
    const char *name;
    const char *label;
    // Read with fromUtf8, unlike the two control names, because it holds Chinese text.
    const char *caption;
    // Kept as text because it stands in for a stored setting; ReadOptions turns either one into a
    // number.
    const char *defaultValue;
};
// The order is shared by index with the box and label arrays in buildControls, ReadOptions,
// WriteOptions and Form_Resize. A row added or moved here has to be added or moved in those arrays
// too, and the loops' fixed count of 8 has to follow.
const OptionSpec kOptions[] = {
    { "chkChinese", "lblChinese", "中文C", "1" },
    { "chkEnglish", "lblEnglish", "英文E", "0" },
    { "chkFirstChar", "lblFirstChar", "提示首字母", "0" },
    { "chkLength", "lblLength", "提示单词长度", "1" },
    { "chkError", "lblError", "错误提示音", "1" },
    { "chkRight", "lblRight", "正确提示音", "1" },
    { "chkUCase", "lblUCase", "忽略字母大小写", "1" },
    { "chkWord", "lblWord", "显示未完成单词F1", "0" },
};
}

frmConverse::frmConverse(QWidget *parent)
    : ChildWindowFrame(QStringLiteral("frmConverse"), Features { true, false, false, true }, parent)
{
    resize(Twips::toPixels(10500), Twips::toPixels(7800));
    // The timer is a member with a parent. Members are destroyed before the base class deletes its
    // children, and by then the timer has taken itself off the parent's list, so it is not deleted
    // twice.
    tmrTimer.setParent(this);
    tmrTimer.setInterval(100);
    connect(&tmrTimer, &Timer::timeout, this, &frmConverse::tmrTimer_Timer);
    buildControls();
    // Set before the first Show, so the lesson the main window appends to it stays.
    lblCaption->setText(mdlMain::AppTitle + kCaptionTail);
}

// Defined here, where clsMusic.h is included, because destroying a unique_ptr needs the complete
// type.
frmConverse::~frmConverse() = default;

void frmConverse::buildControls()
{
    picInput = new PictureBox(client());
    picInput->setObjectName(QStringLiteral("picInput"));
    // The body covers the client area: its empty points drag the window.
    mdlDragObject::DragByEmptyPoints(picInput);
    picInput->setAutoRedraw(true);

    const auto label = [this](const QString &name, const QString &text) {
        // A label with a run of blanks holds a list in them.
        QLabel *l = text.contains(QStringLiteral("  ")) ? new BlankLabel(text, picInput)
                                                        : new QLabel(text, picInput);
        l->setObjectName(name);
        // The option labels need the filter: eventFilter turns a mouse release on one of them into
        // a click on its box.
        l->installEventFilter(this);
        OfferColourMenu(l);
        return l;
    };
    const auto textBox = [this](const QString &name) {
        auto *t = new QTextEdit(picInput);
        t->setObjectName(name);
        t->setReadOnly(true);
        // Without focus these boxes cannot take the keyboard away from rtbKeyWord. Only rtbEnglish
        // gets click focus back further down, so that its text can be selected.
        t->setFocusPolicy(Qt::NoFocus);
        OfferColourMenu(t);
        return t;
    };

    // Addresses of the members, so that one loop can create the boxes and store each in its own
    // member. Entry i belongs to kOptions[i].
    QCheckBox **boxes[]
        = { &chkChinese, &chkEnglish, &chkFirstChar, &chkLength, &chkError, &chkRight, &chkUCase, &chkWord };
    QLabel **labels[]
        = { &lblChinese, &lblEnglish, &lblFirstChar, &lblLength, &lblError, &lblRight, &lblUCase, &lblWord };
    for (int i = 0; i < 8; ++i) {
        // A click turns a grey (kept) box off, as any ticked one.
        auto *box = new ThreeStateBox(picInput);
        box->setObjectName(QLatin1String(kOptions[i].name));
        box->installEventFilter(this);
        *boxes[i] = box;
        QLabel *l = label(QLatin1String(kOptions[i].label), QString::fromUtf8(kOptions[i].caption));
        l->setCursor(Qt::PointingHandCursor);
        *labels[i] = l;
    }
    // QCheckBox emits clicked for a user's click and for click(), not for setChecked. Code that
    // sets a box itself must therefore call the refresh too, as Form_KeyUp does.
    connect(chkChinese, &QCheckBox::clicked, this, [this] { showTexts(); });
    connect(chkEnglish, &QCheckBox::clicked, this, [this] { showTexts(); });
    connect(chkFirstChar, &QCheckBox::stateChanged, this, [this] { RenderCloze(); });
    // Ticking gives chkFirstChar the value 2, unticking gives it 1. RenderCloze is still called
    // here because the underlining depends on chkLength, while chkFirstChar emits stateChanged
    // only when its own state changes.
    connect(chkLength, &QCheckBox::clicked, this, [this] {
        ThreeStateBox::setValue(chkFirstChar, chkLength->isChecked() ? 2 : 1);
        RenderCloze();
    });
    connect(chkWord, &QCheckBox::clicked, this, [this] { applyWordList(); });

    rtbChinese = textBox(QStringLiteral("rtbChinese"));
    rtbEnglish = textBox(QStringLiteral("rtbEnglish"));
    rtbEnglish->setFocusPolicy(Qt::ClickFocus);
    rtbEnglish->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(rtbEnglish, &QTextEdit::selectionChanged, this, &frmConverse::handWordToDictionary);
    rtbInput = textBox(QStringLiteral("rtbInput"));
    {
        // In a fixed-width font a blank is as wide as a letter, so the underlined gap of a hidden
        // word shows how long the word is.
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(16);
        rtbInput->setFont(mono);
    }
    lblInput = label(QStringLiteral("lblInput"), QStringLiteral("听写"));
    lblKeyWord = label(QStringLiteral("lblKeyWord"), kKeyWordLabel);
    rtbKeyWord = new QLineEdit(picInput);
    rtbKeyWord->setObjectName(QStringLiteral("rtbKeyWord"));
    rtbKeyWord->setToolTip(kKeyWordHint);
    rtbKeyWord->setPlaceholderText(kKeyWordHint);
    {
        QFont f = rtbKeyWord->font();
        f.setPointSizeF(14);
        rtbKeyWord->setFont(f);
    }
    rtbKeyWord->installEventFilter(this);
    OfferColourMenu(rtbKeyWord);
    lstWord = new QListWidget(picInput);
    lstWord->setObjectName(QStringLiteral("lstWord"));
    lstWord->setFocusPolicy(Qt::NoFocus);
    lstWord->hide();
    OfferColourMenu(lstWord);

    // The run of blanks makes this a BlankLabel; Form_Resize puts cmbReadTimes into that gap.
    lblRead = label(QStringLiteral("lblRead"), QStringLiteral("读       遍"));
    cmbReadTimes = new QComboBox(picInput);
    cmbReadTimes->setObjectName(QStringLiteral("cmbReadTimes"));
    // The list offers 1 to 20 singly, then 30 to 100 in tens. ReadOptions takes a stored value
    // only if it is one of these.
    for (int i = 1; i <= 20; ++i)
        cmbReadTimes->addItem(QString::number(i));
    for (int i = 30; i <= 100; i += 10)
        cmbReadTimes->addItem(QString::number(i));
    cmbReadTimes->setMaxVisibleItems(15);
    lblPosition = label(QStringLiteral("lblPosition"), QStringLiteral("0/0"));
    lblPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both pictures get the same place in Form_Resize, and ShowSpeaker is called to switch between
    // them, so the second starts hidden.
    for (int i = 0; i < 2; ++i) {
        imgSound[i] = new QLabel(picInput);
        imgSound[i]->setObjectName(QStringLiteral("imgSound(%1)").arg(i));
        imgSound[i]->setPixmap(mdlGlyphs::Speaker(i == 1));
        imgSound[i]->setAlignment(Qt::AlignCenter);
    }
    imgSound[1]->hide();

    const auto button = [this](const QString &name, const QString &caption, const QString &tip) {
        auto *b = new lvButtons_H(caption, picInput);
        b->setObjectName(name);
        b->setToolTip(tip);
        // A click on a button leaves the focus in rtbKeyWord, and the learner can go on typing.
        b->setFocusPolicy(Qt::NoFocus);
        OfferColourMenu(b);
        return b;
    };
    cmdStart
        = button(QStringLiteral("cmdStart"), QStringLiteral("开始S"), QStringLiteral("从本课第一句开始"));
    cmdPrevious
        = button(QStringLiteral("cmdPrevious"), QStringLiteral("上一句P"), QStringLiteral("回到上一句"));
    cmdNext = button(QStringLiteral("cmdNext"), QStringLiteral("下一句N"), QStringLiteral("跳过当前这一句"));
    cmdRepeat = button(
        QStringLiteral("cmdRepeat"), QStringLiteral("重读R"), QStringLiteral("热键：F9，重读当前这一句"));
    cmdReadStop
        = button(QStringLiteral("cmdReadStop"), QStringLiteral("停读B"), QStringLiteral("停止当前朗读"));
    // There is no row to move from or repeat yet; morsRecContent_MoveComplete enables these once a
    // sentence is on show.
    for (lvButtons_H *b : { cmdPrevious, cmdNext, cmdRepeat })
        b->setEnabled(false);
    connect(cmdStart, &lvButtons_H::Click, this, [this] { cmdStart_Click(); });
    connect(cmdPrevious, &lvButtons_H::Click, this, [this] { cmdPrevious_Click(); });
    connect(cmdNext, &lvButtons_H::Click, this, [this] { cmdNext_Click(); });
    connect(cmdRepeat, &lvButtons_H::Click, this, [this] { cmdRepeat_Click(); });
    connect(cmdReadStop, &lvButtons_H::Click, this, [this] { cmdReadStop_Click(); });

    // Hidden controls hold the state of the reading: lblReadTimes the readings left, the current
    // one included, and txtStart and txtEnd the bounds of the sentence in tenths of the player's
    // unit.
    lblReadTimes = new QLabel(QStringLiteral("0"), picInput);
    lblReadTimes->setObjectName(QStringLiteral("lblReadTimes"));
    lblReadTimes->hide();
    txtStart = new QLineEdit(picInput);
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtStart->hide();
    txtEnd = new QLineEdit(picInput);
    txtEnd->setObjectName(QStringLiteral("txtEnd"));
    txtEnd->hide();
}

// ---------------------------------------------------------------------------------------------
// Load, unload, options

void frmConverse::Form_Load()
{
    DockDictionary();
    SaveDraggable();
    ApplySkinStep();
    InstallDragStep();
    // The main window's player is stopped first, so that it does not sound together with this
    // window's own player.
    StopLessonPlayer();
    // The own player plays the file the main window's player holds.
    mclsPlayer = std::make_unique<clsMusic>();
    mclsPlayer->setFileName(QString());
    const clsMusic *main = MainLessonPlayer();
    m_lessonFile = main ? main->FileName() : QString();
    // The main player may still hold an answer sound of the listening test.
    if (!m_lessonFile.endsWith(QLatin1String(".snd"), Qt::CaseInsensitive)) {
        // A name without the .snd ending, an empty one included, is replaced by the audio path of
        // the lesson now chosen. With no valid lesson the name stays as it was.
        const MainWindowLesson lesson = CurrentMainLesson();
        if (lesson.valid)
            m_lessonFile = LessonAudioPath(lesson.bookId, lesson.lessonId);
    }
    mclsPlayer->setFileName(m_lessonFile);
    ReadOptions();
    TileSkinStep(0);
    SaveHandleStep();
    ApplyLookStep();
    ShowFrame();
    // The keys that open a lesson and check a word are caught on this box, so it needs the focus
    // from the start.
    rtbKeyWord->setFocus();
}

// Undoes what Form_Load set up. The timer goes off and the counter to 0 before the player is
// stopped and loses its file, so no later tick starts another reading.
void frmConverse::Form_Unload()
{
    tmrTimer.setEnabled(false);
    lblReadTimes->setText(QStringLiteral("0"));
    if (mclsPlayer) {
        mclsPlayer->StopPlaying();
        mclsPlayer->setFileName(QString());
    }
    WriteOptions();
    morsRecContent.close();
    StopLessonPlayer();
    SaveLookStep();
    RestoreDraggable();
    UndockDictionary();
    HandBack();
}

// Each key is the form's name followed by the control's name, the same as in WriteOptions. The
// value 2 is accepted for chkFirstChar alone; a stored 2 for another box falls back to that box's
// default.
void frmConverse::ReadOptions()
{
    QCheckBox *boxes[]
        = { chkChinese, chkEnglish, chkFirstChar, chkLength, chkError, chkRight, chkUCase, chkWord };
    for (int i = 0; i < 8; ++i) {
        const QString def = QLatin1String(kOptions[i].defaultValue);
        const QString stored = mdlDataBase::ReadOptionItem(formName() + QLatin1String(kOptions[i].name), def);
        // Anything but a check box's own values keeps the default.
        const bool valid = stored == QLatin1String("0") || stored == QLatin1String("1")
            || (stored == QLatin1String("2") && boxes[i] == chkFirstChar);
        ThreeStateBox::setValue(boxes[i], (valid ? stored : def).toInt());
    }
    // Set first as the fallback. A stored 40 is on the list and replaces it; a stored 25 is not,
    // so 90 stays.
    cmbReadTimes->setCurrentText(QStringLiteral("90"));
    const QString stored
        = mdlDataBase::ReadOptionItem(formName() + QStringLiteral("cmbReadTimes"), QStringLiteral("90"));
    const QString times = QString::number(int(ChoosePool::LeadingNumber(stored)));
    if (cmbReadTimes->findText(times) >= 0)
        cmbReadTimes->setCurrentText(times);
    // chkWord is connected through clicked, which a state set in code does not emit, so the list
    // is brought into line with the box here.
    applyWordList();
}

void frmConverse::WriteOptions()
{
    QCheckBox *boxes[]
        = { chkChinese, chkEnglish, chkFirstChar, chkLength, chkError, chkRight, chkUCase, chkWord };
    // The value is stored rather than isChecked, since a yes or no could not tell the 2 of
    // chkFirstChar from a 1.
    for (int i = 0; i < 8; ++i)
        mdlDataBase::WriteOptionItem(
            formName() + QLatin1String(kOptions[i].name), QString::number(ThreeStateBox::value(boxes[i])));
    mdlDataBase::WriteOptionItem(formName() + QStringLiteral("cmbReadTimes"), cmbReadTimes->currentText());
}

// ---------------------------------------------------------------------------------------------
// The session through the lesson

bool frmConverse::onRow() const
{
    // Rows count from 1: with five rows the positions 1 to 5 qualify. A closed or empty set and a
    // position past the last row do not, and morsRecContent_MoveComplete relies on this to
    // recognise the end of the lesson.
    return morsRecContent.isOpen() && morsRecContent.absolutePosition() >= 1
        && morsRecContent.absolutePosition() <= morsRecContent.recordCount();
}

int frmConverse::numberOf(const QString &text) const
{
    return int(ChoosePool::LeadingNumber(text));
}

// Reopens the rows each time, so it restarts a running lesson as well and follows a change of
// lesson in the main window. It gives up silently when no lesson is valid, the database is closed
// or the query fails.
void frmConverse::cmdStart_Click()
{
    morsRecContent.close();
    const MainWindowLesson lesson = CurrentMainLesson();
    if (!lesson.valid || !gContentDb.isOpen()
        || !morsRecContent.open(gContentDb, kSelect, { lesson.bookId, lesson.lessonId }))
        return;
    morsRecContent.moveFirst();
    morsRecContent_MoveComplete();
    rtbKeyWord->setFocus();
}

// Has to be called by hand after each move of the record set. On a row it fills the window and
// starts the reading; off the rows it resets everything, then either reports a lesson without
// content or plays the finish sound and congratulates.
void frmConverse::morsRecContent_MoveComplete()
{
    // Taken from the record count, because an empty lesson and a finished one both fail onRow but
    // need different messages.
    const bool empty = morsRecContent.isOpen() && morsRecContent.recordCount() == 0;
    if (!onRow()) {
        rtbChinese->clear();
        rtbEnglish->clear();
        rtbInput->clear();
        m_dictation.Clear();
        lstWord->clear();
        tmrTimer.setEnabled(false);
        lblReadTimes->setText(QStringLiteral("0"));
        if (mclsPlayer)
            mclsPlayer->StopPlaying();
        ShowSpeaker(imgSound, false);
        for (lvButtons_H *b : { cmdPrevious, cmdNext, cmdRepeat })
            b->setEnabled(false);
        lblPosition->setText(QStringLiteral("0/0"));
        if (empty) {
            ShowPrompt(kNoContent, 1);
            return;
        }
        mdlFunction::PlayUiSound(QStringLiteral("finish"));
        ShowPrompt(kLessonOver, 0);
        return;
    }
    showTexts();
    // The word lists must be built before the next two calls, which both draw from m_dictation;
    // otherwise they would show the words of the sentence before.
    m_dictation.BuildWordLists(mdlEncrypt::DecodeField(morsRecContent.text(QStringLiteral("ContentEn"))));
    RenderCloze();
    applyWordList();
    const int position = morsRecContent.absolutePosition();
    cmdPrevious->setEnabled(position > 1);
    // Stays enabled on the last sentence too: stepping past it is what ends the lesson.
    cmdNext->setEnabled(true);
    cmdRepeat->setEnabled(true);
    lblPosition->setText(QStringLiteral("%1/%2").arg(position).arg(morsRecContent.recordCount()));
    cmdRepeat_Click();
}

void frmConverse::showTexts()
{
    // The boxes can be switched before a lesson is started or after it has ended, when there is no
    // row to read.
    if (!onRow())
        return;
    rtbEnglish->setPlainText(chkEnglish->isChecked()
            ? mdlEncrypt::DecodeField(morsRecContent.text(QStringLiteral("ContentEn")))
            : QString());
    rtbChinese->setPlainText(chkChinese->isChecked()
            ? mdlEncrypt::DecodeField(morsRecContent.text(QStringLiteral("ContentCn")))
            : QString());
}

// Draws the sentence with its gaps from the state of m_dictation. With chkLength ticked, hidden
// words are underlined gaps in red, found words are blue, and the remaining text is red without a
// line.
void frmConverse::RenderCloze()
{
    const WordDictation::Cloze cloze = m_dictation.RenderCloze(ThreeStateBox::value(chkFirstChar));
    // The blanks of a hidden word are non-breaking: a run of hidden words never melts into one
    // stretch of white that the line breaks at and leaves unseen at its end.
    QString shown = cloze.text;
    // One character replaces one character, so the spans still fit the text when they are used as
    // cursor positions below. A hidden span with start 4 and length 5 changes the blanks at 4 to
    // 8.
    for (const WordDictation::Span &span : cloze.spans)
        if (span.kind == WordDictation::Kind::Hidden)
            for (int i = span.start; i < span.start + span.length; ++i)
                if (shown[i] == u' ')
                    shown[i] = QChar::Nbsp;
    rtbInput->setPlainText(shown);
    QTextCursor all(rtbInput->document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    // Without the length hint the underline is taken off the whole text and no colours are set.
    if (ThreeStateBox::value(chkLength) != 1) {
        format.setFontUnderline(false);
        all.mergeCharFormat(format);
        return;
    }
    // The look of a hidden word is given to the whole text first; the loop then takes the line
    // away from the other spans.
    format.setFontUnderline(true);
    format.setForeground(kRed);
    all.mergeCharFormat(format);
    for (const WordDictation::Span &span : cloze.spans) {
        if (span.kind == WordDictation::Kind::Hidden)
            continue;
        QTextCursor c(rtbInput->document());
        c.setPosition(span.start);
        c.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
        // A new format for each span carries only what is set on it. Merging it leaves the red in
        // place unless the word was found.
        QTextCharFormat f;
        f.setFontUnderline(false);
        if (span.kind == WordDictation::Kind::Found)
            f.setForeground(kBlue);
        c.mergeCharFormat(f);
    }
}

// The widget holds a copy of the words still to find, so this has to run after m_dictation changes
// as well as after chkWord does.
void frmConverse::applyWordList()
{
    lstWord->setVisible(chkWord->isChecked());
    lstWord->clear();
    lstWord->addItems(m_dictation.lstWord);
}

// Serves the button, Alt+N and the word check once no word is left. From the last row it moves
// past the end, which morsRecContent_MoveComplete takes as the end of the lesson; at the end
// already, it does nothing.
void frmConverse::cmdNext_Click()
{
    if (!morsRecContent.isOpen() || morsRecContent.eof())
        return;
    morsRecContent.moveNext();
    morsRecContent_MoveComplete();
}

void frmConverse::cmdPrevious_Click()
{
    if (!morsRecContent.isOpen() || morsRecContent.absolutePosition() <= 1)
        return;
    morsRecContent.movePrevious();
    morsRecContent_MoveComplete();
}

// Loads the full count before reading. ReadContent does not set the counter itself, because the
// timer calls it again for each further reading with the count already lowered.
void frmConverse::cmdRepeat_Click()
{
    lblReadTimes->setText(cmbReadTimes->currentText());
    lblReadTimes->repaint();
    ReadContent();
}

// With the counter at 0 no further reading follows. The timer is left running: it puts the speaker
// out and disables itself on the first tick that finds the player's state is no longer 1.
void frmConverse::cmdReadStop_Click()
{
    lblReadTimes->setText(QStringLiteral("0"));
    if (mclsPlayer)
        mclsPlayer->StopPlaying();
    ShowPrompt(kReadStopped, 0);
}

// Plays the current sentence once. The bounds are decoded from the row and kept as text for the
// timer, which compares the player's position with txtEnd.
void frmConverse::ReadContent()
{
    if (!onRow() || !mclsPlayer)
        return;
    txtStart->setText(QString::number(
        ChoosePool::LeadingNumber(mdlEncrypt::DecodeField(morsRecContent.text(QStringLiteral("StartNum"))))));
    txtEnd->setText(QString::number(
        ChoosePool::LeadingNumber(mdlEncrypt::DecodeField(morsRecContent.text(QStringLiteral("EndNum"))))));
    cmdRepeat->setEnabled(true);
    if (!mclsPlayer->HasAudio()) {
        // Without audio the counter goes back to 0 and the timer is not started, but the sentence
        // stays on show and its words can still be typed.
        lblReadTimes->setText(QStringLiteral("0"));
        ShowPrompt(kNoAudio, 1);
        return;
    }
    // The old playback is stopped before the bounds change, and the new ones are in place before
    // Play. A StartNum of 125 gives position 12.5.
    mclsPlayer->StopPlaying();
    mclsPlayer->setStopPosition(txtEnd->text().toDouble() / 10.0);
    mclsPlayer->setPosition(txtStart->text().toDouble() / 10.0);
    tmrTimer.setEnabled(true);
    mclsPlayer->Play();
    ShowPrompt(kReading, 0);
}

// Polls the player during a reading. When the end of the sentence is reached it starts the next
// reading or, after the last, asks for a word.
void frmConverse::tmrTimer_Timer()
{
    if (!mclsPlayer || mclsPlayer->State() != 1) {
        ShowSpeaker(imgSound, false);
        tmrTimer.setEnabled(false);
        return;
    }
    // The margin of 0.001 absorbs rounding in the position: with an end of 12.5, a position of
    // 12.4995 already counts as reached.
    if (onRow()
        && (mclsPlayer->Position() + 0.001 >= txtEnd->text().toDouble() / 10.0 || mclsPlayer->AtEnd())) {
        // The reading that has just ended is still counted here, so 1 means it was the last.
        const int left = numberOf(lblReadTimes->text());
        if (left > 1) {
            lblReadTimes->setText(QString::number(left - 1));
            ReadContent();
            // The number of the reading just started: with 5 chosen and left at 5 after the first,
            // 5 - 4 + 1 gives 2. The prompt comes after ReadContent, whose own prompt would
            // otherwise replace it.
            const int n = numberOf(cmbReadTimes->currentText()) - (left - 1) + 1;
            ShowPrompt(QStringLiteral("正在朗读英语原文，正在朗读第%1遍。").arg(n), 0);
        } else if (left == 1) {
            lblReadTimes->setText(QStringLiteral("0"));
            mclsPlayer->StopPlaying();
            ShowPrompt(kWriteAWord, 0);
        } else {
            mclsPlayer->StopPlaying();
        }
    }
    // Also reached on the tick that stops the last reading; a later tick puts the speaker out
    // through the branch at the top.
    ShowSpeaker(imgSound, true);
}

// ---------------------------------------------------------------------------------------------
// The word check and the keys

bool frmConverse::rtbKeyWord_KeyPress(int key)
{
    // A result of true makes eventFilter swallow the key, so a Space that confirms a word does not
    // end up in the text.
    if (key == Qt::Key_Escape) {
        rtbKeyWord->clear();
        return true;
    }
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Before a lesson with sentences is open these keys open it; from then on, after its end too,
    // they check the word (after the end every word is a miss; only Start opens the lesson again).
    if (!morsRecContent.isOpen() || morsRecContent.recordCount() == 0) {
        cmdStart_Click();
        return true;
    }
    const bool ignoreCase = chkUCase->isChecked();
    const QString typed = ignoreCase ? rtbKeyWord->text().toUpper() : rtbKeyWord->text();
    if (m_dictation.Check(typed, ignoreCase)) {
        if (chkRight->isChecked())
            mdlFunction::PlayUiSound(QStringLiteral("WordRight"));
        // The box is emptied before a possible step to the next sentence, so the new one starts
        // with a clear input.
        rtbKeyWord->clear();
        RenderCloze();
        applyWordList();
        // The last word found leads straight on to the next sentence, or to the end of the lesson
        // after the last one.
        if (m_dictation.lstWord.isEmpty())
            cmdNext_Click();
    } else {
        if (chkError->isChecked())
            mdlFunction::PlayUiSound(QStringLiteral("WordError"));
        // With the wrong word selected, the next character typed replaces it.
        rtbKeyWord->selectAll();
    }
    return true;
}

// A shortcut bypasses its button, so the button commands check isEnabled themselves. They return
// true even when the button is disabled, and the key then counts as used without any effect.
bool frmConverse::Form_KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const auto toggle = [](QCheckBox *box) { box->setChecked(!box->isChecked()); };
    if (Controls::isFunctionKeyCommand(modifiers) && (key == Qt::Key_F1 || key == Qt::Key_F9)) {
        if (key == Qt::Key_F1) {
            ThreeStateBox::setValue(chkWord, ThreeStateBox::value(chkWord) == 1 ? 0 : 1);
            applyWordList();
            return true;
        }
        if (cmdRepeat->isEnabled())
            cmdRepeat_Click();
        return true;
    }
    // Alt must be the only modifier; Ctrl+Alt or Shift+Alt with one of these letters is not
    // handled here.
    if (modifiers != Qt::AltModifier)
        return false;
    switch (key) {
    case Qt::Key_P:
        if (cmdPrevious->isEnabled())
            cmdPrevious_Click();
        return true;
    case Qt::Key_N:
        if (cmdNext->isEnabled())
            cmdNext_Click();
        return true;
    case Qt::Key_R:
        if (cmdRepeat->isEnabled())
            cmdRepeat_Click();
        return true;
    case Qt::Key_S:
        if (cmdStart->isEnabled())
            cmdStart_Click();
        return true;
    case Qt::Key_B:
        if (cmdReadStop->isEnabled())
            cmdReadStop_Click();
        return true;
    case Qt::Key_C:
        // The toggle uses setChecked, which does not emit clicked, so showTexts has to be called
        // here.
        toggle(chkChinese);
        showTexts();
        return true;
    case Qt::Key_E:
        toggle(chkEnglish);
        showTexts();
        return true;
    case Qt::Key_Space:
        ToggleMaximised();
        return true;
    default:
        return false;
    }
}

// Runs at each change of the selection, so the word handed over grows while the mouse is dragged.
// An empty selection is ignored, and the dictionary keeps its last word when the selection is
// cleared.
void frmConverse::handWordToDictionary()
{
    const QString word = rtbEnglish->textCursor().selectedText().trimmed();
    if (word.isEmpty())
        return;
    QWidget *dictionary = mdlForms::loaded(QStringLiteral("frmWord"));
    if (!dictionary)
        return;
    // The control named lblWord is accepted as a label or as an input line, whichever the
    // dictionary window has.
    if (auto *box = dictionary->findChild<QLabel *>(QStringLiteral("lblWord")))
        box->setText(word);
    else if (auto *edit = dictionary->findChild<QLineEdit *>(QStringLiteral("lblWord")))
        edit->setText(word);
}

bool frmConverse::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == rtbKeyWord && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The character typed counts, with or without Shift held.
        if ((ke->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            if (rtbKeyWord_KeyPress(ke->key()))
                return true;
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // An option box shows a dotted focus cue while it has the focus.
        if (auto *box = qobject_cast<QCheckBox *>(watched)) {
            box->setStyleSheet(event->type() == QEvent::FocusIn
                    ? QStringLiteral("QCheckBox { border: 1px dotted gray; }")
                    : QString());
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = static_cast<QWidget *>(watched);
        // As with a button, letting go outside the label cancels the click.
        if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
            const std::pair<QLabel *, QCheckBox *> pairs[]
                = { { lblChinese, chkChinese }, { lblEnglish, chkEnglish }, { lblFirstChar, chkFirstChar },
                      { lblLength, chkLength }, { lblError, chkError }, { lblRight, chkRight },
                      { lblUCase, chkUCase }, { lblWord, chkWord } };
            for (const auto &[label, box] : pairs) {
                if (watched == label) {
                    // click() emits clicked as a direct click on the box does, so the handlers set
                    // in buildControls run; setChecked would skip those connected to clicked.
                    box->click();
                    return true;
                }
            }
        }
    }
    return ChildWindowFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Layout

void frmConverse::Form_Resize()
{
    // The constructor calls resize before buildControls, so a resize can arrive before there are
    // any controls.
    if (!picInput)
        return;
    picInput->setGeometry(client()->rect());
    const int w = Twips::fromPixels(picInput->width());
    const int h = Twips::fromPixels(picInput->height());
    const int left = 150;
    const int right = w - 150;
    const int optionsWidth = 2400;
    // With a width of 10500 twips, right is 10350, textRight 7800 and textWidth 7650.
    const int textRight = right - optionsWidth - 150;
    const int textWidth = std::max(1000, textRight - left);

    // Buttons along the top.
    int x = left;
    for (lvButtons_H *b : { cmdStart, cmdPrevious, cmdNext, cmdRepeat, cmdReadStop }) {
        placeTwips(b, x, 120, 1050, 375);
        x += 1130;
    }
    placeTwips(lblRead, x + 100, 150, 1500, 300);
    placeTwips(cmbReadTimes, x + 100 + 280, 120, 780, 330);
    PlaceListInBlanks(lblRead, cmbReadTimes);
    placeTwips(lblPosition, right - 1000, 150, 1000, 300);
    placeTwips(imgSound[0], right - 1350, 120, 300, 330);
    placeTwips(imgSound[1], right - 1350, 120, 300, 330);

    // Texts, the cloze line and the input box on the left.
    int y = 650;
    // The 2900 covers the gaps and fixed rows below the two texts. At a height of 7800 each text
    // gets 2125, and the input box ends at 7610. Under a height of 4550 the texts keep their
    // minimum of 500. A row added below them needs a larger share here.
    const int textHeight = std::max(500, (h - 650 - 2900) / 2);
    placeTwips(rtbChinese, left, y, textWidth, textHeight);
    y += textHeight + 120;
    placeTwips(rtbEnglish, left, y, textWidth, textHeight);
    y += textHeight + 120;
    placeTwips(lblInput, left, y, 2000, 280);
    y += 300;
    placeTwips(rtbInput, left, y, textWidth, 1300);
    y += 1420;
    placeTwips(lblKeyWord, left, y, textWidth, 280);
    y += 300;
    placeTwips(rtbKeyWord, left, y, textWidth, 450);

    // Options and the list of words still to find on the right.
    const int optLeft = right - optionsWidth;
    QCheckBox *boxes[]
        = { chkChinese, chkEnglish, chkFirstChar, chkLength, chkError, chkRight, chkUCase, chkWord };
    QLabel *labels[]
        = { lblChinese, lblEnglish, lblFirstChar, lblLength, lblError, lblRight, lblUCase, lblWord };
    int oy = 650;
    for (int i = 0; i < 8; ++i) {
        placeTwips(boxes[i], optLeft, oy + 20, 255, 255);
        placeTwips(labels[i], optLeft + 300, oy, optionsWidth - 300, 300);
        oy += 360;
    }
    // After eight rows of 360 oy stands at 3530. At a height of 7800 the list starts at 3590 and
    // is 4070 high, which leaves 140 below it.
    placeTwips(lstWord, optLeft, oy + 60, optionsWidth, std::max(600, h - oy - 200));
}
