#pragma once
#include "exercises/ChildWindowFrame.h"

#include <functional>
#include <memory>

class FileListBox;
class PictureBox;
class QTextEdit;
class clsMusic;
class lvButtons_H;

// The video lessons: the short knowledge-point movies of the Datg folder, one played at a time
// with the picture fitted to the window, each with its note, in a small or a large window.
class frmGame : public ChildWindowFrame {
    Q_OBJECT
public:
    explicit frmGame(QWidget *parent = nullptr);
    ~frmGame() override;

    static const QString kCaptionTail; // " - 知识要积累"
    static const QString kNoNote; // "这么简单,还需要说明吗 :)"
    static constexpr int kMaxName = 2000;

    // Opens an address with the desktop (tests put a recorder here).
    static std::function<bool(const QString &)> openWithDesktop;

    void filGame_DblClick();
    void cmdReadGame_Click();
    void cmdResize_Click();
    // The splitter bar dropped on the name label or the movie at y pixels within it.
    void picHeight_Drop(QWidget *target, int y);
    void lblTele_Click();
    clsMusic *player() const { return mclsPlayer.get(); }

    // Controls, named as the rest of the program and the settings file know them.
    FileListBox *filGame = nullptr;
    QWidget *swfGame = nullptr;
    QLabel *lblDisplayTB = nullptr, *lblTs = nullptr, *lblTele = nullptr;
    PictureBox *picHeight = nullptr;
    QTextEdit *rtbReadGame = nullptr;
    lvButtons_H *cmdReadGame = nullptr, *cmdResize = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setName(const QString &name);
    int tallestName() const; // twips

    std::unique_ptr<clsMusic> mclsPlayer;
    QString m_linkUrl;
    int m_labelHeight = 0; // twips
};
