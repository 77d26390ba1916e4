#pragma once
#include <QAbstractItemView>
#include <QEvent>
#include <QObject>
#include <functional>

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

    // Runs chosen whenever a key moves the current row of view, as a click on the row does.
    static void onRowChosenWithKeys(QAbstractItemView *view, std::function<void()> chosen)
    {
        install(view, [view, chosen = std::move(chosen), before = QModelIndex()](QEvent *event) mutable {
            if (event->type() == QEvent::KeyPress) {
                before = view->currentIndex();
            } else if (event->type() == QEvent::KeyRelease && view->currentIndex() != before) {
                before = view->currentIndex();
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
