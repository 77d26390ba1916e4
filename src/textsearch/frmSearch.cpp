/*
 * Searches the sentences of the course, lists the hits, reads a chosen sentence aloud a set number
 * of times and prints the list. The index belongs to the whole program run: once it is built,
 * cmdSearch_Click filters it at once; before that, m_searchStep drives FirstSearchStep in slices
 * from the event loop. Both ways end in finishSearch and endSearch. An automatic reading goes from
 * tmrReadyRead over tmrRead to cmdRepeat_Click and ReadContent, and tmrTimer_Timer then watches
 * the player and counts the passes down in lblReadTimes.
 */
#include "textsearch/frmSearch.h"

#include "frame/clsMusic.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlGlyphs.h"
#include "frame/mdlMain.h"
#include "frame/mdlPrintRTB.h"
#include "platform/Controls.h"
#include "platform/InstallationSettings.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/lvButtons_H.h"
#include "textsearch/TextWindowParts.h"
#include "wordbook/DictionaryDock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

#include <cmath>

const QString frmSearch::kCaptionTail = QStringLiteral(" - 全文检索");
const QString frmSearch::kNoKeyword = QStringLiteral("没有指定关键词。");
const QString frmSearch::kSearching = QStringLiteral("正在检索，请稍后……");
const QString frmSearch::kTooMany = QStringLiteral("搜索到的结果太多，建议不要打印！");
const QString frmSearch::kNoSentence = QStringLiteral("没有当前句，请指定当前句。");
const QString frmSearch::kPlaying = QStringLiteral("正在播放原文");
const QString frmSearch::kReadStopped = QStringLiteral("朗读被终止");
const QString frmSearch::kNoPrinter = QStringLiteral("没有安装打印机！");
const QString frmSearch::kMakingPrint = QStringLiteral("正在生成打印文档，请稍后");
const QString frmSearch::kSearchStopped = QStringLiteral("搜索被终止");

namespace {
const QString kWordMode = QStringLiteral(" － 按单词搜索");
const QString kFuzzyMode = QStringLiteral(" － 模糊搜索");

// The order is that of the texts in AddResultRows, and the code reads cells by these numbers: 0
// book, 1 lesson, 2 sentence, 3 start, 4 end, 5 English, 6 Chinese, 7 note. Start and end are
// hidden by their width of 0 but still supply the marks for the reading.
const TextWindowParts::Column kColumns[] = { { "册数", 600 }, { "课数", 600 }, { "句数", 600 }, { "起点", 0 },
    { "末点", 0 }, { "英文", 3300 }, { "中文", 3300 }, { "注释", 700 } };
}

frmSearch::frmSearch(QWidget *parent)
    : ChildWindowFrame(QStringLiteral("frmSearch"), Features { true, false, false, false }, parent)
{
    resize(Twips::toPixels(11400), Twips::toPixels(8400));
    for (auto [timer, interval] :
        { std::pair { &tmrReadyRead, 300 }, std::pair { &tmrRead, 100 }, std::pair { &tmrTimer, 100 } }) {
        timer->setParent(this);
        timer->setInterval(interval);
    }
    // Each of these two timers switches itself off when it fires, so it acts once per start.
    // Together they put about 300 + 100 = 400 ms between choosing a row and its reading.
    connect(&tmrReadyRead, &Timer::timeout, this, [this] {
        tmrReadyRead.setEnabled(false);
        tmrRead.setEnabled(true);
    });
    connect(&tmrRead, &Timer::timeout, this, [this] {
        tmrRead.setEnabled(false);
        cmdRepeat_Click();
    });
    connect(&tmrTimer, &Timer::timeout, this, &frmSearch::tmrTimer_Timer);
    // An interval of 0 fires whenever the event loop has nothing else waiting, so painting and a
    // click on the stop button get their turn between two slices.
    m_searchStep.setInterval(0);
    connect(&m_searchStep, &QTimer::timeout, this, &frmSearch::FirstSearchStep);
    buildControls();
}

