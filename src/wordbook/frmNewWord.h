#pragma once
#include "exercises/ChildWindowFrame.h"
#include "platform/Clock.h"
#include "wordbook/WordBook.h"

#include <QPointer>
#include <QVector>
#include <array>
#include <memory>

class EffectPlayer;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTextEdit;
class clsMusic;
class frmWord;
class lvButtons_H;

// The word book: the words the learner missed in sentence dictation, lesson by lesson. A word is
// shown masked in its sentence with its translation, meaning and phonetic; the learner spells it,
// the counters in the word book grow, and a word spelt right often enough becomes mastered. The
// sentence and the word's recording are read aloud with their repetitions and pauses.
class frmNewWord : public ChildWindowFrame {
    Q_OBJECT
public:
    explicit frmNewWord(QWidget *parent = nullptr);
    ~frmNewWord() override;

    // Texts of the window.
    static const QString kCaption; // "Orbelin学习机·Tarvessa英语 - 我的单词本"
    static const QString kNoNextWord; // "后面已经没有生词了。"
    static const QString kNoPreWord; // "前面已经没有生词了。"
    static const QString kNoInput; // "您没有输入单词。请拼写单词。"
    static const QString kWrong; // "拼错了！请注意单词中字母的大小写。"
    static const QString kRight; // "恭喜你，答对了！"
    static const QString kLessonDone; // "你已经完成了本课所有单词的学习，本课中已经没有生词了。"
    static const QString kNewWordCount; // "本课现有%N个生词"

    // Lists (lessons and words).
    void cmbBook_Click();
    void cmbLesson_Click();
    void cmdNextWord_Click();
    void cmdPreWord_Click();
    // The selected word, its check and its state.
    void lstWord_Click();
    void CheckSpelling();
    void chkNewBool_Click();
    int CountNewWords();
    // Readings of the sentence and of the word.
    void ReadContent();
    void cmdRepeat_Click();
    void cmdStop_Click();
    void cmdReadWord_Click();
    void ReadWord();
    void cmdStopWord_Click();

    // The selected word without its marking blank; "" when none is selected.
    QString selectedWord() const;
    // The word-book row of the selected entry.
    const WordBook::Row *selectedRow() const;
    clsMusic *player() const { return mclsPlayer.get(); }
    EffectPlayer *wordPlayer() const { return mciPlay; }

    // Controls, named as the rest of the program and the settings file know them.
    QComboBox *cmbBook = nullptr, *cmbLesson = nullptr;
    QListWidget *lstWord = nullptr;
    lvButtons_H *cmdNextWord = nullptr, *cmdPreWord = nullptr;
    QWidget *picInput = nullptr, *picDisplay = nullptr, *picInput1 = nullptr;
    QTextEdit *rtbChinese = nullptr, *rtbEnglish = nullptr, *rtbMean = nullptr;
    QCheckBox *chkChinese = nullptr, *chkEnglish = nullptr, *chkOther = nullptr;
    QLabel *lblChinese = nullptr, *lblEnglish = nullptr, *lblOther = nullptr;
    QFrame *shpChinese = nullptr, *shpEnglish = nullptr, *shpMean = nullptr;
    std::array<QLabel *, 3> imgSound {}; // members 1 and 2
    QLabel *lblKeyWord = nullptr;
    QLineEdit *rtbKeyWord = nullptr;
    QLabel *lblPhonetic = nullptr;
    lvButtons_H *cmdReadWord = nullptr, *cmdRepeat = nullptr, *cmdStop = nullptr, *cmdStopWord = nullptr;
    QLabel *lblTimes = nullptr, *lblTimesN = nullptr, *lblRight = nullptr, *lblRightN = nullptr,
           *lblErr = nullptr, *lblErrN = nullptr;
    QCheckBox *chkNewBool = nullptr, *chkDisplayWord = nullptr, *chkType = nullptr, *chkErrRead = nullptr,
              *chkAutoReadW = nullptr;
    QLabel *lblNewBool = nullptr, *lblDisplayWord = nullptr, *lblType = nullptr, *lblErrRead = nullptr,
           *lblAutoReadW = nullptr;
    QLabel *lblReadW = nullptr, *lblSpace = nullptr, *lblRead = nullptr;
    QComboBox *cmbReadWTimes = nullptr, *cmbSpace = nullptr, *cmbReadTimes = nullptr;
    QLabel *lblNewWN = nullptr;
    QLineEdit *txtStart = nullptr, *txtEnd = nullptr;
    QLabel *lblReadCTimes = nullptr, *lblReadTimes = nullptr;
    EffectPlayer *mciPlay = nullptr;

    Timer tmrTimer, tmrReadyRead, tmrRead, tmrReadWord;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    void CaptionItemsResize() override;
    bool Form_KeyUp(int key, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void picInput_Resize();
    void placeInGap(QLabel *label, QComboBox *list);
    // A word selected in the sentence or the meaning is looked up in the dictionary, shown for it.
    void rtb_SelChange(QTextEdit *pane);
    void tmrTimer_Timer();
    void mciPlay_Done();
    void ReadOptions();
    void WriteOptions();
    void selectWord(int index);
    void showSpeaker(bool playing);
    frmWord *dictionary() const;
    int number(const QLabel *label) const;
    WordBook::Row *rowAt(int index);

    QVector<WordBook::Row> morsOurWord; // the learner's rows
    QVector<int> m_listRows; // lstWord entry -> index into morsOurWord
    struct Sentence {
        int contentId = 0;
        QString startNum, endNum, contentEn, contentCn; // stored (enciphered) fields
    };
    QVector<Sentence> morsContent;
    bool m_contentOpen = false;
    std::unique_ptr<clsMusic> mclsPlayer;
    QString m_lastDeciphered;
    QPointer<frmWord> m_dictionary;
    bool m_showing = false;
};
