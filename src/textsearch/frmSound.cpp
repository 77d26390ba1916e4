/*
 * Plays a lesson's audio sentence by sentence, records the learner's own reading for comparison,
 * and prints the lesson. Selecting a row copies its start and end marks into txtStart and txtEnd;
 * ReadContent turns these, or the A and B marks of m_loop, into player positions; tmrTimer_Timer
 * then polls the player and repeats the sentence, moves to the next row or stops. The hidden label
 * lblReadTimes carries the number of readings left, while m_wholeText and m_compare decide what
 * follows a finished sentence. Recording and its playback have their own player and timer, and
 * starting a reading stops them. Form_Load must have made the players before the controls can act.
 */
#include "textsearch/frmSound.h"

#include "frame/clsMusic.h"
#include "frame/ctlDisplay.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlFunction.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlGlyphs.h"
#include "frame/mdlMain.h"
#include "frame/mdlPrintRTB.h"
#include "platform/Controls.h"
#include "platform/InstallationSettings.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/VoiceRecorder.h"
#include "platform/lvButtons_H.h"
#include "textsearch/TextWindowParts.h"
#include "wordbook/DictionaryDock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>

const QString frmSound::kCaptionTail = QStringLiteral(" - 课文");
const QString frmSound::kPlaying = QStringLiteral("正在播放原文");
const QString frmSound::kNoContent = QStringLiteral("本课没有内容");
const QString frmSound::kNoSentence = QStringLiteral("没有当前句，请指定当前句。");
const QString frmSound::kWholeText = QStringLiteral("朗读全文");
const QString frmSound::kThisSentence = QStringLiteral("朗读当前句");
const QString frmSound::kNoRecording = QStringLiteral("你还没有录音");
const QString frmSound::kStopWholeFirst = QStringLiteral("正在进行全文朗读，请先停止全文朗读");
const QString frmSound::kNoPrinter = QStringLiteral("没有安装打印机！");
const QString frmSound::kCannotRecord = QStringLiteral("不能录音：没有录音设备，或数据文件夹不能写入。");

// A replaceable function, which cmdVideo_Click calls with a plain file path. fromLocalFile makes
// the path a proper file URL, so that spaces and drive letters in it are kept.
std::function<bool(const QString &)> frmSound::openWithDesktop
    = [](const QString &file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };

namespace {
const QString kNoAudio = QStringLiteral("没找到语音文件。");
const QString kRecording = QStringLiteral("正在录音，");
const QString kPlayingRecording = QStringLiteral("正在播放录音，");
const QString kRecordingName = QStringLiteral("tmpvoice.wav");

// Columns of the sentence table.
const TextWindowParts::Column kColumns[]
    = { { "句数", 600 }, { "起点", 0 }, { "末点", 0 }, { "英文", 3300 }, { "中文", 3300 }, { "注释", 700 } };

// The slider of the sentence, with the loop's selection (start, length) shown over its groove.
class LoopSlider : public QSlider {
public:
    // Keeps a reference to the window's loop, not a copy, so painting shows the loop as it stands.
    // The slider cannot notice a change by itself: code that alters the loop has to call update(),
    // as the A, B and cancel buttons do.
    LoopSlider(const LessonText::ABLoop &loop, QWidget *parent)
        : QSlider(Qt::Horizontal, parent)
        , m_loop(loop)
    {
    }

protected:
    // Draws the ordinary slider first and then the loop over it: a band from start to end, a
    // full-height line at A and, once B is set, another at B. Without A, or with an empty range,
    // the plain slider is left as it is.
    void paintEvent(QPaintEvent *event) override
    {
        QSlider::paintEvent(event);
        if (!m_loop.a || maximum() <= minimum())
            return;
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        // The handle's centre cannot reach the widget's edges, so values are spread over the width
        // less one handle and shifted by half a handle. With a width of 210 and a handle of 10,
        // value 25 of 0 to 50 lies at 5 + 100 = 105, under the centre of the handle.
        const int span = width() - handle.width();
        const auto xOf = [&](int value) {
            return handle.width() / 2
                + QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, opt.upsideDown);
        };
        // The clamp keeps a selection that reaches past the sentence on the groove: in a range of
        // 0 to 40, a start of 30 with length 20 ends at 40 instead of 50.
        const int from = xOf(std::clamp(m_loop.selectionStart, minimum(), maximum()));
        const int to = xOf(std::clamp(m_loop.selectionStart + m_loop.selectionLength, minimum(), maximum()));
        QPainter p(this);
        // At least two pixels wide, so that a selection of length zero can still be seen.
        const QRect band(from, 2, std::max(2, to - from), 5);
        p.fillRect(band, QColor(220, 60, 40, 200));
        p.setPen(QColor(160, 30, 20));
        p.drawLine(from, 0, from, height() - 1);
        if (m_loop.b)
            p.drawLine(to, 0, to, height() - 1);
    }

private:
    const LessonText::ABLoop &m_loop;
};

// A thin strip shading from dark to pale blue, drawn once at 600 by 4 pixels; imgFormat stretches
// it to the width of the table.
QPixmap formatStrip()
{
    QPixmap pm(600, 4);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 600, 0);
    g.setColorAt(0, QColor(46, 117, 182));
    g.setColorAt(1, QColor(200, 220, 240));
    p.fillRect(pm.rect(), g);
    return pm;
}
}

