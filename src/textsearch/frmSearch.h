#pragma once
#include "exercises/ChildWindowFrame.h"
#include "platform/Clock.h"
#include "textsearch/SearchIndex.h"

#include <array>
#include <functional>
#include <memory>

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
    static constexpr int kPrintLimit = 200;

    // The pause of the first search after every 100 rows (milliseconds), so the learner sees the
    // pass advance; tests put a recorder here.
    static std::function<void(int)> progressPause;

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
    void AddResultRow(const SearchIndex::Row &row);
    void ReadOptions();
    void WriteOptions();
    void tmrTimer_Timer();
    void rtbEnglish_SelChange();
    void finishSearch(bool chinese);

    std::unique_ptr<clsMusic> mclsPlayer;
    QString msSearchMode;
};
