#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// Dragging a borderless window by its client area. A press of the left mouse button on the window's
// own face, or on a windowless control lying directly on it (a plain QLabel, an ImageBox, a plain
// QWidget container), counts as a press on a caption: moving the mouse drags the window and a double
// click maximises or restores it (when the window offers maximising). Controls with windows of their
// own (buttons, text boxes, lists, picture boxes, labels of a subclass, labels with links) keep their
// clicks. The right mouse button always reaches the control.
//
// DragWindowProc stands in for the replaced window procedure: one event filter of the application
// serves every installed window, so installing it twice on one window changes nothing.
class DragWindowProc : public QObject {
    Q_OBJECT
public:
    enum class Mode { WhileDraggable, Always };

    static DragWindowProc &instance();
    void install(QWidget *form, Mode mode);
    bool isInstalled(const QWidget *form) const;
    // Whether a press at `at` (in `target`'s coordinates) on `target` inside `form` is a caption
    // hit (true) or a client hit (false).
    bool isCaptionHit(const QWidget *form, const QWidget *target, QPoint at) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DragWindowProc() = default;
    bool draggable(const QWidget *form) const;

    QList<std::pair<QPointer<QWidget>, Mode>> m_forms;
    QPointer<QWidget> m_dragging;
    QPoint m_pressGlobal;
    QPoint m_startPos;
};

namespace mdlDragObject {
// Lets the window drag by its client area while gWindowDraggable is set (every skinned window).
void InstallDragWindowProc(QWidget *form);
// Makes the empty points of a panel that holds a window's controls (a picture box over the client
// area) part of the window's face: a press on one drags the window, while the controls on the
// panel, its windowless labels too, keep their clicks.
void DragByEmptyPoints(QWidget *panel);
// gWindowDraggable as a window's resize handler sets it: true unless the window is maximised.
void TrackDraggable(const QWidget *form);
}
