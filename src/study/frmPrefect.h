#pragma once
#include <QPointer>
#include <QWidget>
#include <array>

class ImageBox;
class PictureBox;
class QLabel;
class QTextEdit;
class lvButtons_H;

// The sentence editor: the current sentence's English text, Chinese translation and learning note,
// decoded into three boxes, corrected by the learner and stored enciphered in the sentence's one
// Content row. It reads the sentence once, when it loads, from the main window's current lesson
// and sentence; the main window shows the corrected texts when it gets the screen back.
class frmPrefect : public QWidget {
    Q_OBJECT
public:
    explicit frmPrefect(QWidget *parent = nullptr);
    ~frmPrefect() override;

    // Enciphers and writes the three texts; says in the status line whether they were stored.
    void cmdPrefect_Click();
    void picWindowState_Click(int index);
    void ShowPrompt(const QString &text);

    QLabel *lblCaption = nullptr;
    std::array<PictureBox *, 4> picWindowState{}; // only element 3 exists
    PictureBox *picBack = nullptr;
    QLabel *lblEnglish = nullptr, *lblChinese = nullptr, *lblPromptCn = nullptr;
    std::array<QTextEdit *, 3> rtbContent{};
    QLabel *lblPrompt = nullptr;
    lvButtons_H *cmdPrefect = nullptr;
    ImageBox *imgCaption = nullptr, *imgBack = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void rtbContent_SelChange();
    void rtbContent_MouseUp();

    // The edited row: its row id, or 0 when the sentence could not be found.
    qint64 m_rowId = 0;
    int m_bookId = 0, m_lessonId = 0, m_contentId = 0;
    QPointer<QWidget> m_dictionary;
    bool m_unloaded = false;
};
