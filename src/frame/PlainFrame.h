#pragma once
#include <QSize>
#include <QString>
#include <functional>

class ImageBox;
class PictureBox;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QWidget;

// The frame of a fixed-size window without a system caption and with only a close box: the hidden
// skin pictures, the bold caption line, the close box at the top right and the client panel, and the
// look the window has when the skin folder has no tiles for it.
namespace PlainFrame {
struct Parts {
    ImageBox *imgBack = nullptr;
    ImageBox *imgCaption = nullptr;
    QLabel *lblCaption = nullptr;
    // picWindowState(3); the window connects its click.
    PictureBox *close = nullptr;
    PictureBox *picBack = nullptr;
};

// Fixes the window at that size and builds its frame, in this order: imgBack, imgCaption,
// lblCaption, the close box (with that tip), picBack.
Parts Build(QWidget *form, QSize size, const QString &closeTip);

// Paints the caption strip and light client area of a window whose skin has no tiles; a skinned
// window's tiles are on its face already, so nothing is painted then.
void Paint(QWidget *form);

// Closing the window: unloads it on the first close only (unload), accepts the close, and lets a
// window that the form table holds go so that the next use makes it afresh.
void Close(QWidget *form, QCloseEvent *event, bool &unloaded, const std::function<void()> &unload);

// Alt+F4, which closes the window.
bool IsAltF4(const QKeyEvent *event);
}
