#pragma once
#include <QEvent>
#include <QObject>
#include <functional>

// Hands the events of one widget to a function before the widget sees them; the function
// returns true to swallow the event. Owned by the widget it watches.
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QEvent *)>;
    static EventHook *install(QObject *watched, Handler handler)
    {
        auto *hook = new EventHook(watched, std::move(handler));
        watched->installEventFilter(hook);
        return hook;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return m_handler(event); }

private:
    EventHook(QObject *parent, Handler handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }
    Handler m_handler;
};