// Sets up the timers and the controls but loads no lesson data; that waits for Form_Load. The
// reading is polled ten times a second, which matches the slider's unit of a tenth of a second,
// the recorder twice a second.
frmSound::frmSound(QWidget *parent)
    : ChildWindowFrame(QStringLiteral("frmSound"), Features { true, true, false, false }, parent)
{
    resize(Twips::toPixels(11400), Twips::toPixels(8700));
    tmrTimer.setParent(this);
    tmrTimer.setInterval(100);
    connect(&tmrTimer, &Timer::timeout, this, &frmSound::tmrTimer_Timer);
    tmrRecorder.setParent(this);
    tmrRecorder.setInterval(500);
    connect(&tmrRecorder, &Timer::timeout, this, &frmSound::mciRecorder_StatusUpdate);
    buildControls();
    lblCaption->setText(mdlMain::AppTitle + kCaptionTail);
}

// Can follow Form_Unload or run without it: resetting an empty pointer and removing an absent file
// do nothing. Recorder and player go before the file, because Windows refuses to delete a file
// that is still open.
frmSound::~frmSound()
{
    tmrTimer.setEnabled(false);
    tmrRecorder.setEnabled(false);
    m_recorder.reset();
    m_recordingPlayer.reset();
    removeRecording();
}

// Makes the controls once and connects them, leaving sizes and places to Form_Resize. The object
// names are set explicitly, with an index in brackets for the members of a control array, such as
// "cmdReal(1)".
void frmSound::buildControls()
{
    picSound = new PictureBox(client());
    picSound->setObjectName(QStringLiteral("picSound"));
    picSound->setAutoRedraw(true);

    const auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, picSound);
        l->setObjectName(name);
        OfferColourMenu(l);
        return l;
    };
    const auto textBox = [this](const QString &name, bool readOnly) {
        auto *t = new QLineEdit(picSound);
        t->setObjectName(name);
        t->setReadOnly(readOnly);
        t->setAlignment(Qt::AlignCenter);
        return t;
    };
    const auto button = [this](const QString &name, const QString &caption, const QString &tip) {
        return TextWindowParts::NewButton(picSound, name, caption, tip);
    };

    lsvContent = TextWindowParts::NewSentenceTable(picSound, [this] { lsvContent_ItemClick(); });
    lsvContent->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvContent->setTextElideMode(Qt::ElideRight);
    picLsvBg = new PictureBox(picSound);
    picLsvBg->setObjectName(QStringLiteral("picLsvBg"));
    picLsvBg->hide();

    lblEnglish = label(QStringLiteral("lblEnglish"), QStringLiteral("英文"));
    lblChinese = label(QStringLiteral("lblChinese"), QStringLiteral("中文"));
    rtbEnglish = TextWindowParts::NewTextPane(picSound, QStringLiteral("rtbEnglish"), this);
    connect(rtbEnglish, &QTextEdit::selectionChanged, this, &frmSound::rtbEnglish_SelChange);
    {
        QFont f = rtbEnglish->font();
        f.setPointSizeF(13);
        rtbEnglish->setFont(f);
    }
    rtbChinese = TextWindowParts::NewTextPane(picSound, QStringLiteral("rtbChinese"));
    rtbPrint = new QTextEdit(picSound);
    rtbPrint->setObjectName(QStringLiteral("rtbPrint"));
    rtbPrint->hide();

    txtStart = textBox(QStringLiteral("txtStart"), false);
    txtStart->setToolTip(QStringLiteral("起点"));
    txtStart->installEventFilter(this);
    OfferColourMenu(txtStart);
    txtEnd = textBox(QStringLiteral("txtEnd"), false);
    txtEnd->setToolTip(QStringLiteral("末点"));
    OfferColourMenu(txtEnd);
    // A new end mark sets the slider's range anew. A new start mark alone does not, which is why
    // the start is written before the end when a row is shown.
    connect(txtEnd, &QLineEdit::textChanged, this, &frmSound::sldSoundRange);
    txtA = textBox(QStringLiteral("txtA"), true);
    txtA->setToolTip(QStringLiteral("开始点"));
    txtB = textBox(QStringLiteral("txtB"), true);
    txtB->setToolTip(QStringLiteral("结束点"));
    sldSound = new LoopSlider(m_loop, picSound);
    sldSound->setObjectName(QStringLiteral("sldSound"));
    sldSound->setRange(0, 0);
    sldSound->setTickPosition(QSlider::TicksBelow);
    // Slider values are tenths of a second, so ticks stand one second apart.
    sldSound->setTickInterval(10);
    sldSound->installEventFilter(this);
    imgFormat = new ImageBox(picSound);
    imgFormat->setObjectName(QStringLiteral("imgFormat"));
    imgFormat->setStretch(true);
    imgFormat->setPicture(formatStrip());

    cmdA = button(
        QStringLiteral("cmdA"), QStringLiteral("开始点"), QStringLiteral("把滑块所在处设为循环的开始点A"));
    cmdB = button(
        QStringLiteral("cmdB"), QStringLiteral("结束点"), QStringLiteral("把滑块所在处设为循环的结束点B"));
    cmdAB = button(QStringLiteral("cmdAB"), QStringLiteral("循环"), QStringLiteral("循环播放A、B之间的部分"));
    cmdNoAB = button(QStringLiteral("cmdNoAB"), QStringLiteral("取消"), QStringLiteral("取消A、B点"));
    connect(cmdA, &lvButtons_H::Click, this, [this] { cmdA_Click(); });
    connect(cmdB, &lvButtons_H::Click, this, [this] { cmdB_Click(); });
    connect(cmdAB, &lvButtons_H::Click, this, [this] { cmdAB_Click(); });
    connect(cmdNoAB, &lvButtons_H::Click, this, [this] { cmdNoAB_Click(); });

    // Index 0 reads the whole text, 1 the current sentence; 2 and 3 both stop. The last button
    // stays hidden and gets no place in Form_Resize. The lambda below captures i by value, so that
    // every button keeps its own index.
    const char *realCaptions[] = { "读全文", "读这句", "不读了", "不读了" };
    const char *realTips[] = { "从第一句起朗读全文", "热键：F9，朗读当前这一句", "停止朗读", "停止朗读" };
    for (int i = 0; i < 4; ++i) {
        cmdReal[i] = button(QStringLiteral("cmdReal(%1)").arg(i), QString::fromUtf8(realCaptions[i]),
            QString::fromUtf8(realTips[i]));
        connect(cmdReal[i], &lvButtons_H::Click, this, [this, i] { cmdReal_Click(i); });
    }
    cmdReal[3]->hide();
    const char *mciCaptions[] = { "录音", "停止", "播放", "对比" };
    const char *mciTips[]
        = { "热键：F10，录下自己的朗读", "停止录音或播放", "播放录音", "热键：F11，先读当前句，再播放录音" };
    for (int i = 0; i < 4; ++i) {
        cmdMci[i] = button(QStringLiteral("cmdMci(%1)").arg(i), QString::fromUtf8(mciCaptions[i]),
            QString::fromUtf8(mciTips[i]));
        connect(cmdMci[i], &lvButtons_H::Click, this, [this, i] { cmdMci_Click(i); });
    }
    cmdVolumeRec
        = button(QStringLiteral("cmdVolumeRec"), QStringLiteral("录音音量"), QStringLiteral("调节录音音量"));
    cmdVideo = button(QStringLiteral("cmdVideo"), QStringLiteral("视频"), QStringLiteral("观看本课视频"));
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("打印"), QStringLiteral("打印本课课文"));
    connect(cmdVolumeRec, &lvButtons_H::Click, this, [this] { cmdVolumeRec_Click(); });
    connect(cmdVideo, &lvButtons_H::Click, this, [this] { cmdVideo_Click(); });
    connect(cmdPrint, &lvButtons_H::Click, this, [this] { cmdPrint_Click(); });
    cmdVideo->setEnabled(false);

    chkAutoRead = new QCheckBox(picSound);
    chkAutoRead->setObjectName(QStringLiteral("chkAutoRead"));
    lblAutoRead = label(QStringLiteral("lblAutoRead"), QStringLiteral("点击朗读"));
    lblAutoRead->setCursor(Qt::PointingHandCursor);
    lblAutoRead->installEventFilter(this);
    lblRead = label(QStringLiteral("lblRead"), QStringLiteral("读       遍"));
    cmbReadTimes = new QComboBox(picSound);
    cmbReadTimes->setObjectName(QStringLiteral("cmbReadTimes"));
    cmbReadTimes->setMaxVisibleItems(15);
    // Holds state rather than something to look at: the text is the number of readings still to
    // finish, counted down by tmrTimer_Timer, and "0" means that none is pending.
    lblReadTimes = new QLabel(QStringLiteral("0"), picSound);
    lblReadTimes->setObjectName(QStringLiteral("lblReadTimes"));
    lblReadTimes->hide();
    // Two pictures for one spot: index 0 is shown while the player plays, index 1 while it is
    // silent.
    for (int i = 0; i < 2; ++i) {
        imgSound[i] = new QLabel(picSound);
        imgSound[i]->setObjectName(QStringLiteral("imgSound(%1)").arg(i));
        imgSound[i]->setPixmap(mdlGlyphs::Speaker(i == 0));
        imgSound[i]->setAlignment(Qt::AlignCenter);
    }
    imgSound[0]->hide();

    // A child of picState, not of picSound like the other labels, so it is placed separately by
    // CaptionItemsResize.
    lblReview = new QLabel(picState);
    lblReview->setObjectName(QStringLiteral("lblReview"));
    lblReview->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Controls::setForeColour(lblReview, Controls::fromQColor(QColor(Qt::white)));
    OfferColourMenu(lblReview);
    OfferColourMenu(picState);
    OfferColourMenu(lblPrompt);

    // Qt hides a widget when its parent changes, hence the show() after the move.
    dplPrompt->setParent(picSound);
    dplPrompt->show();
    dplPrompt->msDisplay = gNoticeText;
}

