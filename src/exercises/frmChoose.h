#pragma once
#include "exercises/ChildWindowFrame.h"
#include "exercises/ChooseQuestion.h"
#include "platform/Clock.h"

#include <QVector>
#include <array>
#include <memory>

class PictureBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class clsMusic;
class lvButtons_H;

// The multiple-choice listening test: a sentence of the pool is read aloud a chosen number of
// times, and the learner picks its translation (or the translation of the sentence after it) from
// four choices. Counters and the success rate run while the window is open.
class frmChoose : public ChildWindowFrame {
    Q_OBJECT
public:
    explicit frmChoose(QWidget *parent = nullptr);
    ~frmChoose() override;

    // Texts of the window.
    static const QString kTooFew; // "本课内容过少，不能创建选择题"
    static const QString kNoNextPair; // next mode over a pool without any sentence after another
    static const QString kLookFirst; // "先看清答案"
    static const QString kReading; // "正在朗读题目"
    static const QString kReadOver; // "朗读结束。请根据您听到的英语句子，作出正确的选择。"
    static const QString kUserStop; // "用户终止"
    static const QString kWaitNext; // "正在等待自动进入下一个选择"
    static const QString kNoAudio; // "没找到语音文件。"

    // The procedures the window's controls and timers run.
    void cmdLesson_Click();
    void cmdStart_Click();
    void cmdAnswer_Click();
    void cmdRepeat_Click();
    void cmdStop_Click();
    void lblAnswer_Click(int index);
    void ReadContent();
    void mReadOption();
    void mSaveOption();

    // The right choice of the question shown (0..3), the pool and the question's rows.
    int rightPosition() const { return mlngRight; }
    const QVector<ChoosePool::Row> &pool() const { return morsRecContent; }
    const std::optional<QuestionDraw::Question> &question() const { return m_question; }
    QuestionDraw &draw() { return m_draw; }
    clsMusic *player() const { return mclsPlayer.get(); }

    // Controls, named as the rest of the program and the settings file know them.
    PictureBox *picSound = nullptr;
    std::array<QCheckBox *, 2> chkText {}, chkTo {}, chkNext {};
    QCheckBox *chkDisplay = nullptr;
    std::array<QLabel *, 2> lblText {}, lblTo {}, lblNext {};
    QLabel *lblDisplay = nullptr;
    QLabel *lblLesson = nullptr;
    QLineEdit *txtLesson = nullptr;
    lvButtons_H *cmdLesson = nullptr;
    QLabel *lblRead = nullptr, *lblSpace = nullptr, *lblWait = nullptr;
    QComboBox *cmbReadTimes = nullptr, *cmbSpace = nullptr, *cmbSecond = nullptr;
    QLabel *lblSum = nullptr;
    std::array<QLabel *, 5> lblDone {};
    std::array<QLabel *, 4> lblNum {};
    QLabel *lblQuestion = nullptr;
    std::array<QLabel *, 4> lblAnswer {};
    std::array<QLabel *, 12> imgAnswer {};
    lvButtons_H *cmdStart = nullptr, *cmdAnswer = nullptr, *cmdRepeat = nullptr, *cmdStop = nullptr;
    std::array<QLabel *, 2> imgSound {};
    QLabel *imgFormat = nullptr;
    QLabel *lblBNext = nullptr;
    QLabel *lblReadTimes = nullptr;
    QLineEdit *txtStart = nullptr, *txtEnd = nullptr;

    Timer tmrReadyRead, tmrRead, tmrTimer, tmrReadContent, tmrNext;

protected:
    void Prepare() override;
    void FirstAction() override;
    void OwnStop() override;
    void SaveOptions() override;
    void Form_Resize() override;
    void CaptionItemsResize() override;
    bool Form_KeyUp(int key, Qt::KeyboardModifiers modifiers) override;
    bool TilesAtCaptionResize() const override { return true; }
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void picSound_Resize();
    void tmrTimer_Timer();
    void lblNum_Change();
    void pairClicked(std::array<QCheckBox *, 2> &pair, int index);
    void showPlainAnswerPictures();
    void disableQuestionButtons();
    QString decoded(int row, const QString ChoosePool::Row::*field) const;
    static int numberOf(const QString &text);

    QVector<ChoosePool::Row> morsRecContent;
    std::optional<QuestionDraw::Question> m_question;
    // The sentence read aloud for the question on show, kept with it: a pool built meanwhile does
    // not change what the question reads.
    ChoosePool::Row m_asked;
    QuestionDraw m_draw;
    int mlngRight = 0;
    std::unique_ptr<clsMusic> mclsPlayer;
    bool m_settingPair = false;
};