frmSearch::~frmSearch() = default;

void frmSearch::buildControls()
{
    picInput = new PictureBox(client());
    picInput->setObjectName(QStringLiteral("picInput"));
    picInput->setAutoRedraw(true);
    const auto label = [this](QWidget *parent, const QString &name, const QString &text) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(name);
        OfferColourMenu(l);
        return l;
    };
    const auto button = [this](const QString &name, const QString &caption, const QString &tip) {
        return TextWindowParts::NewButton(picInput, name, caption, tip);
    };
    lblKeyWord = label(picInput, QStringLiteral("lblKeyWord"), QStringLiteral("关键词："));
    lblKeyWord->setToolTip(QStringLiteral("可以是英文也可以是中文"));
    rtbKeyWord = new QLineEdit(picInput);
    rtbKeyWord->setObjectName(QStringLiteral("rtbKeyWord"));
    rtbKeyWord->setToolTip(QStringLiteral("程序自动判断关键字是中文还是英文"));
    // Lets eventFilter start the search on Return in the keyword box.
    rtbKeyWord->installEventFilter(this);
    OfferColourMenu(rtbKeyWord);
    cmdSearch = button(QStringLiteral("cmdSearch"), QStringLiteral("搜索"),
        QStringLiteral("在所有资源范围内搜索包含关键词的句子"));
    cmdRepeat = button(
        QStringLiteral("cmdRepeat"), QStringLiteral("重读"), QStringLiteral("热键：F9，重读当前这一句"));
    cmdStop = button(QStringLiteral("cmdStop"), QStringLiteral("停止"), QStringLiteral("停止当前朗读"));
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("打印"), QStringLiteral("打印搜索结果"));
    // There is nothing to print before a search; endSearch decides about this button afterwards.
    cmdPrint->setEnabled(false);
    connect(cmdSearch, &lvButtons_H::Click, this, [this] { cmdSearch_Click(); });
    connect(cmdRepeat, &lvButtons_H::Click, this, [this] { cmdRepeat_Click(); });
    connect(cmdStop, &lvButtons_H::Click, this, [this] { cmdStop_Click(); });
    connect(cmdPrint, &lvButtons_H::Click, this, [this] { cmdPrint_Click(); });

    chkOnlyWord = new QCheckBox(picInput);
    chkOnlyWord->setObjectName(QStringLiteral("chkOnlyWord"));
    chkOnlyWord->setToolTip(QStringLiteral("按中文查找时请关闭这个选项"));
    lblOnlyWord = label(picInput, QStringLiteral("lblOnlyWord"), QStringLiteral("按单词搜索"));
    lblOnlyWord->setToolTip(chkOnlyWord->toolTip());
    // The two check boxes have no text of their own. Their captions are separate labels, and
    // eventFilter passes a click on a label on to its box.
    lblOnlyWord->installEventFilter(this);
    chkAutoRead = new QCheckBox(picInput);
    chkAutoRead->setObjectName(QStringLiteral("chkAutoRead"));
    lblAutoRead = label(picInput, QStringLiteral("lblAutoRead"), QStringLiteral("自动朗读"));
    lblAutoRead->installEventFilter(this);
    lblRead = label(picInput, QStringLiteral("lblRead"), QStringLiteral("读       遍"));
    cmbReadTimes = new QComboBox(picInput);
    cmbReadTimes->setObjectName(QStringLiteral("cmbReadTimes"));
    cmbReadTimes->setMaxVisibleItems(15);
    lblReadTimes = new QLabel(QStringLiteral("1"), picInput);
    lblReadTimes->setObjectName(QStringLiteral("lblReadTimes"));
    // Never shown: its text is the counter of the passes still to be read, including the one that
    // is playing.
    lblReadTimes->hide();
    lblReview = label(picInput, QStringLiteral("lblReview"), QString());
    Controls::setForeColour(lblReview, Controls::fromQColor(QColor(0xb0, 0x20, 0x20)));
    for (int i = 0; i < 2; ++i) {
        // Two speaker images that share one place. Image 1 is the resting one; tmrTimer_Timer
        // swaps them during a reading.
        imgSound[i] = new QLabel(picInput);
        imgSound[i]->setObjectName(QStringLiteral("imgSound(%1)").arg(i));
        imgSound[i]->setPixmap(mdlGlyphs::Speaker(mdlGlyphs::SpeakerColour, i == 0 ? 2 : 1));
    }
    imgSound[0]->hide();

    lsvContent = TextWindowParts::NewSentenceTable(client(), [this] { lsvContent_ItemClick(); });
    picLsvBg = new PictureBox(client());
    picLsvBg->setObjectName(QStringLiteral("picLsvBg"));
    picLsvBg->hide();

    lblEnglish = label(client(), QStringLiteral("lblEnglish"), QStringLiteral("英文"));
    lblChinese = label(client(), QStringLiteral("lblChinese"), QStringLiteral("中文"));
    // This window filters the viewport of the English pane to notice the end of a selection; the
    // Chinese pane needs no such filter.
    rtbEnglish = TextWindowParts::NewTextPane(client(), QStringLiteral("rtbEnglish"), this);
    connect(rtbEnglish, &QTextEdit::selectionChanged, this, &frmSearch::rtbEnglish_SelChange);
    rtbChinese = TextWindowParts::NewTextPane(client(), QStringLiteral("rtbChinese"));
    rtbPrint = new QTextEdit(client());
    rtbPrint->setObjectName(QStringLiteral("rtbPrint"));
    rtbPrint->hide();
    // Hidden fields that hold the current sentence. An empty txtStart means that no sentence is
    // chosen.
    for (QLineEdit **box : { &txtBook, &txtLesson, &txtStart, &txtEnd }) {
        *box = new QLineEdit(client());
        (*box)->hide();
    }
    txtBook->setObjectName(QStringLiteral("txtBook"));
    txtLesson->setObjectName(QStringLiteral("txtLesson"));
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtEnd->setObjectName(QStringLiteral("txtEnd"));
    OfferColourMenu(picState);
    OfferColourMenu(lblPrompt);
}