// ---------------------------------------------------------------------------------------------
// Load, unload, options

void frmSound::Form_Load()
{
    DockDictionary();
    SaveDraggable();
    ApplySkinStep();
    // The caption was set when the window was made: the main window adds the lesson to it
    // before the window first shows.
    // The own player plays the file the main window's player holds.
    mclsPlayer = std::make_unique<clsMusic>();
    // The lesson comes from the main window. If that window's player holds no file, the path is
    // worked out from the book and lesson numbers; with no valid lesson either, the name stays
    // empty and ReadContent reports that there is no audio.
    m_lesson = CurrentMainLesson();
    const clsMusic *main = MainLessonPlayer();
    QString lessonFile = main ? main->FileName() : QString();
    if (lessonFile.isEmpty() && m_lesson.valid)
        lessonFile = LessonAudioPath(m_lesson.bookId, m_lesson.lessonId);
    mclsPlayer->setFileName(lessonFile);
    // The columns come before the rows, and the player must exist by now, because LoadSentences
    // selects the first row and the click handler stops the player.
    SetContentColumns();
    LoadSentences();
    InstallDragStep();
    // The recorder: a stale recording of an earlier run goes first.
    m_recorder = std::make_unique<VoiceRecorder>();
    m_recordingPlayer = std::make_unique<clsMusic>();
    removeRecording();
    // The list has to be filled before ReadOptions runs, which accepts a stored number of readings
    // only if the list contains it.
    TextWindowParts::FillReadTimes(cmbReadTimes, QStringLiteral("2"));
    SaveHandleStep();
    ApplyLookStep();
    m_videoFile = m_lesson.valid ? LessonText::VideoFile(m_lesson.bookId, m_lesson.lessonId) : QString();
    cmdVideo->setEnabled(!m_videoFile.isEmpty() && QFile::exists(m_videoFile));
    ReadOptions();
    ShowFrame();
    if (!m_sentences.empty())
        lsvContent->scrollToItem(lsvContent->currentItem());
    // Set last: until then lsvContent_ItemClick fills the text panes but starts no reading, so
    // selecting the first sentence during loading stays silent.
    m_formLoaded = true;
}

