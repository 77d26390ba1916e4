/*
 * Gives the program a replaceable time source and timers that follow it. Clock::current() picks
 * the installed clock or a lazily built system clock, and Timer::restart() asks it which kind it
 * is: on a manual clock the timer enters m_due and fires inside advance(), otherwise a QTimer
 * drives it. Both routes end in Timer::fire(), which settles the timer's state before emitting
 * timeout().
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {
class SystemClock : public Clock {
public:
    SystemClock() { m_timer.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 elapsedMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

SystemClock &systemClock()
{
    static SystemClock clock;
    return clock;
}

Clock *g_current = nullptr;
}

Clock &Clock::current()
{
    return g_current ? *g_current : systemClock();
}

void Clock::setCurrent(Clock *clock)
{
    g_current = clock;
}

ManualClock::ManualClock(const QDateTime &start)
    : m_start(start)
{
}

QDateTime ManualClock::now() const
{
    return m_start.addMSecs(m_elapsed + m_wallOffset);
}

void ManualClock::setNow(const QDateTime &when)
{
    // Only the wall time shifts, so timers keep their due times: with start 10:00, 5000 ms elapsed
    // and when 11:00, the offset is 3600000 - 5000 = 3595000.
    m_wallOffset = m_start.msecsTo(when) - m_elapsed;
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_elapsed + std::max<qint64>(ms, 0);
    // Looks at the front afresh on each pass because fire() may schedule or cancel entries: a 40
    // ms repeating timer under advance(100) fires at 40 and 80, then waits for 120.
    while (!m_due.empty() && m_due.begin()->first <= target) {
        auto it = m_due.begin();
        Timer *timer = it->second;
        m_elapsed = std::max(m_elapsed, it->first);
        m_due.erase(it);
        timer->fire();
    }
    m_elapsed = target;
}

void ManualClock::schedule(Timer *timer, qint64 dueMs)
{
    cancel(timer);
    m_due.emplace(dueMs, timer);
}

void ManualClock::cancel(Timer *timer)
{
    for (auto it = m_due.begin(); it != m_due.end();) {
        if (it->second == timer)
            it = m_due.erase(it);
        else
            ++it;
    }
}

Timer::Timer(QObject *parent)
    : QObject(parent)
{
    m_qtimer.setTimerType(Qt::PreciseTimer);
    connect(&m_qtimer, &QTimer::timeout, this, &Timer::fire);
}

Timer::~Timer()
{
    if (m_manual)
        m_manual->cancel(this);
}

void Timer::setInterval(int ms)
{
    m_interval = ms;
    restart();
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restart();
}

void Timer::restart()
{
    m_qtimer.stop();
    if (m_manual) {
        m_manual->cancel(this);
        m_manual = nullptr;
    }
    if (!m_enabled || m_interval <= 0)
        return;
    Clock &clock = Clock::current();
    if (clock.isManual()) {
        m_manual = static_cast<ManualClock *>(&clock);
        m_manual->schedule(this, m_manual->elapsedMs() + m_interval);
    } else {
        m_qtimer.start(m_interval);
    }
}

void Timer::fire()
{
    if (m_singleShot) {
        m_enabled = false;
        m_qtimer.stop();
        m_manual = nullptr;
    } else if (m_manual) {
        m_manual->schedule(this, m_manual->elapsedMs() + m_interval);
    }
    emit timeout();
}
