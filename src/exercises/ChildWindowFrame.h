#pragma once
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class PictureBox;
class clsMusic;
class ctlDisplay;

// The frame shared by the exercise and reading windows that the main study window opens (frmChoose,
// frmConverse, frmNewWord, frmSound, frmSearch, frmGame): a borderless skinned window with a caption
// bar picState holding the caption buttons picWindowState(0..3), a status line (lblPrompt with the
// icons imgPrompt), optionally a ticker dplPrompt, the colour menu on the right mouse button, dragging
// by the client area while not maximised, and the hand-back to the main window when it unloads.
//
// A window derives from it, builds its own controls in its constructor (its body goes into client(),
// the area between the caption bar and the status line) and overrides the hooks. The first Show runs
// Form_Load; closing by any route (caption button 3, Alt+F4, the program ending) runs Form_Unload once
// and destroys the window, so the window table makes it anew on its next use.
//
// Form_Load and Form_Unload run the common orders below; a window whose order differs overrides them
// and calls the numbered steps itself.
//   load:   1 SaveDraggable, 2 ApplySkinStep, 3 InstallDragStep, 4 SaveHandleStep, 5 Prepare (window),
//           6 ApplyLookStep, 7 ShowFrame, 8 FirstAction (window)
//   unload: OwnStop (window), SaveOptions (window), 3 SaveLookStep, 4 StopLessonPlayer,
//           5 RestoreDraggable, [UndockDictionary], 6 HandBack
class ChildWindowFrame : public QWidget {
    Q_OBJECT
public:
    struct Features {
        bool statusLine = true; // lblPrompt and imgPrompt (every window but frmGame)
        bool ticker = false; // dplPrompt (frmChoose, frmSound)
        bool hideMinimises = false; // caption button 0 minimises instead of hiding (frmGame)
        bool dockDictionary = false; // the frame docks frmWord in Form_Load and gives it back at unload
    };

    // The idle text of the status line.
    static const QString IdlePrompt; // "准备"

    ChildWindowFrame(const QString &formName, const Features &features, QWidget *parent = nullptr);
    ~ChildWindowFrame() override;

    QString formName() const { return objectName(); }
    bool isLoaded() const { return m_loaded; }
    bool isUnloaded() const { return m_unloaded; }

    // Status line: the text into lblPrompt (its tool tip too when it is wider than the label), and the
    // icon of that index brought to the front.
    void ShowPrompt(const QString &text, int icon = 0);
    // Caption buttons: 0 hide (or minimise), 1 restore, 2 maximise, 3 unload.
    void picWindowState_Click(int index);
    // Runs the unload steps and destroys the window (as caption button 3 and Alt+F4 do).
    void Unload();

    // Makes the control open the colour and font menu when the right mouse button is released over
    // it (the control becomes gPopupTarget first).
    void OfferColourMenu(QWidget *control);
    // What the release of the right button over a participating control does.
    void PopupColourMenu(QWidget *control, const QPoint &globalPos);

    void setVisible(bool visible) override;

signals:
    // Every text ShowPrompt writes, in order.
    void promptShown(const QString &text, int icon);

public:
    // Controls of the frame, named as the rest of the program and the settings file know them.
    QLabel *imgBack = nullptr;
    QLabel *imgCaption = nullptr;
    QWidget *picState = nullptr;
    QLabel *lblCaption = nullptr;
    std::array<PictureBox *, 4> picWindowState {};
    QWidget *picStatus = nullptr; // the strip that holds the status line (a picture box)
    QLabel *lblPrompt = nullptr;
    std::array<QLabel *, 2> imgPrompt {};
    ctlDisplay *dplPrompt = nullptr;

    // The window's body between the caption bar and the status line.
    QWidget *client() const { return m_client; }

protected:
    // Load and unload in the common order; override for another order.
    virtual void Form_Load();
    virtual void Form_Unload();
    // The window's own preparation (load step 5) and its first action (load step 8).
    virtual void Prepare() { }
    virtual void FirstAction() { }
    // The window's own stop and its options (the first two unload steps).
    virtual void OwnStop() { }
    virtual void SaveOptions() { }
    // Lays out the window's own controls after a size or state change.
    virtual void Form_Resize() { }
    // Places the window's own items in the caption bar after it changed size.
    virtual void CaptionItemsResize() { }
    // A key released while the window is active; Alt+F4 has been handled before. True when used.
    virtual bool Form_KeyUp(int key, Qt::KeyboardModifiers modifiers) { return false; }
    // TileSkinPictures in picState_Resize (frmChoose) or in Form_Resize (the others).
    virtual bool TilesAtCaptionResize() const { return false; }

    // The numbered steps.
    void SaveDraggable();
    void ApplySkinStep();
    void InstallDragStep();
    void SaveHandleStep();
    void ApplyLookStep();
    void TileSkinStep(int mode);
    void ShowFrame(int repaints = 1);
    void DockDictionary();
    void UndockDictionary();
    void SaveLookStep();
    void StopLessonPlayer();
    void RestoreDraggable();
    void HandBack();

    // Alt+Space: maximise when not maximised, else restore.
    void ToggleMaximised();

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Alt+F4 or the window's own keys; true when the key was used (a repeat of a held key is
    // used up without acting).
    bool keyUp(const QKeyEvent *event);
    void buildFrame();
    // The height of the status line, 0 for a window without one.
    int statusLineHeight() const;
    void picState_Resize();
    void layOutFrame();
    void dplPrompt_DispAgain();

    Features m_features;
    QWidget *m_client = nullptr;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool mintSavedDraggable = true;
    QPointer<QWidget> m_dictionary;
};

// The lesson the main study window shows: in the review state (txtReviewDate not empty) the one
// entry of cmbReviewBook and cmbReviewLesson, otherwise the chosen entries of cmbBook and cmbLesson.
// valid is false when the main window is not loaded or shows no book or lesson.
struct MainWindowLesson {
    bool valid = false;
    bool review = false;
    int bookId = 0;
    int lessonId = 0;
    QString bookText;
    QString lessonText;
};
MainWindowLesson CurrentMainLesson();
// The main window's lesson player, when it has one.
clsMusic *MainLessonPlayer();
// The lesson audio file of a lesson: sound\<BookID>\<LessonID>.snd of the program folder.
QString LessonAudioPath(int bookId, int lessonId);
// The two speaker pictures of a window that reads aloud, lying on the same place: 1 in sight while
// a reading plays, 0 at rest.
void ShowSpeaker(const std::array<QLabel *, 2> &imgSound, bool playing);

// A label such as "读       遍" whose run of blanks holds a list: the text before the blanks is drawn
// at its left edge, the text after them at its right edge.
class BlankLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Makes the label's blanks as wide as the list and lays the list over them.
void PlaceListInBlanks(QLabel *label, QWidget *list);

// Places a control by a rectangle in twips (15 to a pixel).
void placeTwips(QWidget *w, int left, int top, int width, int height);