// Stops the reading and clears its flags first, so that nothing starts a further sentence while
// the window is taken apart. The options are written from the controls, which outlive the
// unloading.
void frmSound::Form_Unload()
{
    tmrTimer.setEnabled(false);
    lblReadTimes->setText(QStringLiteral("0"));
    m_wholeText = false;
    m_compare = false;
    m_formLoaded = false;
    if (mclsPlayer) {
        mclsPlayer->StopPlaying();
        mclsPlayer->setFileName(QString());
    }
    // A running recording is stopped before its recorder is freed, and both objects are gone
    // before the file is deleted. A later tick of tmrRecorder finds the two pointers empty and
    // switches that timer off.
    stopRecorder();
    m_recorder.reset();
    m_recordingPlayer.reset();
    removeRecording();
    StopLessonPlayer();
    SaveLookStep();
    RestoreDraggable();
    UndockDictionary();
    WriteOptions();
    HandBack();
}

void frmSound::ReadOptions()
{
    const QString autoRead
        = mdlDataBase::ReadOptionItem(formName() + QStringLiteral("chkAutoRead"), QStringLiteral("1"));
    // Any stored text but "0" ticks the box, so a missing or unfamiliar value leaves reading on
    // click switched on.
    chkAutoRead->setChecked(autoRead.trimmed() != QLatin1String("0"));
    const QString times
        = mdlDataBase::ReadOptionItem(formName() + QStringLiteral("cmbReadTimes"), QStringLiteral("2"));
    // A stored text that is no item of the list keeps the default.
    if (cmbReadTimes->findText(times.trimmed()) >= 0)
        cmbReadTimes->setCurrentText(times.trimmed());
}

