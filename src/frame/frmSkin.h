#pragma once
#include <QWidget>

class DirListBox;
class FileListBox;
class ImageBox;
class PictureBox;
class QLabel;
class QListWidget;
class lvButtons_H;

// The skin chooser: the learner picks a skin (Skin\<name>\*.res copied into the program folder), a
// background picture alone (copied over Beauty.res), the text colour of every window's caption label
// and of the message labels, or the default look. Every change shows at once here, in the main window
// when the chooser closes, and in the other windows when they next load.
class frmSkin : public QWidget {
    Q_OBJECT
public:
    explicit frmSkin(QWidget *parent = nullptr);

    // The skin folder: program folder + "\Skin\".
    static QString SkinFolder();

    QLabel *lblCaption = nullptr;
    QLabel *lblMessage = nullptr;
    QLabel *lblTs[3] = {};
    QListWidget *lstSkin = nullptr;
    DirListBox *dirSkin = nullptr;
    FileListBox *filPicture = nullptr;
    lvButtons_H *cmdCaption = nullptr;
    lvButtons_H *cmdMegbox = nullptr;
    lvButtons_H *cmdDefault = nullptr;
    lvButtons_H *cmdOK = nullptr;
    PictureBox *picWindowState[4] = {};
    ImageBox *imgBack = nullptr;
    ImageBox *imgCaption = nullptr;
    ImageBox *imgInformation = nullptr;
    PictureBox *picSound = nullptr;

    void lstSkin_Click();
    void filPicture_Click();
    void cmdCaption_Click();
    void cmdMegbox_Click();
    void cmdDefault_Click();
    void cmdOK_Click();
    void picWindowState_Click(int index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    // Re-dresses this window after a change of the skin files.
    void Redress();
    bool m_unloaded = false;
};
