#include "platform/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {
void runSoon(std::function<void()> function)
{
    if (function && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(function));
}

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }
    // A window that goes away before it is painted lets the function run all the same.
    ~FirstPaint() override { runSoon(std::exchange(m_then, nullptr)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_then) {
            watched->removeEventFilter(this);
            runSoon(std::exchange(m_then, nullptr));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};
}

void AfterFirstPaint(QWidget *window, std::function<void()> then)
{
    if (window)
        new FirstPaint(window, std::move(then));
    else
        runSoon(std::move(then));
}
