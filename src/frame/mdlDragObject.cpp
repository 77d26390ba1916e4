#include "frame/mdlDragObject.h"

#include "frame/mdlDragObjectBak.h"
#include "frame/mdlMain.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {
// Marks a panel whose empty points are the window's face (DragByEmptyPoints).
const char *const kFaceProperty = "dragsItsWindow";

// Windowless controls: they have no window of their own, so the window's face is hit through them.
bool isWindowless(const QWidget *w)
{
    if (w->metaObject() == &QWidget::staticMetaObject)
        return true;
    if (qobject_cast<const ImageBox *>(w))
        return true;
    if (w->metaObject() == &QLabel::staticMetaObject) {
        const auto *label = static_cast<const QLabel *>(w);
        return !label->openExternalLinks() && !(label->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    }
    return false;
}
}

DragWindowProc &DragWindowProc::instance()
{
    static DragWindowProc *proc = [] {
        auto *p = new DragWindowProc;
        p->setParent(qApp);
        qApp->installEventFilter(p);
        return p;
    }();
    return *proc;
}

void DragWindowProc::install(QWidget *form, Mode mode)
{
    if (!form)
        return;
    for (auto &entry : m_forms) {
        if (entry.first == form) {
            entry.second = mode;
            return;
        }
    }
    m_forms.removeIf([](const auto &e) { return e.first.isNull(); });
    m_forms.append({ form, mode });
}

bool DragWindowProc::isInstalled(const QWidget *form) const
{
    for (const auto &entry : m_forms)
        if (entry.first == form)
            return true;
    return false;
}

bool DragWindowProc::draggable(const QWidget *form) const
{
    for (const auto &entry : m_forms)
        if (entry.first == form)
            return entry.second == Mode::Always || gWindowDraggable;
    return false;
}

bool DragWindowProc::isCaptionHit(const QWidget *form, const QWidget *target, QPoint at) const
{
    for (const QWidget *w = target; w; w = w->parentWidget()) {
        if (w == form)
            return true;
        // A face panel counts only at its empty points: a press on a label lying on it, which
        // the label passes on to the panel, stays the label's.
        if (w == target && w->property(kFaceProperty).toBool() && !w->childAt(at))
            continue;
        if (!isWindowless(w))
            return false;
    }
    return false;
}

bool DragWindowProc::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    auto *me = static_cast<QMouseEvent *>(event);

    if (m_dragging) {
        if (type == QEvent::MouseMove && (me->buttons() & Qt::LeftButton)) {
            m_dragging->move(m_startPos + me->globalPosition().toPoint() - m_pressGlobal);
            return true;
        }
        if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            m_dragging = nullptr;
            return true;
        }
        if (type == QEvent::MouseMove) {
            m_dragging = nullptr;
            return false;
        }
    }
    if (me->button() != Qt::LeftButton)
        return false;
    QWidget *form = target->window();
    if (!isInstalled(form) || !draggable(form) || !isCaptionHit(form, target, me->position().toPoint()))
        return false;
    if (type == QEvent::MouseButtonPress) {
        m_dragging = form;
        m_pressGlobal = me->globalPosition().toPoint();
        m_startPos = form->pos();
        return true;
    }
    if (type == QEvent::MouseButtonDblClick) {
        m_dragging = nullptr;
        if (form->windowFlags() & Qt::WindowMaximizeButtonHint) {
            if (form->isMaximized())
                form->showNormal();
            else
                form->showMaximized();
        }
        return true;
    }
    return false;
}

namespace mdlDragObject {

void InstallDragWindowProc(QWidget *form)
{
    DragWindowProc::instance().install(form, DragWindowProc::Mode::WhileDraggable);
}

void DragByEmptyPoints(QWidget *panel)
{
    if (panel)
        panel->setProperty(kFaceProperty, true);
}

void TrackDraggable(const QWidget *form)
{
    if (form)
        gWindowDraggable = !form->isMaximized();
}

}

namespace mdlDragObjectBak {

void InstallDragWindowProcAlways(QWidget *form)
{
    DragWindowProc::instance().install(form, DragWindowProc::Mode::Always);
}

}
