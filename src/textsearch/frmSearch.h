#pragma once
#include "exercises/ChildWindowFrame.h"
#include "platform/Clock.h"
#include "textsearch/SearchIndex.h"

#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class PictureBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QTreeWidget;
class clsMusic;
class lvButtons_H;

// The full-text search: every sentence of the course whose English text or Chinese translation
// holds the keyword, listed with book, lesson and number; a row read aloud, the list printed.
class frmSearch : public ChildWindowFrame {
    Q_OBJECT
public:
    explicit frmSearch(QWidget *parent = nullptr);
    ~frmSearch() override;

    static const QString kCaptionTail; // " - 全文检索"
    static const QString kNoKeyword; // "没有指定关键词。"
    static const QString kSearching; // "正在检索，请稍后……"
    static const QString kTooMany; // "搜索到的结果太多，建议不要打印！"
    static const QString kNoSentence; // "没有当前句，请指定当前句。"
    static const QString kPlaying; // "正在播放原文"
    static const QString kReadStopped; // "朗读被终止"
    static const QString kNoPrinter; // "没有安装打印机！"
    static const QString kMakingPrint; // "正在生成打印文档，请稍后"
    static const QString kSearchStopped; // "搜索被终止"
    static constexpr int kPrintLimit = 200;
    // The first search goes through the course in steps of this many rows and hands the window
    // back to the event loop after each, so that its progress is drawn and 停止 and closing act
    // while it runs.
    static constexpr int kSearchStepRows = 500;
    // Meanwhile the rows found join the result list at most this often (milliseconds of the
    // program clock), and at the end: drawing the growing list costs more than the steps.
    static constexpr int kRowsShownEveryMs = 50;

    void cmdSearch_Click();
    void lsvContent_ItemClick();
    void cmdRepeat_Click();
    void cmdStop_Click();
    void ReadContent();
    void cmdPrint_Click();
    QString searchMode() const { return msSearchMode; }
    clsMusic *player() const { return mclsPlayer.get(); }
    bool readingTimerRunning() const;

    // Controls, named as the rest of the program and the settings file know them.
    PictureBox *picInput = nullptr;
    QLabel *lblKeyWord = nullptr;
    QLineEdit *rtbKeyWord = nullptr;
    lvButtons_H *cmdSearch = nullptr, *cmdRepeat = nullptr, *cmdStop = nullptr, *cmdPrint = nullptr;
    QCheckBox *chkOnlyWord = nullptr, *chkAutoRead = nullptr;
    QLabel *lblOnlyWord = nullptr, *lblAutoRead = nullptr, *lblRead = nullptr, *lblReadTimes = nullptr,
           *lblReview = nullptr;
    QComboBox *cmbReadTimes = nullptr;
    QTreeWidget *lsvContent = nullptr;
    PictureBox *picLsvBg = nullptr;
    QLabel *lblEnglish = nullptr, *lblChinese = nullptr;
    QTextEdit *rtbEnglish = nullptr, *rtbChinese = nullptr, *rtbPrint = nullptr;
    QLineEdit *txtBook = nullptr, *txtLesson = nullptr, *txtStart = nullptr, *txtEnd = nullptr;
    std::array<QLabel *, 2> imgSound {};
    Timer tmrReadyRead, tmrRead, tmrTimer;

signals:
    // A reading has reached the sentence's end mark.
    void ReadingEnded();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    bool Form_KeyUp(int key, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void SetResultColumns();
    void AddResultRows(const std::vector<const SearchIndex::Row *> &rows);
    // The search controls of picInput while a search runs and after it; 停止 stays usable (it stops
    // a first search), and the progress label keeps its colour.
    void setSearchControlsEnabled(bool enabled);
    void FirstSearchStep();
    // The rows the first search has found since they were last shown go into the result list.
    void ShowRowsFound();
    // Ends a first search before its end; its rows are forgotten and the next search is a first one.
    void StopFirstSearch();
    void ReadOptions();
    void WriteOptions();
    void tmrTimer_Timer();
    void rtbEnglish_SelChange();
    // The end of a search gone through: the completion text with the number of rows found.
    void finishSearch(bool english);
    // The end of every search, also of one stopped: the search controls usable again, printing
    // allowed or advised against by the number of rows listed.
    void endSearch();

    std::unique_ptr<clsMusic> mclsPlayer;
    QString msSearchMode;
    // The keyword of the first search while it runs, and what runs its next step as soon as the
    // window has nothing else to do.
    std::optional<SearchIndex::Keyword> m_firstSearch;
    QTimer m_searchStep;
    // The index rows it has found that the result list does not show yet, and when it last
    // received rows.
    std::vector<int> m_rowsFound;
    qint64 m_rowsShownAt = 0;
};
