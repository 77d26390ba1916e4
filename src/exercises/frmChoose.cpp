/*
 * Runs a listening test: a sentence is read aloud and the learner picks the matching one, or the
 * one that follows, from four choices. cmdLesson_Click loads the pool; cmdStart_Click draws a
 * question and starts the timers that lead through cmdRepeat_Click to ReadContent. While a reading
 * plays, tmrTimer_Timer watches for its end and starts the pause before the next one, with
 * lblReadTimes holding the readings left. lblAnswer_Click judges the choice, has cmdAnswer_Click
 * show the answer and may start tmrNext, which leads back to cmdStart_Click. These steps share
 * morsRecContent, m_question, m_asked, mlngRight and the player.
 */
#include "exercises/frmChoose.h"

#include "frame/clsMusic.h"
#include "frame/ctlDisplay.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlGlyphs.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/lvButtons_H.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

const QString frmChoose::kTooFew = QStringLiteral("本课内容过少，不能创建选择题");
const QString frmChoose::kNoNextPair = QStringLiteral("所选课文中没有可接下句的句子，不能创建“接下句”选择题");
const QString frmChoose::kLookFirst = QStringLiteral("先看清答案");
const QString frmChoose::kReading = QStringLiteral("正在朗读题目");
const QString frmChoose::kReadOver = QStringLiteral("朗读结束。请根据您听到的英语句子，作出正确的选择。");
const QString frmChoose::kUserStop = QStringLiteral("用户终止");
const QString frmChoose::kWaitNext = QStringLiteral("正在等待自动进入下一个选择");
const QString frmChoose::kNoAudio = QStringLiteral("没找到语音文件。");

namespace {
const QString kItemReadTimes = QStringLiteral("frmChoosecmbReadTimes");
const QString kItemLesson = QStringLiteral("frmChoosetxtLesson");
const QString kModeCurrent = QStringLiteral("选出当前句");
const QString kModeNext = QStringLiteral("接出下一句");
const QString kLessonTip = QStringLiteral("当范围为本册时有效，课号之间用英文“,”间隔（例如1,5,27）");
const QString kSpaceTip = QStringLiteral("朗读多次时，每次之间间隔的秒数");
const QString kWaitTip = QStringLiteral("0秒为不自动进入下一题");
const QColor kGoodRate(0, 110, 60);
const QColor kPoorRate(200, 40, 40);
// Success rates from this value on show in the good colour.
constexpr double kGoodRateFrom = 60.0;

QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

QPixmap answerPicture(int kind, int letter)
{
    // kind 0: chosen, 1: plain, 2: the right-answer mark.
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == 2) {
        p.setPen(QPen(QColor(30, 150, 60), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(4, 11), QPointF(9, 16));
        p.drawLine(QPointF(9, 16), QPointF(18, 5));
        return pm;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kind == 0 ? QColor(230, 126, 34) : QColor(46, 117, 182));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QString(QChar(u'A' + letter)));
    return pm;
}