// ---------------------------------------------------------------------------------------------
// Load, unload, options

void frmSearch::Form_Load()
{
    SaveDraggable();
    DockDictionary();
    ApplySkinStep();
    lblCaption->setText(mdlMain::AppTitle + kCaptionTail);
    // Must exist before a row can be chosen, since lsvContent_ItemClick and ReadContent use the
    // player without a null check.
    mclsPlayer = std::make_unique<clsMusic>();
    SetResultColumns();
    TextWindowParts::FillReadTimes(cmbReadTimes, QStringLiteral("90"));
    SaveHandleStep();
    ApplyLookStep();
    ShowFrame();
    // Has to follow FillReadTimes: the stored number of passes is looked up in the filled list.
    ReadOptions();
    rtbKeyWord->setFocus();
    SearchIndex::program().Prepare(gContentDb);
    InstallDragStep();
}

void frmSearch::Form_Unload()
{
    // The index outlives this window, so a first search that is still under way has to be dropped
    // before the window goes.
    StopFirstSearch();
    for (Timer *t : { &tmrReadyRead, &tmrRead, &tmrTimer })
        t->setEnabled(false);
    lblReadTimes->setText(QStringLiteral("0"));
    if (mclsPlayer) {
        mclsPlayer->StopPlaying();
        mclsPlayer->setFileName(QString());
    }
    SaveLookStep();
    StopLessonPlayer();
    RestoreDraggable();
    UndockDictionary();
    WriteOptions();
    HandBack();
}

