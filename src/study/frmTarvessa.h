#pragma once
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/PictureBox.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <map>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSystemTrayIcon;
class QInputMethodEvent;
class QKeyEvent;
class QTextEdit;
class ReadingCycle;
class clsMusic;
class cSysTray;
class ctlDisplay;
class lvButtons_H;

// The main study window: course lists, command bar, the three text panels, the status panel, the
// about panel and the hidden boxes through which other windows learn the current lesson. It stays
// loaded from log-on to the end of the program, and the program ends when it unloads.
class frmTarvessa : public QWidget {
    Q_OBJECT
public:
    explicit frmTarvessa(QWidget *parent = nullptr);
    ~frmTarvessa() override;

    // BookID and LessonID of the last lesson finished with words still new in the word book; 0 before.
    qint32 FinishedBookID = 0;
    qint32 FinishedLessonID = 0;

    void AboutShow(bool show);
    // Ends the program as a confirmed close does, without the question: the look and the options
    // are saved, every window unloads and the temporary files go. Nothing happens once unloaded.
    Q_INVOKABLE void UnloadWithoutAsking();
    // False when the learner database refused the write.
    bool SaveOption();
    void ReadOption();
    // Enters the review state for the one lesson the review list put into the review lists.
    void Review();
    // Leaves the review state and prepares the study lesson again.
    void LeaveReview();
    // Writes the status line; an empty text changes nothing and returns the current text.
    QString ShowPrompt(const QString &text, int icon = 0);

    // The study clock's tick (also run once at load).
    void tmrStudyTime_Timer();

    // Stepping through the open lesson.
    void cmdStart_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    // Leaves a review (also run when a review is complete) and returns to study.
    void cmdStop_Click();
    // The end of a lesson studied, or of a review, after its last sentence.
    void mStudyOver();
    void mReviewOver();
    // The due-review check (first 3 s after load, then every minute; also run by Stop).
    void tmrReview_Timer();
    // The flashing of the word-book and the review buttons.
    void tmrFlash_Timer();
    void tmrFlashReView_Timer();

    // Reads the current sentence once and watches the reading.
    void ReadContent();
    // All readings of the current sentence again from the first.
    void cmdRepeat_Click();
    // Stops reading this sentence.
    void cmdReadStop_Click();
    // Ends any reading and pause without a word on the status line (a window taking over the player).
    void StopReading();
    // Shows the current sentence as the display check boxes ask.
    void ShowContent();
    // True while a review runs (the review date box holds a date).
    bool isReviewing() const;

    // What a window button does besides the common hand-over.
    enum class ChildStep { None, CaptionAddition, CaptionAdditionRequery, Reshow };
    // Hands the screen over to the window of that name: the reading stops, "Button" plays, the
    // window becomes gCurrentForm and is shown in this window's place. nullptr, and nothing done,
    // when the program holds no such window. The window gives the screen back by making this window
    // current again and showing it.
    QWidget *ShowChildWindow(const QString &name, ChildStep step = ChildStep::None);
    void cmdAbout_Click();
    void cmdRict_Click();
    void cmdVolume_Click();
    // The window's key handling: KeyCode and Shift as the keys are numbered there. True when used.
    bool Form_KeyUp(int keyCode, int shift);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildCaption();
    void buildParameterPanel();
    void buildButtonPanel();
    void buildTextPanels();
    void buildStatePanel();
    void buildAboutPanel();
    void buildHiddenFrames();
    void buildTimers();

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    // False when the unload is cancelled.
    bool Form_QueryUnload(bool requestedByCode);
    // tellNotSaved: whether what could not be saved is told (not at the end of the session).
    void Form_Unload(bool tellNotSaved);

    void picState_Resize();
    void picButton_Resize();
    void picChinese_Resize();
    void picWindowState_Click(int index);
    void lblVersion_Click(int index);
    void dplPrompt_DispAgain();
    void sysTarvessa_MouseUp();
    void Command_Click(const QString &relativeFile);

    void cmbBook_Click();
    void cmbLesson_Click();
    void DisableButtons();
    void ClearContent();
    // Closes the lesson that Start opened: its sentences, its reading timers and its reading count.
    void CloseLesson();
    void setLessonFile(const QString &file);
    void minimiseWindow();
    void tmrClose_Timer();
    int ask(const QString &text, const QString &buttons, const QString &title);
    void dockDictionary();

