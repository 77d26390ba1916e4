#pragma once
#include "exercises/ChildWindowFrame.h"
#include "exercises/WordDictation.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include <array>
#include <memory>

class PictureBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTextEdit;
class clsMusic;
class lvButtons_H;

// The word dictation: each sentence of the lesson is read aloud and shown as a cloze line; the
// learner types the words heard, one at a time and in any order, and every word found is spelled
// out in the line. When every word of a sentence is found the next sentence follows.
class frmConverse : public ChildWindowFrame {
    Q_OBJECT
public:
    explicit frmConverse(QWidget *parent = nullptr);
    ~frmConverse() override;

    static const QString kCaptionTail; // " - 逆向听力"
    static const QString kLessonOver; // "恭喜你完成本课的逆向听力学习。"
    static const QString kNoContent; // "本课没有内容"
    static const QString kNoAudio; // "没找到语音文件。"
    static const QString kReading; // "正在朗读英语原文。"
    static const QString kWriteAWord; // "请写出你听到的句子中的任意一个单词。"
    static const QString kReadStopped; // "朗读被终止"

    void cmdStart_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdRepeat_Click();
    void cmdReadStop_Click();
    void ReadContent();
    void morsRecContent_MoveComplete();
    void RenderCloze();

    const WordDictation &dictation() const { return m_dictation; }
    clsMusic *player() const { return mclsPlayer.get(); }

    // Controls, named as the rest of the program and the settings file know them.
    PictureBox *picInput = nullptr;
    QLabel *lblChinese = nullptr, *lblEnglish = nullptr, *lblFirstChar = nullptr, *lblLength = nullptr,
           *lblError = nullptr, *lblRight = nullptr, *lblUCase = nullptr, *lblWord = nullptr;
    QCheckBox *chkChinese = nullptr, *chkEnglish = nullptr, *chkFirstChar = nullptr, *chkLength = nullptr,
              *chkError = nullptr, *chkRight = nullptr, *chkUCase = nullptr, *chkWord = nullptr;
    QTextEdit *rtbChinese = nullptr, *rtbEnglish = nullptr, *rtbInput = nullptr;
    QLabel *lblInput = nullptr, *lblKeyWord = nullptr;
    QLineEdit *rtbKeyWord = nullptr;
    QListWidget *lstWord = nullptr;
    QLabel *lblRead = nullptr;
    QComboBox *cmbReadTimes = nullptr;
    QLabel *lblPosition = nullptr;
    std::array<QLabel *, 2> imgSound {};
    lvButtons_H *cmdStart = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdRepeat = nullptr,
                *cmdReadStop = nullptr;
    QLabel *lblReadTimes = nullptr;
    QLineEdit *txtStart = nullptr, *txtEnd = nullptr;
    Timer tmrTimer;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    bool Form_KeyUp(int key, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void ReadOptions();
    void WriteOptions();
    void tmrTimer_Timer();
    // True when the key was the word check's (Space, Enter, Esc).
    bool rtbKeyWord_KeyPress(int key);
    void showTexts();
    void applyWordList();
    void handWordToDictionary();
    bool onRow() const;
    int numberOf(const QString &text) const;

    Recordset morsRecContent;
    WordDictation m_dictation;
    std::unique_ptr<clsMusic> mclsPlayer;
    QString m_lessonFile;
};