void frmSearch::ReadOptions()
{
    // The option key is the form name followed directly by the control name. Any stored text other
    // than "0", even an empty one, counts as switched on.
    const auto flag = [this](const char *name, const char *def) {
        return mdlDataBase::ReadOptionItem(formName() + QLatin1String(name), QLatin1String(def)).trimmed()
            != QLatin1String("0");
    };
    chkAutoRead->setChecked(flag("chkAutoRead", "1"));
    chkOnlyWord->setChecked(flag("chkOnlyWord", "0"));
    const QString times
        = mdlDataBase::ReadOptionItem(formName() + QStringLiteral("cmbReadTimes"), QStringLiteral("90"))
              .trimmed();
    // A stored number that is not offered, such as 25, is ignored and the 90 set by Form_Load
    // stays.
    if (cmbReadTimes->findText(times) >= 0)
        cmbReadTimes->setCurrentText(times);
}

void frmSearch::WriteOptions()
{
    // The keys and the "1" and "0" written here are the ones ReadOptions expects; change both
    // together.
    mdlDataBase::WriteOptionItem(formName() + QStringLiteral("cmbReadTimes"), cmbReadTimes->currentText());
    mdlDataBase::WriteOptionItem(formName() + QStringLiteral("chkAutoRead"),
        chkAutoRead->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    mdlDataBase::WriteOptionItem(formName() + QStringLiteral("chkOnlyWord"),
        chkOnlyWord->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---------------------------------------------------------------------------------------------
// The search

void frmSearch::SetResultColumns()
{
    TextWindowParts::SetColumns(lsvContent, kColumns);
}

void frmSearch::AddResultRows(const std::vector<const SearchIndex::Row *> &rows)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    // The rows are read only during this call, because the items hold their own strings. Callers
    // may therefore pass pointers that become invalid later.
    for (const SearchIndex::Row *r : rows) {
        auto *item = new QTreeWidgetItem(QStringList {
            r->book, r->lesson, r->content, r->start, r->end, r->english, r->chinese, r->note });
        // The three text columns are usually too narrow for a whole sentence, so the full text is
        // offered as a tooltip.
        for (int col : { 5, 6, 7 })
            item->setToolTip(col, item->text(col));
        items << item;
    }
    // Adding the items in one call spares the table an update for each row; the table owns them
    // from here on.
    lsvContent->addTopLevelItems(items);
}

void frmSearch::setSearchControlsEnabled(bool enabled)
{
    // The stop button stays usable so that a running search can be ended, and lblReview stays
    // readable because it shows the progress. Switching on also enables cmdPrint, whatever it was
    // before.
    for (QWidget *control : picInput->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != cmdStop && control != lblReview)
            control->setEnabled(enabled);
}

void frmSearch::cmdSearch_Click()
{
    const SearchIndex::Keyword keyword
        = SearchIndex::PrepareKeyword(rtbKeyWord->text(), chkOnlyWord->isChecked());
    // Kept for the heading of the printout.
    msSearchMode = chkOnlyWord->isChecked() ? kWordMode : kFuzzyMode;
    // Leaves before anything is disabled or cleared, so the previous results stay in the table.
    if (keyword.isEmpty()) {
        ShowPrompt(kNoKeyword);
        return;
    }
    setSearchControlsEnabled(false);
    if (mclsPlayer)
        mclsPlayer->StopPlaying();
    SearchIndex &index = SearchIndex::program();
    if (!index.isPrepared())
        index.Prepare(gContentDb);
    // The first search only gets started here. The method returns to the event loop with the
    // controls still disabled, and finishSearch, or a stop, enables them again.
    if (!index.isBuilt()) {
        ShowPrompt(QStringLiteral("正在%1组数据中搜索，并为搜索建立索引以便提高您下一次搜索时的速度，请稍后…")
                       .arg(index.sourceCount()));
        lsvContent->clear();
        // Makes the first step begin at row 0 with no rows left from a search that was not
        // finished.
        index.AbandonBuild();
        m_firstSearch = keyword;
        m_rowsFound.clear();
        m_rowsShownAt = Clock::current().elapsedMs();
        m_searchStep.start();
        return;
    }
    ShowPrompt(kSearching);
    lsvContent->clear();
    // Without a start mark there is no current sentence, so cmdRepeat_Click answers with
    // kNoSentence until a row is chosen.
    txtStart->clear();
    rtbChinese->clear();
    rtbEnglish->clear();
    AddResultRows(index.Filter(keyword));
    finishSearch(keyword.english);
}

void frmSearch::FirstSearchStep()
{
    SearchIndex &index = SearchIndex::program();
    // m_firstSearch holds a keyword for as long as m_searchStep runs, which is why it can be used
    // unchecked. Hits are kept as row numbers, not as pointers, because the vector of rows grows
    // from step to step and may move its elements.
    const bool done = index.BuildStep(
        *m_firstSearch, kSearchStepRows, [this](int i, const SearchIndex::Row &, bool isMatch) {
            if (isMatch)
                m_rowsFound.push_back(i);
        });
    // Hits go to the table in batches, at most once per kRowsShownEveryMs, and in any case with
    // the last step so that none are left over.
    if (done || Clock::current().elapsedMs() - m_rowsShownAt >= kRowsShownEveryMs)
        ShowRowsFound();
    if (!done) {
        lblReview->setText(QStringLiteral("已经搜索了%1组数据").arg(index.builtCount()));
        return;
    }
    // Read before the keyword is dropped two lines further on.
    const bool english = m_firstSearch->english;
    // A timer with interval 0 would fire again at once, with no keyword left to use.
    m_searchStep.stop();
    m_firstSearch.reset();
    finishSearch(english);
}

void frmSearch::ShowRowsFound()
{
    // The pointers taken from these rows live only until the end of this method, and no step can
    // add rows in that time.
    const std::vector<SearchIndex::Row> &rows = SearchIndex::program().rows();
    std::vector<const SearchIndex::Row *> found;
    found.reserve(m_rowsFound.size());
    for (int i : m_rowsFound)
        found.push_back(&rows[size_t(i)]);
    AddResultRows(found);
    // Otherwise the next batch would list the same hits again.
    m_rowsFound.clear();
    m_rowsShownAt = Clock::current().elapsedMs();
}

void frmSearch::StopFirstSearch()
{
    // No keyword means that no first search is running, and the index, which may be complete, must
    // not be touched.
    if (!m_firstSearch)
        return;
    m_searchStep.stop();
    m_firstSearch.reset();
    m_rowsFound.clear();
    SearchIndex::program().AbandonBuild();
}

void frmSearch::finishSearch(bool english)
{
    // The count comes from the table, so it is right both for a filtered result and for hits that
    // were added in batches.
    ShowPrompt(QStringLiteral("搜索完成，按照%1匹配共找到%2组。")
                   .arg(english ? QStringLiteral("英文") : QStringLiteral("中文"))
                   .arg(lsvContent->topLevelItemCount()));
    endSearch();
}

void frmSearch::endSearch()
{
    const int n = lsvContent->topLevelItemCount();
    // Comes before the decision about cmdPrint, because it enables that button along with the
    // others.
    setSearchControlsEnabled(true);
    lsvContent->viewport()->update();
    // Exactly kPrintLimit hits can still be printed, and so can an empty result.
    if (n > kPrintLimit) {
        cmdPrint->setEnabled(false);
        lblReview->setText(kTooMany);
    } else {
        cmdPrint->setEnabled(true);
        lblReview->clear();
    }
}

// ---------------------------------------------------------------------------------------------
// The current sentence and its reading

void frmSearch::lsvContent_ItemClick()
{
    QTreeWidgetItem *item = lsvContent->currentItem();
    // There is no current row, for instance after the table was cleared.
    if (!item)
        return;
    txtBook->setText(item->text(0));
    txtLesson->setText(item->text(1));
    txtStart->setText(item->text(3));
    txtEnd->setText(item->text(4));
    rtbEnglish->setPlainText(item->text(5));
    rtbChinese->setPlainText(item->text(6) + QStringLiteral("\r\n") + item->text(7));
    mclsPlayer->setFileName(QString());
    mclsPlayer->setFileName(LessonAudioPath(item->text(0).toInt(), item->text(1).toInt()));
    // The reading is not started here but by the timers, which end in cmdRepeat_Click.
    if (chkAutoRead->isChecked())
        tmrReadyRead.setEnabled(true);
}

void frmSearch::cmdRepeat_Click()
{
    if (txtStart->text().isEmpty()) {
        ShowPrompt(kNoSentence);
        return;
    }
    // Sets the counter to the full number of passes; ReadContent plays the first one and
    // tmrTimer_Timer the rest. The button, F9 and the automatic reading all come through here.
    lblReadTimes->setText(cmbReadTimes->currentText());
    ReadContent();
}

void frmSearch::cmdStop_Click()
{
    mclsPlayer->StopPlaying();
    tmrTimer.setEnabled(false);
    lblReadTimes->setText(QStringLiteral("0"));
    if (m_firstSearch) {
        // Has to come before StopFirstSearch, which discards the collected row numbers and the
        // rows they point to. The hits found so far thus remain in the table, while the next
        // search starts again from the first row.
        ShowRowsFound();
        StopFirstSearch();
        ShowPrompt(kSearchStopped);
        endSearch();
        return;
    }
    ShowPrompt(kReadStopped);
}

void frmSearch::ReadContent()
{
    ShowPrompt(kPlaying);
    mclsPlayer->StopPlaying();
    // The marks are stored in tenths of the player's unit: 125 becomes 12.5. Both positions are
    // set before Play, so the player knows where to begin and where to stop.
    mclsPlayer->setStopPosition(txtEnd->text().toDouble() / 10.0);
    mclsPlayer->setPosition(txtStart->text().toDouble() / 10.0);
    tmrTimer.setEnabled(true);
    mclsPlayer->Play();
}

bool frmSearch::readingTimerRunning() const
{
    // True from the choice of a row with automatic reading on, so it covers the short wait before
    // the sound as well as the playing itself.
    return tmrTimer.isEnabled() || tmrRead.isEnabled() || tmrReadyRead.isEnabled();
}

void frmSearch::tmrTimer_Timer()
{
    // In any state other than 1 the watching ends and the speaker goes back to its resting image.
    if (mclsPlayer->State() != 1) {
        tmrTimer.setEnabled(false);
        imgSound[0]->hide();
        imgSound[1]->show();
        return;
    }
    const double p = mclsPlayer->Position();
    // An end mark of 125 gives 12.5; with the tolerance of 0.3 the position alone ends the pass
    // from 12.8 on.
    const double e = std::round(txtEnd->text().toDouble()) / 10.0;
    // The player stops by itself at the end mark; the position alone ends a reading only when
    // that stop never came.
    if (mclsPlayer->AtEnd() || e + 0.3 <= p) {
        // Sent at the end of each pass, not just after the last one.
        emit ReadingEnded();
        // The pass that has just ended is still counted. With 3 chosen, the first end finds n = 3,
        // leaves 2 and announces pass 3 - 2 + 1 = 2.
        const int n = lblReadTimes->text().toInt();
        if (n > 1) {
            lblReadTimes->setText(QString::number(n - 1));
            ReadContent();
            // Shown after ReadContent, which sets a prompt of its own and would overwrite this
            // one.
            ShowPrompt(QStringLiteral("正在朗读英语原文，正在朗读第%1遍。")
                           .arg(cmbReadTimes->currentText().toInt() - (n - 1) + 1));
        } else if (n == 1) {
            lblReadTimes->setText(QStringLiteral("0"));
            mclsPlayer->StopPlaying();
            ShowPrompt(IdlePrompt);
        } else {
            mclsPlayer->StopPlaying();
        }
    }
    // The speaker images take turns while the sentence plays.
    const bool first = imgSound[0]->isVisible();
    // The state of image 0 was read beforehand, so after both calls exactly one of the two is
    // switched on.
    imgSound[0]->setVisible(!first);
    imgSound[1]->setVisible(first);
}

// ---------------------------------------------------------------------------------------------
// Printing

void frmSearch::cmdPrint_Click()
{
    // Blocks the whole input area until printing is over. Disabling the parent does not alter the
    // children's own settings, so each control comes back as it was.
    picInput->setEnabled(false);
    ShowPrompt(kMakingPrint);
    const QString site = InstallationSettings::value(QStringLiteral("Print"), QStringLiteral("SiteText"));
    // The document is put together in the hidden rtbPrint from the rows of the table, so it
    // contains what the user sees listed, in the same order.
    QTextDocument &doc = *rtbPrint->document();
    doc.clear();
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat left;
    QTextCharFormat title;
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    QTextCharFormat plain;
    plain.setFontPointSize(11);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("英语句子检索结果 [ ") + site + QStringLiteral(" ]"), title);
    c.insertBlock(left, plain);
    c.insertBlock(left, plain);
    QTextCharFormat keyword = plain;
    keyword.setFontWeight(QFont::Bold);
    c.insertText(
        QStringLiteral("关键词：< ") + rtbKeyWord->text() + QStringLiteral(" >") + msSearchMode, keyword);
    // Together with the block opened at the start of the loop this leaves one empty line above the
    // first hit; later hits follow without a gap.
    c.insertBlock(left, plain);
    for (int i = 0; i < lsvContent->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvContent->topLevelItem(i);
        c.insertBlock(left, plain);
        c.insertText(QStringLiteral("◆ Book") + item->text(0) + QStringLiteral(" Lesson") + item->text(1)
                + QStringLiteral(" - ") + item->text(2),
            plain);
        c.insertBlock(left, plain);
        c.insertText(item->text(5), plain);
        c.insertBlock(left, plain);
        c.insertText(item->text(6), plain);
        // A hit without a note takes three paragraphs instead of four, with no empty line in place
        // of the note.
        if (!item->text(7).isEmpty()) {
            c.insertBlock(left, plain);
            c.insertText(item->text(7), plain);
        }
    }
    const mdlPrintRTB::PrintResult result = mdlPrintRTB::PrintRTB(rtbPrint, 1440, 1440, 1440, 1440);
    picInput->setEnabled(true);
    ShowPrompt(IdlePrompt);
    // Placed after the idle prompt so that the message stays on view. A result without pages is
    // treated like a failed one.
    if (!result.ok() || result.pages == 0)
        ShowPrompt(kNoPrinter);
}

// ---------------------------------------------------------------------------------------------
// Keys, the dictionary, layout

bool frmSearch::Form_KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    if (Controls::isFunctionKeyCommand(modifiers) && key == Qt::Key_F9) {
        // The button is disabled during a first search, and F9 then does nothing, yet the key
        // still counts as handled.
        if (cmdRepeat->isEnabled())
            cmdRepeat_Click();
        return true;
    }
    return false;
}