    // Lesson stepping, playback, display and dictation.
    void connectLessonControls();
    // The command bar and the keyboard.
    void connectCommandBar();
    void StopReadingForHandOver();
    // The window is shown again after a window it handed the screen to has closed.
    void ChildWindowClosed();
    bool previewKey(QObject *watched, QEvent *event);
    // The window manager's close of this window (Alt+F4 on it) while a question waits over it: the
    // question stays to be answered, its answer decides. (The close question waits inside the
    // window's own close, where the window system would take any further close as granted.)
    bool refuseWindowManagerClose(QObject *watched, QEvent *event);
    void MoveContent(bool stepBack);
    void morsRecContent_MoveComplete();
    void chkChinese_Click();
    void chkEnglish_Click();
    void txtEnglish_SelChange();
    void txtEnglish_MouseUp(Qt::MouseButton button);
    // True when the key is swallowed.
    bool rtbInput_KeyPress(QKeyEvent *event);
    // Text from the input method (Chinese characters and punctuation) is typing too; true when
    // it is swallowed.
    bool rtbInput_InputMethod(const QInputMethodEvent *event);
    // Whether the input box takes a typed character: only with an open lesson (a beep otherwise),
    // and then without the marks of the last check's insertions.
    bool lessonTakesTyping();
    // Empties the input box, and what it would type next of the last check's marks.
    void emptyInput();
    bool CheckInput();
    int CountNewWords();
    // The balloon over the word-book button after a lesson that left words new in the word book.
    void NewWordTip(bool afterReview);
    // The book and lesson at hand: the study lists, or the review lists during a review.
    int lessonBookId() const;
    int lessonLessonId() const;
    // A stored field of the current sentence, decoded; "" without a current sentence.
    QString sentenceField(const QString &column) const;
    bool hasSentence() const;

public:
    // Controls, named as the rest of the program and the look settings know them.
    QLabel *lblCaption = nullptr;
    std::array<PictureBox *, 4> picWindowState{};
    ImageBox *imgCaption = nullptr;
    ImageBox *imgBack = nullptr;
    cSysTray *sysTarvessa = nullptr;

    PictureBox *picParameter = nullptr;
    QComboBox *cmbBook = nullptr;
    QComboBox *cmbLesson = nullptr;
    QComboBox *cmbReviewBook = nullptr;
    QComboBox *cmbReviewLesson = nullptr;
    QLabel *lblPosition = nullptr;
    std::array<ImageBox *, 2> imgSound{};

    PictureBox *picButton = nullptr;
    lvButtons_H *cmdSound = nullptr, *cmdChoose = nullptr, *cmdConverse = nullptr, *cmdSearch = nullptr,
                *cmdKnowledge = nullptr, *cmdPrefect = nullptr, *cmdAbout = nullptr, *cmdNewWord = nullptr,
                *cmdSkin = nullptr;
    lvButtons_H *cmdStart = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdRepeat = nullptr,
                *cmdReadStop = nullptr, *cmdReview = nullptr, *cmdStop = nullptr, *cmdRict = nullptr,
                *cmdVolume = nullptr;
    ctlDisplay *dplPrompt = nullptr;
    ImageBox *imgFormat = nullptr;

    PictureBox *picChinese = nullptr;
    QCheckBox *chkChinese = nullptr;
    QLabel *lblChinese = nullptr;
    QTextEdit *rtbChinese = nullptr;
    QFrame *shpChinese = nullptr;
    QGroupBox *fraPrefect = nullptr;
    QLineEdit *txtContentID = nullptr;
    QGroupBox *fraReview = nullptr;
    QLineEdit *txtReviewDate = nullptr;
    QLineEdit *txtReviewNum = nullptr;

    PictureBox *picEnglish = nullptr;
    QCheckBox *chkEnglish = nullptr;
    QLabel *lblEnglish = nullptr;
    QTextEdit *txtEnglish = nullptr;
    QFrame *shpEnglish = nullptr;
    QLabel *lblRead = nullptr;
    QComboBox *cmbReadTimes = nullptr;
    QLabel *lblSpace = nullptr;
    QComboBox *cmbSpace = nullptr;
    QLabel *lblReadTimes = nullptr;

    PictureBox *picInput = nullptr;
    QTextEdit *rtbInput = nullptr;
    QCheckBox *chkInput = nullptr, *chkErrRead = nullptr, *chkType = nullptr;
    QLabel *lblInput = nullptr, *lblErrRead = nullptr, *lblType = nullptr;

    PictureBox *picState = nullptr;
    QLabel *lblPrompt = nullptr;
    std::array<ImageBox *, 2> imgPrompt{};
    QLabel *lblReview = nullptr;

    PictureBox *picAbout = nullptr;
    QFrame *shpAbout = nullptr;
    std::map<int, QLabel *> lblVersion; // indexes 0 to 5 and 7
    ImageBox *imgAbout = nullptr;
    ImageBox *imgVop = nullptr;
    ImageBox *imgQuillarde = nullptr;

    QGroupBox *Frame1 = nullptr;
    QLineEdit *txtStart = nullptr, *txtEnd = nullptr;
    QGroupBox *fraDebug = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QPlainTextEdit *txtDebugNewWord = nullptr;
    QSlider *Volume = nullptr, *Balance = nullptr, *Speed = nullptr;

    // The lesson player; other windows stop it before they play.
    clsMusic *LessonPlayer = nullptr;

    Timer *tmrTimer = nullptr, *tmrReadContent = nullptr, *tmrReview = nullptr, *tmrFlashReView = nullptr,
          *tmrFlash = nullptr, *tmrStudyTime = nullptr, *tmrClose = nullptr;

private:
    Recordset morsRecContent;
    bool mblnRequery = false;
    bool mblnReshow = false;
    // The learner's finished study runs as read at load; the run under way is the next one.
    qint32 mlngLogOnNum = 0;
    // Tick counters of the two flashing timers, kept across restarts.
    int mFlashCount = 0;
    int mFlashReViewCount = 0;
    bool m_childShown = false;

    bool m_noticeShown = false;
    bool m_closingConfirmed = false;
    bool m_unloaded = false;
    bool m_clockStarted = false;
    QString m_clockHead;
    QDateTime m_clockStart;
    QPointer<QWidget> m_dictionary;
    ReadingCycle *m_reading = nullptr;
};
