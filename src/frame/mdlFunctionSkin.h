#pragma once
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QWidget>

// Skins: the pictures of the program folder that dress every borderless window.
//   Beauty.res              background tile, held by the window's hidden image imgBack
//   Caption.res             caption tile, held by imgCaption
//   Window0.res..Window3.res the caption buttons picWindowState(0..3): minimise, restore, maximise, close
// A .res file is any picture file Qt reads (JPEG, PNG, GIF, BMP).
namespace mdlFunction {

// Loads the skin pictures of the program folder into the window's picture holders. A missing file,
// or one that is no picture, leaves the holder's picture as it was; missing holders are skipped.
void ApplySkin(QWidget *frm);
// Starts reading the skin files of the program folder on a worker thread, so that the first window
// to apply the skin finds them decoded. A file changed since it was read is read again then.
// Call once the application object exists; calling it again does nothing.
void PrepareSkinFiles();

// Paints the caption tile over the window face (mode 1: its top row only; any other mode: the whole
// face) and the background tile over every picture box with autoRedraw on, except picLsvBg. A window
// without imgCaption gets no face, one without imgBack no panels.
void TileSkinPictures(QWidget *frm, int mode);

// The picture held by an image, picture box or label (empty for other controls).
QPixmap pictureOf(const QWidget *holder);
// Gives an image, picture box or label a picture; false for other controls.
bool setPictureOf(QWidget *holder, const QPixmap &picture);

}

// The kept drawing of a window's face: what TileSkinPictures painted there, drawn under the window's
// controls each time the window paints.
class FormSurface : public QObject {
    Q_OBJECT
public:
    // The window's surface, made on first use.
    static FormSurface *of(QWidget *form);
    // The surface, or nullptr when nothing was ever painted on the window.
    static FormSurface *find(const QWidget *form);

    void paintPicture(const QPixmap &picture, int x, int y);
    void cls();
    QImage drawing() const { return m_drawing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FormSurface(QWidget *form);
    QWidget *m_form;
    QImage m_drawing;
};