void frmSearch::rtbEnglish_SelChange()
{
    const QString word = rtbEnglish->textCursor().selectedText().trimmed();
    // selectionChanged also comes when a selection is removed, which gives an empty word. These
    // two texts are never looked up either.
    if (word.isEmpty() || word == QLatin1String("set colour") || word == QLatin1String("set font"))
        return;
    DictionaryDock::LookUp(word);
}

bool frmSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == rtbKeyWord && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdSearch_Click();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        // Brings a hidden dictionary back once the mouse has finished a selection. The event is
        // not consumed, so the pane completes its own handling.
        if (watched == rtbEnglish->viewport() && rtbEnglish->textCursor().hasSelection()) {
            if (QWidget *dictionary = DictionaryDock::dictionary(); dictionary && dictionary->isHidden())
                dictionary->show();
        }
        if (me->button() == Qt::LeftButton && (watched == lblAutoRead || watched == lblOnlyWord)) {
            (watched == lblAutoRead ? chkAutoRead : chkOnlyWord)->click();
            return true;
        }
    }
    return ChildWindowFrame::eventFilter(watched, event);
}

void frmSearch::Form_Resize()
{
    // A resize can arrive before buildControls has created the controls.
    if (!picInput)
        return;
    const int w = Twips::fromPixels(client()->width());
    const int h = Twips::fromPixels(client()->height());
    const int left = 150;
    const int right = w - 150;
    const int width = std::max(2000, right - left);

    // The search controls in two rows across the top.
    placeTwips(picInput, 0, 0, w, 900);
    placeTwips(lblKeyWord, left, 110, 800, 300);
    // Four buttons, each 720 wide with a gap of 60.
    const int buttonsWidth = 4 * 780;
    // The keyword box takes what the label and the buttons leave. For a client width of 11400 that
    // is 11100 - 850 - 3120 - 60 = 7070; the buttons then start at 8130 and the last one ends at
    // 11190, inside the right edge at 11250.
    const int keyWidth = std::max(1500, width - 850 - buttonsWidth - 60);
    placeTwips(rtbKeyWord, left + 850, 60, keyWidth, 360);
    int x = left + 850 + keyWidth + 60;
    for (lvButtons_H *b : { cmdSearch, cmdRepeat, cmdStop, cmdPrint }) {
        placeTwips(b, x, 60, 720, 360);
        x += 780;
    }
    placeTwips(chkOnlyWord, left, 540, 255, 255);
    placeTwips(lblOnlyWord, left + 280, 520, 1200, 300);
    placeTwips(chkAutoRead, left + 1600, 540, 255, 255);
    placeTwips(lblAutoRead, left + 1880, 520, 1000, 300);
    {
        // The blanks open a gap in the label for the combo box, which is placed on top of it, and
        // their number depends on the font. A gap of 760 twips is about 50 pixels at 96 dpi, so
        // blanks 4 pixels wide give 12 of them. The lower limit of 1 rules out a division by zero.
        const int blank = std::max(1, QFontMetrics(lblRead->font()).horizontalAdvance(QChar(0x00A0)));
        const int blanks = std::max(7, Twips::toPixels(760) / blank);
        lblRead->setText(QStringLiteral("读") + QString(blanks, QChar(0x00A0)) + QStringLiteral("遍"));
    }
    placeTwips(lblRead, left + 3000, 520, 1300, 300);
    placeTwips(cmbReadTimes, left + 3000 + 220, 480, 680, 330);
    // Both images get the same place, since they are shown in turn.
    placeTwips(imgSound[0], left + 4400, 490, 330, 330);
    placeTwips(imgSound[1], left + 4400, 490, 330, 330);
    placeTwips(lblReview, left + 4900, 520, std::max(0, right - left - 4900), 300);

    // The result list and the current sentence fill the rest.
    const int textsHeight = 1700;
    const int listTop = 960;
    // For a client height of 8400 the list gets 8400 - 960 - 1700 - 220 = 5520. The English pane
    // then starts at 6580 and the Chinese one at 7480, each 800 high, which leaves 120 below them.
    const int listHeight = std::max(900, h - listTop - textsHeight - 220);
    placeTwips(lsvContent, left, listTop, width, listHeight);
    int y = listTop + listHeight + 100;
    const int boxHeight = (textsHeight - 100) / 2;
    placeTwips(lblEnglish, left, y + 60, 560, 300);
    placeTwips(rtbEnglish, left + 600, y, width - 600, boxHeight);
    y += boxHeight + 100;
    placeTwips(lblChinese, left, y + 60, 560, 300);
    placeTwips(rtbChinese, left + 600, y, width - 600, boxHeight);

    // The width left after the book, lesson and sentence columns, with column 0 standing for all
    // three because they start out equally wide; the hidden columns take no room.
    const int rest
        = std::max(0, lsvContent->maximumViewportSize().width() - 3 * lsvContent->columnWidth(0) - 4);
    // The shares add up to 95 percent, so a small reserve remains at the right. They replace the
    // widths given in kColumns at every resize.
    lsvContent->setColumnWidth(5, rest * 40 / 100);
    lsvContent->setColumnWidth(6, rest * 40 / 100);
    lsvContent->setColumnWidth(7, rest * 15 / 100);
}