// "#0.##%": two decimals at most, no trailing zeros.
QString percentText(double ratio)
{
    // Rounding happens on hundredths of a percent: 2 of 3 gives 6667 / 100, so 66.67%. The point
    // stops the loop below, so 100.00 loses the zeros after the point but not those before it and
    // ends as 100%.
    QString s = QString::number(std::round(ratio * 10000.0) / 100.0, 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s + u'%';
}

// setCurrentIndex alone does not emit activated, and the timer intervals are set in slots of that
// signal, so it is emitted by hand. A text that is not in the list leaves both the choice and the
// interval as they were.
void selectText(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    if (i >= 0) {
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
}
}

frmChoose::frmChoose(QWidget *parent)
    : ChildWindowFrame(QStringLiteral("frmChoose"), Features { true, true, false, false }, parent)
{
    resize(Twips::toPixels(10500), Twips::toPixels(7800));
    for (Timer *t : { &tmrReadyRead, &tmrRead, &tmrTimer, &tmrReadContent, &tmrNext })
        t->setParent(this);
    // A new question is first read about 300 + 100 ms after cmdStart_Click has built it; until
    // then the prompt kLookFirst stands in the status line.
    tmrReadyRead.setInterval(300);
    tmrRead.setInterval(100);
    tmrTimer.setInterval(100);
    // This timer and tmrRead, tmrReadContent and tmrNext switch themselves off first, so each
    // start gives one call; tmrTimer keeps ticking until it is switched off.
    connect(&tmrReadyRead, &Timer::timeout, this, [this] {
        tmrReadyRead.setEnabled(false);
        tmrRead.setEnabled(true);
    });
    connect(&tmrRead, &Timer::timeout, this, [this] {
        tmrRead.setEnabled(false);
        cmdRepeat_Click();
    });
    connect(&tmrTimer, &Timer::timeout, this, &frmChoose::tmrTimer_Timer);
    connect(&tmrReadContent, &Timer::timeout, this, [this] {
        tmrReadContent.setEnabled(false);
        ReadContent();
    });
    connect(&tmrNext, &Timer::timeout, this, [this] {
        tmrNext.setEnabled(false);
        cmdStart_Click();
    });
    buildControls();
}

frmChoose::~frmChoose() = default;

void frmChoose::buildControls()
{
    lblBNext = new QLabel(picState);
    lblBNext->setObjectName(QStringLiteral("lblBNext"));
    lblBNext->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lblBNext, 0, 45, 3000, 210);

    picSound = new PictureBox(client());
    picSound->setAutoRedraw(true);
    picSound->setObjectName(QStringLiteral("picSound"));
    // The body covers the client area: its empty points drag the window.
    mdlDragObject::DragByEmptyPoints(picSound);
    picSound->installEventFilter(this);

    // The labels get the event filter because eventFilter turns clicks on them into answers and
    // check box changes.
    const auto label = [this](const QString &name, const QString &text, int left, int top, int width) {
        // A label with a run of blanks holds a list in them.
        QLabel *l = text.contains(QStringLiteral("  ")) ? new BlankLabel(text, picSound)
                                                        : new QLabel(text, picSound);
        l->setObjectName(name);
        placeTwips(l, left, top, width, 300);
        l->installEventFilter(this);
        OfferColourMenu(l);
        return l;
    };
    const auto check = [this](const QString &name, int left, int top) {
        auto *c = new QCheckBox(picSound);
        c->setObjectName(name);
        placeTwips(c, left, top + 30, 255, 255);
        return c;
    };
    // boxes has to be a member array: the slot keeps a reference to it after this call, and
    // pairClicked compares its address to recognise the range pair.
    const auto pair = [&](std::array<QCheckBox *, 2> &boxes, std::array<QLabel *, 2> &labels, const char *box,
                          const char *lbl, const QString &t0, const QString &t1, int left, int top) {
        for (int i = 0; i < 2; ++i) {
            boxes[i] = check(QStringLiteral("%1(%2)").arg(QLatin1String(box)).arg(i), left + i * 1100, top);
            labels[i] = label(QStringLiteral("%1(%2)").arg(QLatin1String(lbl)).arg(i), i ? t1 : t0,
                left + i * 1100 + 280, top, 780);
            connect(boxes[i], &QCheckBox::toggled, this, [this, &boxes, i] { pairClicked(boxes, i); });
        }
    };

    // Range, lesson list and pool size.
    pair(chkText, lblText, "chkText", "lblText", QStringLiteral("本册"), QStringLiteral("本课"), 120, 100);
    lblLesson = label(QStringLiteral("lblLesson"), QStringLiteral("选定课文："), 2500, 100, 1000);
    txtLesson = new QLineEdit(picSound);
    txtLesson->setObjectName(QStringLiteral("txtLesson"));
    txtLesson->setToolTip(kLessonTip);
    placeTwips(txtLesson, 3450, 70, 2200, 330);
    connect(txtLesson, &QLineEdit::returnPressed, this, [this] { cmdLesson_Click(); });
    cmdLesson = new lvButtons_H(QStringLiteral("确定"), picSound);
    cmdLesson->setObjectName(QStringLiteral("cmdLesson"));
    placeTwips(cmdLesson, 5750, 60, 700, 345);
    connect(cmdLesson, &lvButtons_H::Click, this, [this] { cmdLesson_Click(); });
    lblSum = label(QStringLiteral("lblSum"), QStringLiteral("共　句"), 6700, 100, 1500);

    // Direction, mode, question display.
    pair(chkTo, lblTo, "chkTo", "lblTo", QStringLiteral("英译中"), QStringLiteral("中译英"), 120, 500);
    pair(chkNext, lblNext, "chkNext", "lblNext", QStringLiteral("当前句"), QStringLiteral("接下句"), 2500,
        500);
    lblNext[0]->setToolTip(QStringLiteral("选择出当前朗读句子的译文"));
    lblNext[1]->setToolTip(QStringLiteral("选择出当前朗读句子在课文中下一句的译文"));
    chkDisplay = check(QStringLiteral("chkDisplay"), 4900, 500);
    lblDisplay = label(QStringLiteral("lblDisplay"), QStringLiteral("显示题目"), 5180, 500, 1000);
    // lblQuestion is created further down, so the box must not be toggled before buildControls has
    // got there.
    connect(chkDisplay, &QCheckBox::toggled, this, [this](bool on) { lblQuestion->setVisible(on); });

    // Readings, pause, automatic advance.
    const auto comboIn = [this](const QString &name, const QStringList &items, int left, int top) {
        auto *c = new QComboBox(picSound);
        c->setObjectName(name);
        c->addItems(items);
        c->setMaxVisibleItems(15);
        placeTwips(c, left, top, 780, 330);
        return c;
    };
    lblRead = label(QStringLiteral("lblRead"), QStringLiteral("读       遍"), 120, 900, 1500);
    cmbReadTimes = comboIn(QStringLiteral("cmbReadTimes"), QStringList(), 400, 880);
    lblSpace = label(QStringLiteral("lblSpace"), QStringLiteral("隔       秒"), 1700, 900, 1500);
    lblSpace->setToolTip(kSpaceTip);
    cmbSpace = comboIn(QStringLiteral("cmbSpace"), QStringList(), 1980, 880);
    cmbSpace->setToolTip(kSpaceTip);
    cmbSecond = comboIn(QStringLiteral("cmbSecond"), QStringList(), 3300, 880);
    cmbSecond->setToolTip(kWaitTip);
    lblWait = label(QStringLiteral("lblWait"), QStringLiteral("秒后自动下一题"), 4130, 900, 1700);
    lblWait->setToolTip(kWaitTip);
    // These two lists take their final place from the blanks of their labels, so the coordinates
    // given to comboIn for them are provisional.
    PlaceListInBlanks(lblRead, cmbReadTimes);
    PlaceListInBlanks(lblSpace, cmbSpace);
    // Seconds become milliseconds, so 5 gives an interval of 5000; 0 gives 0, which
    // lblAnswer_Click reads as no automatic advance.
    connect(cmbSecond, &QComboBox::activated, this,
        [this] { tmrNext.setInterval(numberOf(cmbSecond->currentText()) * 1000); });
    connect(cmbSpace, &QComboBox::activated, this,
        [this] { tmrReadContent.setInterval(numberOf(cmbSpace->currentText()) * 1000); });

    // Counters.
    const QString doneTexts[5] = { QString(), QStringLiteral("答题"), QStringLiteral("正确"),
        QStringLiteral("错误"), QStringLiteral("成功率") };
    const int doneLefts[4] = { 6100, 7200, 8300, 9400 };
    // lblDone(0) stays empty and hidden, so the captions 1 to 4 belong to the figures lblNum 0 to
    // 3: answered, right, wrong and success rate.
    for (int i = 0; i < 5; ++i) {
        lblDone[i]
            = label(QStringLiteral("lblDone(%1)").arg(i), doneTexts[i], i ? doneLefts[i - 1] : 0, 900, 560);
        if (i == 0)
            lblDone[i]->hide();
    }
    for (int i = 0; i < 4; ++i) {
        lblNum[i]
            = label(QStringLiteral("lblNum(%1)").arg(i), i == 3 ? QStringLiteral("0%") : QStringLiteral("0"),
                doneLefts[i] + (i == 3 ? 620 : 480), 900, i == 3 ? 900 : 560);
        QFont f = lblNum[i]->font();
        f.setBold(true);
        lblNum[i]->setFont(f);
    }

    // Question and answers.
    lblQuestion = label(QStringLiteral("lblQuestion"), QString(), 450, 1400, 9000);
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    {
        QFont f = lblQuestion->font();
        f.setPointSizeF(f.pointSizeF() * 1.25);
        f.setBold(true);
        lblQuestion->setFont(f);
    }
    lblQuestion->hide();
    for (int i = 0; i < 4; ++i) {
        lblAnswer[i] = label(QStringLiteral("lblAnswer(%1)").arg(i), QString(), 450, 2000 + i * 700, 9000);
        lblAnswer[i]->setWordWrap(true);
        lblAnswer[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblAnswer[i]->setCursor(Qt::PointingHandCursor);
        lblAnswer[i]->setMouseTracking(true);
        QFont f = lblAnswer[i]->font();
        f.setPointSizeF(f.pointSizeF() * 1.15);
        lblAnswer[i]->setFont(f);
    }
    // i % 4 is the choice and i / 4 the kind: 0 to 3 chosen, 4 to 7 plain, 8 to 11 the
    // right-answer mark. The other methods rely on the offsets 4 and 8.
    for (int i = 0; i < 12; ++i) {
        auto *img = new QLabel(picSound);
        img->setObjectName(QStringLiteral("imgAnswer(%1)").arg(i));
        img->setPixmap(answerPicture(i < 4 ? 0 : i < 8 ? 1 : 2, i % 4));
        placeTwips(img, 100, 0, 330, 330);
        imgAnswer[i] = img;
        if (i >= 8)
            img->hide();
    }

    // Button row.
    const auto button = [this](const QString &name, const QString &caption, const QString &tip) {
        auto *b = new lvButtons_H(caption, picSound);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setEnabled(false);
        OfferColourMenu(b);
        return b;
    };
    cmdStart = button(QStringLiteral("cmdStart"), QStringLiteral("下一题C"), QStringLiteral("也可用F10键"));
    cmdAnswer = button(QStringLiteral("cmdAnswer"), QStringLiteral("答案N"), QStringLiteral("也可用F11键"));
    cmdRepeat = button(QStringLiteral("cmdRepeat"), QStringLiteral("重读R"), QStringLiteral("也可用F9键"));
    cmdStop = button(QStringLiteral("cmdStop"), QStringLiteral("停止T"), QStringLiteral("也可用F12键"));
    connect(cmdStart, &lvButtons_H::Click, this, [this] { cmdStart_Click(); });
    connect(cmdAnswer, &lvButtons_H::Click, this, [this] { cmdAnswer_Click(); });
    connect(cmdRepeat, &lvButtons_H::Click, this, [this] { cmdRepeat_Click(); });
    connect(cmdStop, &lvButtons_H::Click, this, [this] { cmdStop_Click(); });
    for (int i = 0; i < 2; ++i) {
        imgSound[i] = new QLabel(picSound);
        imgSound[i]->setObjectName(QStringLiteral("imgSound(%1)").arg(i));
        imgSound[i]->setPixmap(mdlGlyphs::Speaker(i == 1));
        imgSound[i]->setAlignment(Qt::AlignCenter);
    }
    imgSound[1]->hide();
    imgFormat = new QLabel(picSound);
    imgFormat->setObjectName(QStringLiteral("imgFormat"));
    imgFormat->setPixmap(answerPicture(1, 0).scaled(18, 18));
    imgFormat->hide();
    // Qt hides a widget that is given a new parent, hence the show.
    dplPrompt->setParent(picSound);
    dplPrompt->show();

    // Hidden state.
    lblReadTimes = new QLabel(QStringLiteral("1"), picSound);
    // lblReadTimes counts the readings left; txtStart and txtEnd hold the bounds of the asked
    // sentence for ReadContent and tmrTimer_Timer.
    lblReadTimes->setObjectName(QStringLiteral("lblReadTimes"));
    lblReadTimes->hide();
    txtStart = new QLineEdit(picSound);
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtStart->hide();
    txtEnd = new QLineEdit(picSound);
    txtEnd->setObjectName(QStringLiteral("txtEnd"));
    txtEnd->hide();

    OfferColourMenu(picState);
    OfferColourMenu(lblBNext);
    // The window is not loaded yet, so these toggles set the pairs without loading a pool.
    chkText[0]->setChecked(true);
    chkTo[0]->setChecked(true);
    chkNext[0]->setChecked(true);
    showPlainAnswerPictures();
}

// ---------------------------------------------------------------------------------------------
// Load, unload, options

void frmChoose::Form_Load()
{
    // The base's order, but with two repaints in ShowFrame. Prepare comes before the window is
    // shown, so the options and the pool are in place by then; FirstAction needs the enabled state
    // of cmdStart that Prepare leaves behind.
    SaveDraggable();
    ApplySkinStep();
    InstallDragStep();
    SaveHandleStep();
    Prepare();
    ApplyLookStep();
    ShowFrame(2);
    FirstAction();
}

void frmChoose::Prepare()
{
    // Unchecking one box of the pair checks the other, so the range starts as the current lesson
    // unless mReadOption finds a stored choice.
    chkText[0]->setChecked(false);
    // The lists must be filled before selectText and mReadOption can choose in them.
    cmbSecond->addItems(numbers(0, 30));
    selectText(cmbSecond, QStringLiteral("0"));
    cmbReadTimes->addItems(numbers(1, 20) + QStringList { "30", "40", "50", "60", "70", "80", "90", "100" });
    selectText(cmbReadTimes, QStringLiteral("5"));
    cmbSpace->addItems(numbers(1, 20) + QStringList { "30", "40", "50", "60" });
    selectText(cmbSpace, QStringLiteral("3"));
    const QString stored = mdlDataBase::ReadOptionItem(kItemReadTimes, QStringLiteral("90"));
    // A stored count is cut to a whole number and must be one the list offers: 12.5 selects 12,
    // while 25 is not offered and selects 90.
    const QString times = QString::number(int(ChoosePool::LeadingNumber(stored)));
    selectText(cmbReadTimes, cmbReadTimes->findText(times) >= 0 ? times : QStringLiteral("90"));
    txtLesson->setText(mdlDataBase::ReadOptionItem(kItemLesson, QString()));
    mReadOption();
    // Comes last, because it reads the range box and the lesson list set just above.
    cmdLesson_Click();
}

void frmChoose::FirstAction()
{
    // The announcement runs here as in the main window.
    if (QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"))) {
        if (auto *ticker
            = qobject_cast<ctlDisplay *>(main->findChild<QWidget *>(QStringLiteral("dplPrompt"))))
            dplPrompt->msDisplay = ticker->msDisplay;
    }
    if (dplPrompt->msDisplay.isEmpty())
        dplPrompt->msDisplay = gNoticeText;
    dplPrompt->setDispRun(true);
    if (cmdStart->isEnabled())
        cmdStart_Click();
}

void frmChoose::OwnStop()
{
    // The timers go off before the player is stopped, so that no pending tick starts another
    // reading during the unload.
    for (Timer *t : { &tmrReadyRead, &tmrRead, &tmrTimer, &tmrReadContent, &tmrNext })
        t->setEnabled(false);
    lblReadTimes->setText(QStringLiteral("0"));
    if (mclsPlayer) {
        mclsPlayer->StopPlaying();
        mclsPlayer->setFileName(QString());
    }
}

void frmChoose::SaveOptions()
{
    // The count of readings and the lesson list go into option items, the rest into the user's row
    // of RecUser. The pause in cmbSpace is in neither and starts at 3 seconds each time.
    mdlDataBase::WriteOptionItem(kItemReadTimes, cmbReadTimes->currentText());
    mdlDataBase::WriteOptionItem(kItemLesson, txtLesson->text());
    mSaveOption();
}

// Without an open database, a row for the user or a value in ChkText, the defaults from Prepare
// stay.
void frmChoose::mReadOption()
{
    if (!gCourseDb.isOpen())
        return;
    Recordset rs;
    if (!rs.openTable(gCourseDb, QStringLiteral("RecUser"), QStringLiteral("UserName = ?"), { gUserName })
        || rs.eof())
        return;
    const QVariant text = rs.value(QStringLiteral("ChkText"));
    if (!text.isValid())
        return;
    // A stored value outside its choices leaves that control as it is.
    const auto index = [&rs](const char *column) {
        bool ok = false;
        const int v = rs.value(QLatin1String(column)).toInt(&ok);
        return ok && (v == 0 || v == 1) ? v : -1;
    };
    // The stored number is the index of the checked box within its pair, the same that mSaveOption
    // writes; ChkDisplay is the exception, where 1 means on.
    if (const int i = index("ChkText"); i >= 0)
        chkText[i]->setChecked(true);
    if (const int i = index("ChkTo"); i >= 0)
        chkTo[i]->setChecked(true);
    if (const int i = index("ChkDisplay"); i >= 0)
        chkDisplay->setChecked(i == 1);
    if (const int i = index("chkNext"); i >= 0)
        chkNext[i]->setChecked(true);
    const QVariant second = rs.value(QStringLiteral("CmbSecond"));
    if (second.isValid())
        selectText(cmbSecond, second.toString());
}

void frmChoose::mSaveOption()
{
    if (!gCourseDb.isOpen())
        return;
    Recordset rs;
    if (!rs.openTable(gCourseDb, QStringLiteral("RecUser"), QStringLiteral("UserName = ?"), { gUserName })
        || rs.eof())
        return;
    rs.setValue(QStringLiteral("ChkText"), chkText[0]->isChecked() ? 0 : 1);
    rs.setValue(QStringLiteral("chkNext"), chkNext[0]->isChecked() ? 0 : 1);
    rs.setValue(QStringLiteral("ChkTo"), chkTo[0]->isChecked() ? 0 : 1);
    rs.setValue(QStringLiteral("ChkDisplay"), chkDisplay->isChecked() ? 1 : 0);
    rs.setValue(QStringLiteral("CmbSecond"), numberOf(cmbSecond->currentText()));
    rs.update();
}

void frmChoose::pairClicked(std::array<QCheckBox *, 2> &pair, int index)
{
    if (m_settingPair)
        return;
    // setChecked emits toggled for the partner box, which calls this method again; the flag ends
    // that inner call. Unchecking a box thus checks its partner, and a change of range loads the
    // pool once, not twice.
    m_settingPair = true;
    pair[1 - index]->setChecked(!pair[index]->isChecked());
    m_settingPair = false;
    if (&pair == &chkText && isLoaded())
        cmdLesson_Click();
}

// ---------------------------------------------------------------------------------------------
// The pool

void frmChoose::cmdLesson_Click()
{
    const ChoosePool::LessonList list = ChoosePool::NormaliseLessonList(txtLesson->text());
    // The normalised text goes back into the field, so the learner sees the list that is really
    // used, and the title below takes it from there.
    txtLesson->setText(list.text);
    // Emptied first: with no valid lesson, a closed database or a failed query the pool stays
    // empty and ends in the kTooFew branch.
    morsRecContent.clear();

    const ChoosePool::Range range
        = chkText[0]->isChecked() ? ChoosePool::Range::Book : ChoosePool::Range::ThisLesson;
    const MainWindowLesson lesson = CurrentMainLesson();
    if (lesson.valid && gContentDb.isOpen()) {
        if (auto rows = ChoosePool::Load(gContentDb, lesson.bookId, lesson.lessonId, range, list.lessons))
            morsRecContent = *rows;
    }
    lblSum->setText(QStringLiteral("共 %1 句").arg(morsRecContent.size()));
    if (morsRecContent.size() < ChoosePool::MinimumRows) {
        ShowPrompt(kTooFew, 0);
        for (lvButtons_H *b : { cmdStart, cmdAnswer, cmdRepeat, cmdStop })
            b->setEnabled(false);
        return;
    }
    ShowPrompt(IdlePrompt, 0);
    for (lvButtons_H *b : { cmdStart, cmdRepeat, cmdStop })
        b->setEnabled(true);
    lblCaption->setText(ChoosePool::Title(range, lesson.bookText, lesson.lessonText, txtLesson->text()));
    CaptionItemsResize();
}

// ---------------------------------------------------------------------------------------------
// A question

QString frmChoose::decoded(int row, const QString ChoosePool::Row::*field) const
{
    // row counts from 1, as in QuestionDraw::Question; a row outside the pool gives an empty text.
    // field selects which coded column is decoded.
    if (row < 1 || row > morsRecContent.size())
        return QString();
    return mdlEncrypt::DecodeField(morsRecContent[row - 1].*field);
}

// Drops a decimal part and a trailing unit: "2.5" gives 2, and a text with no leading digit gives
// 0.
int frmChoose::numberOf(const QString &text)
{
    return int(ChoosePool::LeadingNumber(text));
}

// A hidden mark is also the sign that the question has not been judged, which lblAnswer_Click
// tests.
void frmChoose::showPlainAnswerPictures()
{
    for (int i = 0; i < 4; ++i) {
        imgAnswer[i + 4]->raise();
        imgAnswer[i + 8]->hide();
    }
}

// cmdStart stays enabled, so another attempt is possible after a change of mode or range.
void frmChoose::disableQuestionButtons()
{
    for (lvButtons_H *b : { cmdAnswer, cmdRepeat, cmdStop })
        b->setEnabled(false);
    for (QLabel *l : lblAnswer)
        l->setEnabled(false);
}

void frmChoose::cmdStart_Click()
{
    if (morsRecContent.size() < ChoosePool::MinimumRows)
        return;
    cmdAnswer->setEnabled(true);
    const bool next = !chkNext[0]->isChecked();
    const QString modeText = next ? kModeNext : kModeCurrent;

    mdlFunction::PlayUiSound(QString());
    // Ends the waits of the previous question, so that neither its pause before a reading nor its
    // automatic advance runs on into the new one.
    tmrReadContent.setEnabled(false);
    tmrNext.setEnabled(false);
    if (mclsPlayer)
        mclsPlayer->StopPlaying();

    for (QLabel *l : lblAnswer)
        l->setEnabled(true);
    showPlainAnswerPictures();

    // Draw needs the ContentIDs in pool order: entry n - 1 belongs to row n, and the value 1 marks
    // the first sentence of a lesson.
    QVector<int> contentIds;
    contentIds.reserve(morsRecContent.size());
    for (const ChoosePool::Row &r : morsRecContent)
        contentIds << r.contentId;
    m_question = m_draw.Draw(
        contentIds, next ? QuestionDraw::Mode::NextSentence : QuestionDraw::Mode::CurrentSentence);
    if (!m_question) {
        // No sentence of the pool has a sentence before it: nothing can be asked in this mode.
        for (QLabel *l : lblAnswer)
            l->clear();
        lblQuestion->clear();
        lblReadTimes->setText(QStringLiteral("0"));
        disableQuestionButtons();
        ShowPrompt(kNoNextPair, 1);
        return;
    }
    for (lvButtons_H *b : { cmdRepeat, cmdStop })
        b->setEnabled(true);
    // Kept apart from m_question because lblAnswer_Click may move it to another choice with the
    // same text.
    mlngRight = m_question->rightPosition;
    const bool enToCn = chkTo[0]->isChecked();
    for (int i = 0; i < 4; ++i) {
        const int row = m_question->rows[i];
        // The answers are in one language and the question text in the other: Chinese answers to
        // an English question for chkTo(0), the reverse otherwise.
        lblAnswer[i]->setText(
            decoded(row, enToCn ? &ChoosePool::Row::contentCn : &ChoosePool::Row::contentEn));
        if (i == mlngRight) {
            lblQuestion->setText(
                decoded(row, enToCn ? &ChoosePool::Row::contentEn : &ChoosePool::Row::contentCn));
            const ChoosePool::Row &r = morsRecContent[row - 1];
            lblBNext->setText(modeText + QStringLiteral("[第%1册,第%2课]").arg(r.bookId).arg(r.lessonId));
            CaptionItemsResize();
            lblBNext->update();
        }
    }
    lblQuestion->setVisible(chkDisplay->isChecked());
    ShowPrompt(kLookFirst, 0);

    // A copy of the row, so that ReadContent does not depend on morsRecContent, which
    // cmdLesson_Click may replace in the meantime. In next mode it is the row before the right
    // answer.
    m_asked = morsRecContent[m_question->questionRow - 1];
    const QString file = LessonAudioPath(m_asked.bookId, m_asked.lessonId);
    if (!mclsPlayer)
        mclsPlayer = std::make_unique<clsMusic>();
    // The lesson file stays open from one question to the next of the same lesson.
    if (mclsPlayer->FileName() != file || !mclsPlayer->HasAudio()) {
        mclsPlayer->setFileName(QString());
        mclsPlayer->setFileName(file);
    }
    tmrReadyRead.setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Answering

void frmChoose::lblAnswer_Click(int index)
{
    // A greyed answer is not clickable at all: it leaves the readings to come alone.
    if (index < 0 || index > 3 || !m_question || !lblAnswer[index]->isEnabled())
        return;
    // Stopped ahead of the tests below, so a click on an enabled answer ends the pause before the
    // next reading even when the click is not judged.
    tmrReadContent.setEnabled(false);
    if (tmrNext.isEnabled() || (mclsPlayer && mclsPlayer->State() == 2))
        return;
    // A question is judged once; its answer is on show afterwards.
    if (!imgAnswer[8 + mlngRight]->isHidden())
        return;
    // Two choices may carry the same text. If choices 0 and 2 read alike, the right one is 2 and
    // the learner clicks 0, mlngRight becomes 0: the click counts as right and the mark appears
    // beside it.
    if (lblAnswer[index]->text() == lblAnswer[mlngRight]->text())
        mlngRight = index;
    QString effect;
    if (index == mlngRight) {
        lblNum[1]->setText(QString::number(numberOf(lblNum[1]->text()) + 1));
        effect = QStringLiteral("Right");
    } else {
        lblNum[2]->setText(QString::number(numberOf(lblNum[2]->text()) + 1));
        effect = QStringLiteral("Error");
    }
    // The watch is off before the verdict sounds, so no further tick counts down the readings.
    tmrTimer.setEnabled(false);
    // The verdict sound goes through the main window's player when there is one, so mclsPlayer
    // keeps the lesson file.
    if (clsMusic *main = MainLessonPlayer()) {
        main->setFileName(AppPath::file(QStringLiteral("Sound\\") + effect + QStringLiteral(".wav")));
        main->Play();
    } else {
        mdlFunction::PlayUiSound(effect);
    }
    // The new total is at least 1, so the division below has no zero divisor: 3 right of 4 gives
    // 0.75 and 75%.
    const int all = numberOf(lblNum[0]->text()) + 1;
    lblNum[0]->setText(QString::number(all));
    lblNum[3]->setText(percentText(double(numberOf(lblNum[1]->text())) / all));
    lblNum_Change();

    imgAnswer[index]->raise();
    cmdAnswer_Click();

    const bool nextByItself = tmrNext.interval() > 0;
    // A reading still about to start would run into the wait for the next question.
    if (nextByItself) {
        tmrReadyRead.setEnabled(false);
        tmrRead.setEnabled(false);
    }
    // The answer ends the readings still running: the player's watch is off from here on, so the
    // sentence is not left playing on.
    if (nextByItself || numberOf(lblReadTimes->text()) > 0) {
        lblReadTimes->setText(QStringLiteral("0"));
        if (mclsPlayer)
            mclsPlayer->StopPlaying();
        ShowSpeaker(imgSound, false);
        ShowPrompt(nextByItself ? kWaitNext : kReadOver, 0);
    }
    if (nextByItself)
        tmrNext.setEnabled(true);
}

// Shared by the button, the judged click and cmdStop_Click. The right choice stays enabled while
// the others turn grey. The mark shown here keeps lblAnswer_Click from judging the question
// afterwards, so an answer revealed before a choice is made is not scored.
void frmChoose::cmdAnswer_Click()
{
    if (!m_question)
        return;
    lblQuestion->setVisible(true);
    for (int i = 0; i < 4; ++i)
        if (i != mlngRight)
            lblAnswer[i]->setEnabled(false);
    imgAnswer[8 + mlngRight]->show();
    imgAnswer[8 + mlngRight]->raise();
}

void frmChoose::lblNum_Change()
{
    // The figure is parsed from the shown text without its percent sign; 60% is drawn in the good
    // colour, 59.99% in the poor one.
    const double rate = lblNum[3]->text().chopped(lblNum[3]->text().endsWith(u'%') ? 1 : 0).toDouble();
    QPalette pal = lblNum[3]->palette();
    pal.setColor(QPalette::WindowText, rate >= kGoodRateFrom ? kGoodRate : kPoorRate);
    lblNum[3]->setPalette(pal);
}

// ---------------------------------------------------------------------------------------------
// Reading aloud

void frmChoose::cmdRepeat_Click()
{
    if (!m_question)
        return;
    // The full number of readings is set anew, so a repeat in the middle of a series begins it
    // again. With 5 chosen, the first reading starts now and tmrTimer_Timer brings the other 4.
    lblReadTimes->setText(cmbReadTimes->currentText());
    tmrReadContent.setEnabled(false);
    ReadContent();
}

void frmChoose::cmdStop_Click()
{
    tmrReadContent.setEnabled(false);
    tmrReadyRead.setEnabled(false);
    tmrRead.setEnabled(false);
    // Also locks the answer letters and the function keys, since Form_KeyUp tests this button;
    // cmdStart_Click enables it again.
    cmdAnswer->setEnabled(false);
    lblReadTimes->setText(QStringLiteral("0"));
    if (mclsPlayer)
        mclsPlayer->StopPlaying();
    ShowPrompt(kUserStop, 0);
    cmdAnswer_Click();
}

void frmChoose::ReadContent()
{
    if (!m_question || !mclsPlayer)
        return;
    ShowPrompt(kReading, 0);
    // The bounds are stored coded, in tenths of the player's unit: a decoded 125 sends the player
    // to 12.5.
    txtStart->setText(QString::number(ChoosePool::LeadingNumber(mdlEncrypt::DecodeField(m_asked.startNum))));
    txtEnd->setText(QString::number(ChoosePool::LeadingNumber(mdlEncrypt::DecodeField(m_asked.endNum))));
    if (!mclsPlayer->HasAudio()) {
        lblReadTimes->setText(QStringLiteral("0"));
        ShowPrompt(kNoAudio, 1);
        return;
    }
    // The start and stop positions are set before Play, so the reading covers just the asked
    // sentence.
    mclsPlayer->StopPlaying();
    mclsPlayer->setStopPosition(txtEnd->text().toDouble() / 10.0);
    mclsPlayer->setPosition(txtStart->text().toDouble() / 10.0);
    tmrTimer.setEnabled(true);
    mclsPlayer->Play();
}

void frmChoose::tmrTimer_Timer()
{
    // State 1 counts as playing. The timer runs on after a reading has stopped, and such a tick
    // puts the speaker picture back to rest.
    if (!mclsPlayer || mclsPlayer->State() != 1) {
        ShowSpeaker(imgSound, false);
        return;
    }
    // The first line shows picture 1 if 0 was in sight, and the second gives 0 the opposite state,
    // so the two alternate with each tick while playing.
    imgSound[1]->setVisible(imgSound[0]->isVisible());
    imgSound[0]->setVisible(!imgSound[1]->isVisible());
    // The reading goes on until the position is within 0.001 of the end mark; AtEnd ends it as
    // well when the audio is shorter than the mark.
    if (mclsPlayer->Position() + 0.001 < txtEnd->text().toDouble() / 10.0 && !mclsPlayer->AtEnd())
        return;
    mclsPlayer->StopPlaying();
    const int n = numberOf(lblReadTimes->text());
    // With 5 readings chosen, after the first one n is 5, 4 are left, and k = 5 - 4 + 1 = 2
    // announces the second. A count of 0 means the series was ended elsewhere, so nothing is
    // started or shown.
    if (n > 1) {
        lblReadTimes->setText(QString::number(n - 1));
        tmrReadContent.setEnabled(true);
        const int k = numberOf(cmbReadTimes->currentText()) - (n - 1) + 1;
        ShowPrompt(QStringLiteral("请根据您听到的英语句子，作出正确的选择。稍后朗读第%1遍。").arg(k), 0);
    } else if (n == 1) {
        lblReadTimes->setText(QStringLiteral("0"));
        ShowPrompt(kReadOver, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Keys, mouse, layout

bool frmChoose::Form_KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    // True for Alt on its own; with a further modifier the key falls through to the test below,
    // which refuses it.
    const bool alt = modifiers == Qt::AltModifier;
    if (alt) {
        switch (key) {
        case Qt::Key_Space:
            ToggleMaximised();
            return true;
        case Qt::Key_C:
            if (cmdStart->isEnabled())
                cmdStart_Click();
            return true;
        case Qt::Key_R:
            if (cmdRepeat->isEnabled())
                cmdRepeat_Click();
            return true;
        case Qt::Key_N:
            cmdAnswer_Click();
            return true;
        case Qt::Key_T:
            if (cmdStop->isEnabled())
                cmdStop_Click();
            return true;
        default:
            return false;
        }
    }
    // The answer keys, without Alt (a capital letter typed with Shift answers too).
    if (!cmdAnswer->isEnabled() || (modifiers & Qt::AltModifier))
        return false;
    switch (key) {
    case Qt::Key_F9:
        cmdRepeat_Click();
        return true;
    case Qt::Key_F10:
        cmdStart_Click();
        return true;
    case Qt::Key_F11:
        cmdAnswer_Click();
        return true;
    case Qt::Key_F12:
        cmdStop_Click();
        return true;
    default:
        break;
    }
    // Letters typed into the lesson list are the list's own.
    if (key >= Qt::Key_A && key <= Qt::Key_D && focusWidget() != txtLesson) {
        lblAnswer_Click(key - Qt::Key_A);
        return true;
    }
    return false;
}

bool frmChoose::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            auto *w = static_cast<QWidget *>(watched);
            // The release must lie inside the label, so moving off it before letting go cancels
            // the click.
            if (w->rect().contains(me->position().toPoint())) {
                for (int i = 0; i < 4; ++i) {
                    if (watched == lblAnswer[i]) {
                        lblAnswer_Click(i);
                        return true;
                    }
                }
                for (int i = 0; i < 2; ++i) {
                    // Checking the box from its label goes through pairClicked; a box already
                    // checked emits no toggled, so nothing reloads.
                    if (watched == lblText[i])
                        chkText[i]->setChecked(true);
                    if (watched == lblNext[i])
                        chkNext[i]->setChecked(true);
                    if (watched == lblTo[i])
                        chkTo[i]->setChecked(true);
                }
                if (watched == lblDisplay)
                    chkDisplay->setChecked(!chkDisplay->isChecked());
            }
        }
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (QLabel *l : lblAnswer) {
            if (watched == l) {
                QPalette pal = l->palette();
                pal.setColor(QPalette::WindowText,
                    event->type() == QEvent::Enter && l->isEnabled() ? QColor(31, 78, 121)
                                                                     : palette().color(QPalette::WindowText));
                l->setPalette(pal);
            }
        }
    }
    if (watched == picSound && event->type() == QEvent::Resize)
        picSound_Resize();
    return ChildWindowFrame::eventFilter(watched, event);
}

void frmChoose::Form_Resize()
{
    if (!picSound)
        return;
    picSound->setGeometry(client()->rect());
    const int inner = Twips::fromPixels(picSound->height());
    const int top = Twips::fromPixels(lblQuestion->y());
    // The height between the question's top and the 600 twips kept for the button row is shared by
    // five strips, the question and four answers. With inner 6600 and top 1395, u is 921 and the
    // last strip ends at 1395 + 5 * 921 = 6000.
    const int u = std::max(0, (inner - top - 600) / 5);
    lblQuestion->resize(lblQuestion->width(), Twips::toPixels(u - 90));
    for (int i = 0; i < 4; ++i) {
        const int answerTop = top + (i + 1) * u;
        lblAnswer[i]->move(lblAnswer[i]->x(), Twips::toPixels(answerTop));
        lblAnswer[i]->resize(lblAnswer[i]->width(), Twips::toPixels(u - 50));
        // The chosen and the plain picture lie on top of each other; the front one shows.
        imgAnswer[i]->move(imgAnswer[i]->x(), Twips::toPixels(answerTop));
        imgAnswer[i + 4]->move(imgAnswer[i + 4]->x(), Twips::toPixels(answerTop));
        imgAnswer[i + 8]->move(imgAnswer[i + 8]->x(), Twips::toPixels(answerTop + 300));
    }
    // The pictures stay in their stacking order: chosen or plain in front, the mark on top.
    for (int i = 0; i < 4; ++i)
        if (!imgAnswer[i + 8]->isHidden())
            imgAnswer[i + 8]->raise();
    // Called directly as well, because setting an unchanged size sends no resize event to the
    // filter.
    picSound_Resize();
}

void frmChoose::picSound_Resize()
{
    // The learner's fonts may have changed the labels around the lists.
    PlaceListInBlanks(lblRead, cmbReadTimes);
    PlaceListInBlanks(lblSpace, cmbSpace);
    const int w = Twips::fromPixels(picSound->width());
    const int h = Twips::fromPixels(picSound->height());
    for (QLabel *l : lblAnswer)
        l->resize(std::max(0, Twips::toPixels(w - 450 - 200)), l->height());
    lblQuestion->resize(std::max(0, Twips::toPixels(w - 450 - 200)), lblQuestion->height());
    const int rowTop = h - 480;
    // Four buttons with a step of 1200 bring left from 120 to 4920, where the speaker stands. The
    // ticker then begins at 5320 and ends 500 short of the right edge, clear of imgFormat at w -
    // 420.
    int left = 120;
    for (lvButtons_H *b : { cmdStart, cmdAnswer, cmdRepeat, cmdStop }) {
        placeTwips(b, left, rowTop, 1100, 375);
        left += 1200;
    }
    placeTwips(imgSound[0], left, rowTop + 40, 300, 300);
    placeTwips(imgSound[1], left, rowTop + 40, 300, 300);
    placeTwips(imgFormat, w - 420, rowTop + 40, 300, 300);
    placeTwips(dplPrompt, left + 400, rowTop, std::max(0, w - left - 400 - 500), 375);
}

// Needed after a new title or a new lblBNext text as well as after a size change, since both
// widths follow from the texts.
void frmChoose::CaptionItemsResize()
{
    if (!lblBNext)
        return;
    // The mode and lesson of the question stand right of the title, before the caption buttons.
    // The label is as wide as its text, so that the title may use all the room left of it.
    const int bnextRight = Twips::fromPixels(picWindowState[0]->x()) - 100;
    const int textWidth = Twips::fromPixels(lblBNext->fontMetrics().horizontalAdvance(lblBNext->text()) + 4);
    // At most 3600 twips: with the first caption button at 9000 and a text of 2000, the label runs
    // from 6900 to 8900.
    const int bnextWidth = std::min(3600, textWidth);
    placeTwips(lblBNext, std::max(0, bnextRight - bnextWidth), 45, bnextWidth, 210);
    lblCaption->resize(std::max(0, lblBNext->x() - lblCaption->x() - 8), lblCaption->height());
    // A title longer than its room can still be read whole.
    const bool cut = lblCaption->fontMetrics().horizontalAdvance(lblCaption->text()) > lblCaption->width();
    lblCaption->setToolTip(cut ? lblCaption->text() : QString());
}
