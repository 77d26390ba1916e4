#pragma once
#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QObject>
#include <functional>
#include <memory>

// Hands the events of an object to a function before the object sees them; the function returns
// true to swallow the event.
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QObject *watched, QEvent *event)>;

    // The events of one widget, for as long as it lives.
    static EventHook *install(QObject *watched, std::function<bool(QEvent *)> handler)
    {
        return install(watched, watched, [handler = std::move(handler)](QObject *, QEvent *event) {
            return handler(event);
        });
    }

    // The events of watched (the application's are those of every object), for as long as owner lives.
    static EventHook *install(QObject *watched, QObject *owner, Handler handler)
    {
        auto *hook = new EventHook(owner, std::move(handler));
        watched->installEventFilter(hook);
        return hook;
    }

    // Runs chosen whenever the learner chooses a row of view: a click on a row, a press dragged to
    // another row, or a key that moves the current row (a key whose press this view never saw, such
    // as the Tab that brought the focus here, chooses nothing). The middle button chooses nothing.
    static void onRowChosen(QAbstractItemView *view, std::function<void()> chosen)
    {
        struct State {
            QPersistentModelIndex beforeKey;
            QPersistentModelIndex beforePress;
            bool keyPressed = false;
            bool afterDoubleClick = false;
        };
        auto state = std::make_shared<State>();
        install(view, [view, chosen, state](QEvent *event) {
            if (event->type() == QEvent::KeyPress) {
                state->keyPressed = true;
                state->beforeKey = view->currentIndex();
            } else if (event->type() == QEvent::KeyRelease && state->keyPressed) {
                state->keyPressed = static_cast<QKeyEvent *>(event)->isAutoRepeat();
                if (view->currentIndex() != state->beforeKey)
                    chosen();
            } else if (event->type() == QEvent::FocusOut) {
                state->keyPressed = false;
            }
            return false;
        });
        install(view->viewport(), view, [view, chosen, state](QObject *, QEvent *event) {
            const auto type = event->type();
            if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
                && type != QEvent::MouseButtonDblClick)
                return false;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::MiddleButton)
                return true;
            if (mouse->button() != Qt::LeftButton)
                return false;
            if (type == QEvent::MouseButtonPress) {
                state->beforePress = view->currentIndex();
                state->afterDoubleClick = false;
            } else if (type == QEvent::MouseButtonDblClick) {
                state->afterDoubleClick = true;
            } else if (!state->afterDoubleClick && view->currentIndex().isValid()
                && (view->indexAt(mouse->position().toPoint()).isValid()
                    || view->currentIndex() != state->beforePress)) {
                // The press (and a drag) has made the row under the mouse current already.
                chosen();
            }
            return false;
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    EventHook(QObject *owner, Handler handler)
        : QObject(owner)
        , m_handler(std::move(handler))
    {
    }
    Handler m_handler;
};
