#pragma once
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <map>

class Timer;

// The one source of time for the program. The system clock serves the running program; a test
// installs a ManualClock and moves time on by hand, so no test waits for real.
class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds on a steady count that never goes back.
    virtual qint64 elapsedMs() const = 0;
    virtual bool isManual() const { return false; }

    static Clock &current();
    // Installs another clock (nullptr returns to the system clock). The caller keeps ownership.
    static void setCurrent(Clock *clock);
};

// Time moved on by hand. Timers scheduled on it fire in order of their due time during advance().
class ManualClock : public Clock {
public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    QDateTime now() const override;
    qint64 elapsedMs() const override { return m_elapsed; }
    bool isManual() const override { return true; }

    void setNow(const QDateTime &when);
    // Moves time on by ms, firing every timer that falls due on the way, each at its own time.
    void advance(qint64 ms);

    void schedule(Timer *timer, qint64 dueMs);
    void cancel(Timer *timer);

private:
    QDateTime m_start;
    qint64 m_elapsed = 0;
    qint64 m_wallOffset = 0;
    std::multimap<qint64, Timer *> m_due;
};

// A window timer: an interval in milliseconds, enabled or not, firing timeout() on the window thread.
// Setting the interval or enabling it again starts the count anew.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    void start() { setEnabled(true); }
    void start(int ms)
    {
        m_interval = ms;
        setEnabled(true);
        restart();
    }
    void stop() { setEnabled(false); }

signals:
    void timeout();

private:
    friend class ManualClock;
    void restart();
    void fire();

    QTimer m_qtimer;
    ManualClock *m_manual = nullptr;
    int m_interval = 0;
    bool m_enabled = false;
    bool m_singleShot = false;
};
