#pragma once
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class PictureBox;
class Timer;
class lvButtons_H;

// The log-on window, the program's first: a learner picks or types a name, gives the password if
// the account has one, chooses free study or smart review and logs on; the window also deletes a
// learner, exports and imports learning-record files, and runs the background fetch while open.
class frmLogOn : public QWidget {
    Q_OBJECT
public:
    explicit frmLogOn(QWidget *parent = nullptr);
    ~frmLogOn() override;

    // Fills the name list and preselects the learner who logged on last.
    void LoadUserList();
    // The password the window compares: the password box's text while the box is shown, else "".
    QString typedPassword() const;
    // Tests give the export and import their file without the file dialog: the next dialog answers
    // with this name ("" = cancelled).
    void answerNextFileDialog(const QString &fileName);

    // The fetch of the notice and the version page (a WebFetch); nullptr until the lesson module,
    // which makes it, is loaded.
    QObject *webFetch() const { return m_fetch; }
    Timer *tmrHide() const { return m_tmrHide; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_QueryUnload();
    void Form_Unload();
    void Unload();
    // Alt+F4: unloads the window; the program ends when no main window is loaded.
    void AltF4();

    void cmbUserName_Change();
    void cmbUserName_Click();
    void chkStudyPlan_Click(int index);
    void lblStudyPlan_Click(int index);
    void cmdLogOn_Click();
    void cmdDelete_Click();
    void cmdExport_Click();
    void cmdImport_Click();
    void picWindowState_Click(int index);
    void lblHelp_MouseUp();
    void tmrHide_Timer();
    void ShowProgressBar(bool show);
    // Follows a long export or import in the progress bar. Each step the bar grows lets the window
    // paint and its timers run; the learner's input waits until the work is done.
    void ShowProgress(qint64 done, qint64 total);
    void ShowStatus(const QString &text);
    // Hides the window while the message box shows, as the log-on's own messages do.
    int Message(const QString &text, bool hideWindow);
    QString unopenedText() const;
    QString chooseFile(bool save, const QString &proposed);
    bool refuseKey(QObject *box, QKeyEvent *key);

    QLabel *lblCaption = nullptr;
    std::array<PictureBox *, 4> picWindowState {};
    QLabel *imgBack = nullptr;
    QLabel *imgCaption = nullptr;
    PictureBox *picBack = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblUserName = nullptr;
    QComboBox *cmbUserName = nullptr;
    QLabel *lblUserPass = nullptr;
    QLineEdit *txtUserPass = nullptr;
    QLineEdit *txtNoPass = nullptr;
    QLabel *lblNewUser = nullptr;
    std::array<QCheckBox *, 2> chkStudyPlan {};
    std::array<QLabel *, 2> lblStudyPlan {};
    QLabel *lblHelp = nullptr;
    lvButtons_H *cmdLogOn = nullptr;
    lvButtons_H *cmdDelete = nullptr;
    lvButtons_H *cmdExport = nullptr;
    lvButtons_H *cmdImport = nullptr;
    QFrame *shpMax = nullptr;
    QFrame *shpValue = nullptr;
    QFrame *linLogon = nullptr;
    Timer *m_tmrHide = nullptr;
    QObject *m_fetch = nullptr;
    bool m_fetchWanted = false;

    bool m_unloaded = false;
    // While an export or import runs: the window takes no input and does not close.
    bool m_busy = false;
    bool m_hasDialogAnswer = false;
    QString m_dialogAnswer;
};