void frmSound::WriteOptions()
{
    mdlDataBase::WriteOptionItem(formName() + QStringLiteral("chkAutoRead"),
        chkAutoRead->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    mdlDataBase::WriteOptionItem(formName() + QStringLiteral("cmbReadTimes"), cmbReadTimes->currentText());
}

// ---------------------------------------------------------------------------------------------
// The sentence table

void frmSound::SetContentColumns()
{
    TextWindowParts::SetColumns(lsvContent, kColumns);
}

// The order of the strings must match kColumns. Start and end sit in columns of width 0, and the
// three text columns get tooltips because long sentences are cut off in the table. The table owns
// the item, being its parent.
void frmSound::AddContentRow(const LessonText::Sentence &s)
{
    auto *item
        = new QTreeWidgetItem(lsvContent, QStringList { s.id, s.start, s.end, s.english, s.chinese, s.note });
    for (int col : { 3, 4, 5 })
        item->setToolTip(col, item->text(col));
}

// Rows are added in the order of m_sentences, so a row's index is also its index in the vector.
// lsvContent_ItemClick and the advance in tmrTimer_Timer depend on that; sorting the table alone
// would pair rows with the wrong sentences.
void frmSound::LoadSentences()
{
    m_sentences.clear();
    if (m_lesson.valid)
        m_sentences = LessonText::LoadSentences(gContentDb, m_lesson.bookId, m_lesson.lessonId);
    for (const LessonText::Sentence &s : m_sentences)
        AddContentRow(s);
    if (!m_sentences.empty()) {
        lsvContent->setCurrentItem(lsvContent->topLevelItem(0));
        lsvContent_ItemClick();
        mclsPlayer->StopPlaying();
    }
}

// Gives -1 when no row is current, so callers check the result before using it as an index.
int frmSound::currentRow() const
{
    QTreeWidgetItem *item = lsvContent->currentItem();
    return item ? lsvContent->indexOfTopLevelItem(item) : -1;
}

// Moves the current row and leaves the rest to the caller, which runs lsvContent_ItemClick to fill
// the panes and start the reading. A row outside the table changes nothing.
void frmSound::selectRow(int row)
{
    if (QTreeWidgetItem *item = lsvContent->topLevelItem(row))
        lsvContent->setCurrentItem(item);
}

// Runs for a click of the learner, for the first row during loading and for each step of a
// whole-text reading. It stops the player, shows the sentence and, where wanted, goes on to
// cmdReal_Click(1).
void frmSound::lsvContent_ItemClick()
{
    mclsPlayer->StopPlaying();
    cmdReal[1]->setEnabled(!m_wholeText);
    ShowPrompt(IdlePrompt);
    const int row = currentRow();
    if (row >= 0 && row < int(m_sentences.size())) {
        const LessonText::Sentence &s = m_sentences[size_t(row)];
        lsvContent->scrollToItem(lsvContent->currentItem());
        // Start before end: changing txtEnd calls sldSoundRange, which reads both boxes. The other
        // way round, the range would be the new end less the previous sentence's start.
        txtStart->setText(s.start);
        txtEnd->setText(s.end);
        rtbEnglish->setPlainText(s.english);
        rtbChinese->setPlainText(s.chinese + QStringLiteral("\r\n") + s.note);
    }
    // A whole-text reading goes on even when the box for reading on click is not ticked.
    if ((chkAutoRead->isChecked() || m_wholeText) && m_formLoaded)
        cmdReal_Click(1);
}

// The slider counts from the start of the sentence, not of the file: marks at 125 and 160 tenths
// give a range of 0 to 35. An end before the start gives an empty range instead of a negative one.
void frmSound::sldSoundRange()
{
    const int range = LessonText::Tenths(txtEnd->text()) - LessonText::Tenths(txtStart->text());
    sldSound->setRange(0, std::max(0, range));
}

// ---------------------------------------------------------------------------------------------
// Reading

void frmSound::ReadContent()
{
    const int start = m_loop.a ? *m_loop.a : LessonText::Tenths(txtStart->text());
    const int end = m_loop.b ? *m_loop.b : LessonText::Tenths(txtEnd->text());
    if (!mclsPlayer->HasAudio()) {
        // Nothing can be read: the reading ends at once instead of waiting for a sound that never comes.
        lblReadTimes->setText(QStringLiteral("0"));
        lblReview->clear();
        m_wholeText = false;
        m_compare = false;
        cmdReal[1]->setEnabled(true);
        setReadControlsEnabled();
        ShowPrompt(kNoAudio, 1);
        return;
    }
    ShowPrompt(kPlaying);
    // The player is stopped before it gets new positions, which are tenths turned into seconds:
    // 160 becomes 16.0. The timer has to be switched on for each reading, since it switches itself
    // off as soon as the player falls silent.
    mclsPlayer->StopPlaying();
    mclsPlayer->setStopPosition(end / 10.0);
    mclsPlayer->setPosition(start / 10.0);
    tmrTimer.setEnabled(true);
    mclsPlayer->Play();
}

// Index 0 starts the whole text, 1 the current sentence, and any other value stops. Index 0 gets
// to the reading by way of lsvContent_ItemClick, which calls this method again with 1; index 1
// leaves m_wholeText alone, so that this inner call does not end the whole-text reading.
void frmSound::cmdReal_Click(int index)
{
    stopRecorder();
    setRecorderUpdates(false);
    m_compare = false;
    // An ordinary reading covers the full sentence, so old A and B marks are dropped. This also
    // stops the player.
    if (index == 0 || index == 1)
        cmdNoAB_Click();
    if (index == 0) {
        if (m_sentences.empty()) {
            ShowPrompt(kNoContent, 1);
        } else {
            // Must be set before the row is selected: lsvContent_ItemClick looks at it to start
            // the reading and to disable the button for a single sentence.
            m_wholeText = true;
            lblReview->setText(kWholeText);
            setReadControlsEnabled();
            selectRow(0);
            lsvContent_ItemClick();
        }
    } else if (index == 1) {
        if (txtStart->text().isEmpty()) {
            ShowPrompt(kNoSentence, 1);
        } else {
            if (!m_wholeText)
                lblReview->setText(kThisSentence);
            // Every sentence starts with the full number of readings, in a whole-text reading too.
            lblReadTimes->setText(cmbReadTimes->currentText());
            ReadContent();
        }
    } else {
        // Reached from the stop buttons and from tmrTimer_Timer after the last sentence of a
        // whole-text reading. The timer is switched off here, so the pictures it would have
        // changed are set by hand.
        cmdReal[1]->setEnabled(true);
        lblReview->clear();
        mclsPlayer->StopPlaying();
        tmrTimer.setEnabled(false);
        imgSound[0]->hide();
        imgSound[1]->show();
        lblReadTimes->setText(QStringLiteral("0"));
        ShowPrompt(IdlePrompt);
        m_wholeText = false;
        mdlFunction::PlayUiSound(QStringLiteral("Finish"));
    }
    setReadControlsEnabled();
}

// The loop belongs to a single sentence, so its buttons and the slider are locked while the whole
// text is read. Call this after each change of m_wholeText.
void frmSound::setReadControlsEnabled()
{
    for (QWidget *w : std::initializer_list<QWidget *> { cmdA, cmdB, cmdAB, cmdNoAB, sldSound })
        w->setEnabled(!m_wholeText);
}

// Moves the slider, detects the end of a reading and decides what comes next. It runs while a
// sentence plays and ends its own timer afterwards.
void frmSound::tmrTimer_Timer()
{
    const int s = LessonText::Tenths(txtStart->text());
    const double p = mclsPlayer->Position();
    // The slider follows the position to the tenth of a second.
    const int value = int(std::lround(p * 10)) - s;
    // At position 14.3 in a sentence starting at 125 tenths the value is 143 - 125 = 18. Positions
    // outside the sentence leave the slider where it is.
    if (value >= sldSound->minimum() && value <= sldSound->maximum())
        sldSound->setValue(value);
    const int e = m_loop.b ? *m_loop.b : LessonText::Tenths(txtEnd->text());
    // The end: the player has stopped by itself at the end mark, after the last sound was heard.
    // Under a heavy load the clock's position can run ahead of what has been heard; the position
    // alone ends a reading only when the player's own stop never came.
    const bool ended = mclsPlayer->AtEnd() || e / 10.0 + 0.3 <= p;
    // State 1 means playing. Each way through this block restarts or stops the player, so that the
    // same end is not counted again at the next tick.
    if (mclsPlayer->State() == 1 && ended) {
        sldSound->setValue(sldSound->maximum());
        // Sent after every single reading, before the count is looked at: three readings of a
        // sentence send it three times.
        emit ReadingEnded();
        // In a comparison the recording follows the first reading. Setting the count to 1 makes
        // the code below finish the sentence, whatever number of readings is chosen; otherwise the
        // next one would start over the recording.
        if (m_compare) {
            cmdMci_Click(2);
            lblReadTimes->setText(QStringLiteral("1"));
            m_compare = false;
        }
        const int n = lblReadTimes->text().toInt();
        // With 3 readings chosen, the first end lowers the count to 2 and announces reading 3 - 2
        // + 1 = 2, the second lowers it to 1 and announces reading 3; the third end finds 1 and
        // finishes. The prompt comes after ReadContent, which puts up its own text.
        if (n > 1) {
            lblReadTimes->setText(QString::number(n - 1));
            ReadContent();
            ShowPrompt(QStringLiteral("正在朗读英语原文，正在朗读第%1遍。")
                           .arg(cmbReadTimes->currentText().toInt() - lblReadTimes->text().toInt() + 1));
        } else if (n == 1) {
            lblReadTimes->setText(QStringLiteral("0"));
            mclsPlayer->StopPlaying();
            ShowPrompt(IdlePrompt);
            // The next row's click handler loads its marks and starts it with a fresh count. With
            // three sentences, row 2 has no successor, and the stop branch clears up after the
            // whole text.
            if (m_wholeText) {
                const int row = currentRow();
                if (row + 1 < int(m_sentences.size())) {
                    selectRow(row + 1);
                    lsvContent_ItemClick();
                } else {
                    cmdReal_Click(2);
                }
            }
        } else {
            mclsPlayer->StopPlaying();
        }
    }
    // Asked again, because the block above may have stopped the player or started another reading.
    // The timer may end only if nothing plays now.
    const bool playing = mclsPlayer->State() == 1;
    imgSound[0]->setVisible(playing);
    imgSound[1]->setVisible(!playing);
    if (!playing)
        tmrTimer.setEnabled(false);
}

bool frmSound::readingTimerRunning() const
{
    return tmrTimer.isEnabled();
}

// ---------------------------------------------------------------------------------------------
// The A-B loop

void frmSound::cmdA_Click()
{
    m_loop.SetA(sldSound->value(), LessonText::Tenths(txtStart->text()));
    txtA->setText(m_loop.a ? QString::number(*m_loop.a) : QString());
    txtB->setText(m_loop.b ? QString::number(*m_loop.b) : QString());
    sldSound->update();
}

void frmSound::cmdB_Click()
{
    m_loop.SetB(sldSound->value(), LessonText::Tenths(txtStart->text()));
    txtA->setText(m_loop.a ? QString::number(*m_loop.a) : QString());
    txtB->setText(m_loop.b ? QString::number(*m_loop.b) : QString());
    sldSound->update();
}

// Calls ReadContent directly, because cmdReal_Click(1) would clear the A and B marks first. A mark
// that is not set is replaced by the sentence's own.
void frmSound::cmdAB_Click()
{
    lblReadTimes->setText(cmbReadTimes->currentText());
    ReadContent();
}

void frmSound::cmdNoAB_Click()
{
    m_loop.Clear();
    txtA->clear();
    txtB->clear();
    sldSound->update();
    mclsPlayer->StopPlaying();
}

// ---------------------------------------------------------------------------------------------
// The voice recorder

QString frmSound::RecordingFile()
{
    // The name is joined on without a separator, so DataPath() has to end in one.
    return mdlFunction::DataPath() + kRecordingName;
}

// The flag and the file go together, so that no playback is offered for a deleted recording.
// Removing a file that does not exist merely fails quietly.
void frmSound::removeRecording()
{
    m_hasRecording = false;
    QFile::remove(RecordingFile());
}

bool frmSound::recorderUpdating() const
{
    return tmrRecorder.isEnabled();
}

void frmSound::setRecorderUpdates(bool on)
{
    tmrRecorder.setEnabled(on);
}

// Ends both recording and playback. m_hasRecording changes only if a recording was running, and
// one of zero length does not count. Either pointer may be null, before Form_Load has made it or
// after Form_Unload has freed it.
void frmSound::stopRecorder()
{
    if (m_recorder && m_recorder->isRecording()) {
        m_recorder->stop();
        m_hasRecording = m_recorder->lengthMs() > 0;
    }
    if (m_recordingPlayer)
        m_recordingPlayer->StopPlaying();
}

void frmSound::cmdMci_Click(int index)
{
    if (!m_recorder)
        return;
    switch (index) {
    case 0:
        // The order matters: stopRecorder may set m_hasRecording for the recording it ends, so the
        // flag is cleared after it; and the player gives up the file name before the recorder
        // writes to the same file.
        setRecorderUpdates(true);
        stopRecorder();
        m_recordingPlayer->setFileName(QString());
        m_hasRecording = false;
        QDir().mkpath(mdlFunction::DataPath());
        if (!m_recorder->start(RecordingFile())) {
            setRecorderUpdates(false);
            ShowPrompt(kCannotRecord, 1);
        }
        break;
    case 1:
        setRecorderUpdates(false);
        stopRecorder();
        ShowPrompt(IdlePrompt);
        break;
    case 2:
        // Pressed during a recording, this ends the recording and plays it at once. With nothing
        // recorded, the next tick of mciRecorder_StatusUpdate restores the idle prompt and
        // switches the updates off.
        setRecorderUpdates(true);
        stopRecorder();
        if (m_hasRecording) {
            m_recordingPlayer->setFileName(RecordingFile());
            m_recordingPlayer->setPosition(0);
            m_recordingPlayer->Play();
        }
        break;
    case 3:
        // A recording still running is accepted if it has some length, because the reading started
        // below stops it and thereby keeps it.
        if (m_recorder->lengthMs() <= 0 || (!m_hasRecording && !m_recorder->isRecording())) {
            ShowPrompt(kNoRecording, 1);
        } else if (m_wholeText) {
            ShowPrompt(kStopWholeFirst, 1);
        } else if (cmdReal[1]->isEnabled()) {
            // cmdReal_Click clears m_compare, so the flag is set after the call; set before it,
            // the recording would never follow the sentence.
            cmdReal_Click(1);
            m_compare = true;
        }
        break;
    default:
        break;
    }
}

// Shows the length recorded so far or the place in the playback, whichever is running. When
// neither is, it restores the idle prompt and ends its own timer, so the end of a playback needs
// no other handling.
void frmSound::mciRecorder_StatusUpdate()
{
    if (m_recorder && m_recorder->isRecording()) {
        ShowPrompt(kRecording + LessonText::RecorderSeconds(m_recorder->lengthMs()));
        return;
    }
    if (m_recordingPlayer && m_recordingPlayer->State() == 1 && !m_recordingPlayer->AtEnd()) {
        ShowPrompt(kPlayingRecording
            + LessonText::RecorderSeconds(qint64(std::lround(m_recordingPlayer->Position() * 1000))));
        return;
    }
    ShowPrompt(IdlePrompt);
    setRecorderUpdates(false);
}

void frmSound::cmdVolumeRec_Click()
{
    // splitCommand respects quotes, so a program path with spaces stays in one piece; the
    // remaining parts become its arguments. An empty setting is tested first, as an empty list has
    // no first element. After a failed start the button stays disabled.
    const QStringList command = QProcess::splitCommand(
        InstallationSettings::value(QStringLiteral("Tools"), QStringLiteral("RecordVolume")));
    const bool started = !command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1));
    if (started) {
        mdlFunction::PlayUiSound(QStringLiteral("Button"));
    } else {
        mdlFunction::PlayUiSound(QStringLiteral("Error"));
        cmdVolumeRec->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Video and printing

void frmSound::cmdVideo_Click()
{
    mdlFunction::PlayUiSound(QStringLiteral("Button"));
    // Looked up again, because the file may have disappeared since Form_Load enabled the button.
    if (!QFile::exists(m_videoFile)) {
        cmdVideo->setEnabled(false);
        return;
    }
    openWithDesktop(m_videoFile);
}

void frmSound::cmdPrint_Click()
{
    const QString site = InstallationSettings::value(QStringLiteral("Print"), QStringLiteral("SiteText"));
    // The document is built anew in the hidden rtbPrint for each printing, from the loaded
    // sentences and not from what the panes show. A failed print and one of no pages get the same
    // message.
    LessonText::BuildPrintDocument(
        *rtbPrint->document(), site, m_lesson.bookText, m_lesson.lessonText, m_sentences);
    const mdlPrintRTB::PrintResult result = mdlPrintRTB::PrintRTB(rtbPrint, 1440, 1440, 1440, 1440);
    if (!result.ok() || result.pages == 0)
        ShowPrompt(kNoPrinter, 1);
}

// ---------------------------------------------------------------------------------------------
// Keys, the dictionary and the events of the controls

bool frmSound::Form_KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    if (Controls::isFunctionKeyCommand(modifiers)) {
        switch (key) {
        case Qt::Key_F9:
            cmdReal_Click(1);
            return true;
        case Qt::Key_F10:
            cmdMci_Click(0);
            return true;
        case Qt::Key_F11:
            cmdMci_Click(3);
            return true;
        default:
            return false;
        }
    }
    if (modifiers == Qt::AltModifier && key == Qt::Key_Space) {
        ToggleMaximised();
        return true;
    }
    return false;
}

