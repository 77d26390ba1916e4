#pragma once
#include "exercises/ChildWindowFrame.h"
#include "platform/Clock.h"
#include "textsearch/LessonText.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ImageBox;
class PictureBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QTextEdit;
class QTreeWidget;
class VoiceRecorder;
class clsMusic;
class lvButtons_H;

// The lesson text window: every sentence of the lesson in a table, the chosen sentence's English
// and Chinese, a sentence read the chosen number of times or the whole text read through, an A-B
// loop inside the sentence, a voice recorder to compare the learner's own reading with the
// course, printing of the lesson and the lesson's video.
class frmSound : public ChildWindowFrame {
    Q_OBJECT
public:
    explicit frmSound(QWidget *parent = nullptr);
    ~frmSound() override;

    static const QString kCaptionTail; // " - 课文"
    static const QString kPlaying; // "正在播放原文"
    static const QString kNoContent; // "本课没有内容"
    static const QString kNoSentence; // "没有当前句，请指定当前句。"
    static const QString kWholeText; // "朗读全文"
    static const QString kThisSentence; // "朗读当前句"
    static const QString kNoRecording; // "你还没有录音"
    static const QString kStopWholeFirst; // "正在进行全文朗读，请先停止全文朗读"
    static const QString kNoPrinter; // "没有安装打印机！"
    static const QString kCannotRecord; // "不能录音：没有录音设备，或数据文件夹不能写入。"

    // Plays the current stretch once: from A (or the sentence start) to B (or the sentence end).
    void ReadContent();
    void lsvContent_ItemClick();
    // 0 "读全文", 1 "读这句", 2 and 3 "不读了".
    void cmdReal_Click(int index);
    void cmdA_Click();
    void cmdB_Click();
    void cmdAB_Click();
    void cmdNoAB_Click();
    // 0 "录音", 1 "停止", 2 "播放", 3 "对比".
    void cmdMci_Click(int index);
    void cmdVolumeRec_Click();
    void cmdVideo_Click();
    void cmdPrint_Click();

    // The recording file of this installation (in the data folder).
    static QString RecordingFile();
    bool wholeTextReading() const { return m_wholeText; }
    bool comparePending() const { return m_compare; }
    const LessonText::ABLoop &loop() const { return m_loop; }
    const std::vector<LessonText::Sentence> &sentences() const { return m_sentences; }
    int currentRow() const;
    clsMusic *player() const { return mclsPlayer.get(); }
    clsMusic *recordingPlayer() const { return m_recordingPlayer.get(); }
    VoiceRecorder *recorder() const { return m_recorder.get(); }
    bool recorderUpdating() const;
    bool readingTimerRunning() const;

    // Opens a file with the desktop's own application (tests put a recorder of the calls here).
    static std::function<bool(const QString &)> openWithDesktop;

    // Controls, named as the rest of the program and the settings file know them.
    PictureBox *picSound = nullptr;
    QTreeWidget *lsvContent = nullptr;
    PictureBox *picLsvBg = nullptr;
    QLabel *lblEnglish = nullptr, *lblChinese = nullptr;
    QTextEdit *rtbEnglish = nullptr, *rtbChinese = nullptr, *rtbPrint = nullptr;
    QLineEdit *txtStart = nullptr, *txtEnd = nullptr, *txtA = nullptr, *txtB = nullptr;
    QSlider *sldSound = nullptr;
    ImageBox *imgFormat = nullptr;
    lvButtons_H *cmdA = nullptr, *cmdB = nullptr, *cmdAB = nullptr, *cmdNoAB = nullptr;
    std::array<lvButtons_H *, 4> cmdReal {};
    std::array<lvButtons_H *, 4> cmdMci {};
    lvButtons_H *cmdVolumeRec = nullptr, *cmdVideo = nullptr, *cmdPrint = nullptr;
    QCheckBox *chkAutoRead = nullptr;
    QLabel *lblAutoRead = nullptr, *lblRead = nullptr, *lblReadTimes = nullptr, *lblReview = nullptr;
    QComboBox *cmbReadTimes = nullptr;
    std::array<QLabel *, 2> imgSound {};
    Timer tmrTimer;
    Timer tmrRecorder;

signals:
    // A reading has reached its end mark (the sentence's end or B).
    void ReadingEnded();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    void CaptionItemsResize() override;
    bool Form_KeyUp(int key, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void SetContentColumns();
    void AddContentRow(const LessonText::Sentence &s);
    void LoadSentences();
    void ReadOptions();
    void WriteOptions();
    void tmrTimer_Timer();
    void mciRecorder_StatusUpdate();
    void setRecorderUpdates(bool on);
    void stopRecorder();
    void selectRow(int row);
    void setReadControlsEnabled();
    void sldSoundRange();
    void rtbEnglish_SelChange();
    void removeRecording();

    std::vector<LessonText::Sentence> m_sentences;
    LessonText::ABLoop m_loop;
    std::unique_ptr<clsMusic> mclsPlayer;
    std::unique_ptr<clsMusic> m_recordingPlayer;
    std::unique_ptr<VoiceRecorder> m_recorder;
    MainWindowLesson m_lesson;
    QString m_videoFile;
    bool m_wholeText = false;
    bool m_compare = false;
    bool m_formLoaded = false;
    bool m_hasRecording = false;
};