void frmSound::rtbEnglish_SelChange()
{
    // The signal also comes when a selection is cleared, for instance by showing another sentence;
    // the empty text is then not looked up.
    const QString word = rtbEnglish->textCursor().selectedText().trimmed();
    if (word.isEmpty() || word == QLatin1String("set colour") || word == QLatin1String("set font"))
        return;
    DictionaryDock::LookUp(word);
}

bool frmSound::eventFilter(QObject *watched, QEvent *event)
{
    // Queued, because the mouse press that gives the focus is still being handled and would undo a
    // selection made right now.
    if (watched == txtStart && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(txtStart, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        // Mouse events of a text pane arrive at its viewport, not at the pane itself. Finishing a
        // selection brings back a hidden dictionary; the word itself is looked up by
        // rtbEnglish_SelChange.
        if (watched == rtbEnglish->viewport() && rtbEnglish->textCursor().hasSelection()) {
            if (QWidget *dictionary = DictionaryDock::dictionary(); dictionary && dictionary->isHidden())
                dictionary->show();
        }
        // The label acts as part of the check box, and returning true keeps the release from being
        // handled further.
        if (watched == lblAutoRead && me->button() == Qt::LeftButton) {
            chkAutoRead->click();
            return true;
        }
    }
    return ChildWindowFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Layout

void frmSound::CaptionItemsResize()
{
    if (!lblReview)
        return;
    // In a bar 11400 twips wide the label runs from 8100 to 10300, leaving 1100 at the right.
    const int w = Twips::fromPixels(picState->width());
    // Left of the caption buttons, 100 twips from the right edge of what they leave.
    placeTwips(lblReview, std::max(0, w - 1100 - 2200), 30, 2200, 240);
}

void frmSound::Form_Resize()
{
    // The constructor sets the window's size before the controls exist, so a resize has to be
    // harmless without them.
    if (!picSound)
        return;
    picSound->setGeometry(client()->rect());
    CaptionItemsResize();
    const int w = Twips::fromPixels(picSound->width());
    const int h = Twips::fromPixels(picSound->height());
    const int left = 150;
    const int right = w - 150;
    const int width = std::max(2000, right - left);

    // The bottom rows: buttons, the slider with its marks, then the options and the ticker.
    const int optionsTop = h - 420;
    // Worked out from the bottom up, so the table takes the height that is left. At a height of
    // 8000 the options stand at 7580, the buttons at 7130, the slider at 6650 and the texts at
    // 4630, which leaves the table 4410.
    const int buttonsTop = optionsTop - 450;
    const int sliderTop = buttonsTop - 480;
    const int textsHeight = 1900;
    const int textsTop = sliderTop - 120 - textsHeight;
    const int tableHeight = std::max(900, textsTop - 120 - 100);
    placeTwips(lsvContent, left, 100, width, tableHeight);
    placeTwips(imgFormat, left, 100 + tableHeight + 30, width, 45);

    int y = 100 + tableHeight + 120;
    const int textLeft = left + 600;
    const int textWidth = std::max(1000, right - textLeft);
    const int boxHeight = (textsHeight - 120) / 2;
    placeTwips(lblEnglish, left, y + 60, 560, 300);
    placeTwips(rtbEnglish, textLeft, y, textWidth, boxHeight);
    y += boxHeight + 120;
    placeTwips(lblChinese, left, y + 60, 560, 300);
    placeTwips(rtbChinese, textLeft, y, textWidth, boxHeight);

    // Marks and slider.
    y = sliderTop;
    placeTwips(txtStart, left, y, 600, 330);
    placeTwips(txtA, left + 660, y, 600, 330);
    const int abWidth = 4 * 780;
    const int sliderLeft = left + 1320;
    // The slider takes what the four boxes and four buttons leave. With the right edge at 11250 it
    // starts at 1470 and is 5220 wide; the buttons then begin at 8190, and the last one ends
    // exactly at 11250.
    const int sliderWidth = std::max(600, right - sliderLeft - 1320 - abWidth - 120);
    placeTwips(sldSound, sliderLeft, y - 30, sliderWidth, 400);
    placeTwips(txtB, sliderLeft + sliderWidth + 60, y, 600, 330);
    placeTwips(txtEnd, sliderLeft + sliderWidth + 720, y, 600, 330);
    int x = right - abWidth + 60;
    for (lvButtons_H *b : { cmdA, cmdB, cmdAB, cmdNoAB }) {
        placeTwips(b, x, y, 720, 345);
        x += 780;
    }

    // The readings, the recorder, the video and printing.
    x = left;
    for (int i = 0; i < 3; ++i) {
        placeTwips(cmdReal[i], x, buttonsTop, 900, 375);
        x += 960;
    }
    x += 120;
    for (int i = 0; i < 4; ++i) {
        placeTwips(cmdMci[i], x, buttonsTop, 720, 375);
        x += 780;
    }
    placeTwips(cmdVolumeRec, x, buttonsTop, 1000, 375);
    x += 1180;
    placeTwips(cmdVideo, x, buttonsTop, 720, 375);
    x += 780;
    placeTwips(cmdPrint, x, buttonsTop, 720, 375);
    placeTwips(imgSound[0], right - 330, buttonsTop + 30, 330, 330);
    placeTwips(imgSound[1], right - 330, buttonsTop + 30, 330, 330);

    // lblAutoRead and lblRead 800 twips from the right edge, the check box at lblRead's left, the
    // combo centred on lblRead, the ticker up to 80 twips before the check box.
    const int readWidth = 1300;
    const int readLeft = right - 800 - readWidth + 400;
    {
        // The combo sits in the gap between "读" and "遍", whatever font the learner chose.
        const int blank = std::max(1, QFontMetrics(lblRead->font()).horizontalAdvance(QChar(0x00A0)));
        // Enough non-breaking spaces to span 760 twips, but at least seven. If that is 50 pixels,
        // a space of 4 pixels gives 12 of them, while one of 10 pixels would give 5 and is raised
        // to 7.
        const int blanks = std::max(7, Twips::toPixels(760) / blank);
        lblRead->setText(QStringLiteral("读") + QString(blanks, QChar(0x00A0)) + QStringLiteral("遍"));
    }
    placeTwips(lblRead, readLeft, optionsTop + 40, readWidth, 300);
    placeTwips(cmbReadTimes, readLeft + 220, optionsTop, 680, 330);
    const int autoLeft = readLeft - 1200;
    placeTwips(lblAutoRead, autoLeft + 280, optionsTop + 40, 900, 300);
    placeTwips(chkAutoRead, autoLeft, optionsTop + 30, 255, 255);
    placeTwips(dplPrompt, left, optionsTop, std::max(0, autoLeft - 80 - left), 330);
    dplPrompt->setDispRun(true);

    // Of the table width left after "句数", "英文" and "中文" take 40 % each and "注释" 15 %.
    const int rest = std::max(0, lsvContent->maximumViewportSize().width() - lsvContent->columnWidth(0) - 4);
    // Done after the table has its new size, on which the width to share depends. A rest of 700
    // gives 280, 280 and 105; the remaining 35 stay free.
    lsvContent->setColumnWidth(3, rest * 40 / 100);
    lsvContent->setColumnWidth(4, rest * 40 / 100);
    lsvContent->setColumnWidth(5, rest * 15 / 100);
}
