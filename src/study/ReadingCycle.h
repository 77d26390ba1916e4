#pragma once
#include <QObject>
#include <QString>

class clsMusic;
class Timer;

// Reads the current sentence aloud: its stretch of the lesson audio from the start mark to the
// end mark, the chosen number of times with the chosen pause between two readings. The player
// stops at the end mark by itself; the 100 ms monitor sees the stop, counts the readings down and
// starts the pause, and the pause timer reads again. The window shows what the cycle reports.
class ReadingCycle : public QObject {
    Q_OBJECT
public:
    // monitor fires every 100 ms while a reading runs; pause fires once per pause.
    ReadingCycle(clsMusic &player, Timer &monitor, Timer &pause, QObject *parent = nullptr);

    // A decoded mark as tenths of a second: its leading decimal number, 0 when there is none.
    static int MarkValue(const QString &text);

    // Readings per sentence (the read-count list).
    void setReadTimes(int readTimes) { m_readTimes = readTimes; }
    int readTimes() const { return m_readTimes; }
    // The pause between two readings.
    void setPauseSeconds(int seconds);

    // Readings still to come for the current sentence; 0 when none is due.
    int remaining() const { return m_remaining; }
    void setRemaining(int remaining);

    // One reading from start to end (tenths of a second); a running pause is dropped. An end at
    // or before the start, or a start past the end of the audio, is an empty stretch: nothing
    // sounds and the monitor's first tick ends the reading.
    void read(int startTenths, int endTenths);
    // Every reading again from the first, of the same sentence.
    void repeat();
    // Ends the readings of this sentence: no reading and no pause is left.
    void stopReading();

    int startTenths() const { return m_start; }
    int endTenths() const { return m_end; }

    // The monitor's tick and the end of a pause (the timers call them).
    void tick();
    void pauseOver();

    // The texts of the status line.
    static const QString kReading;
    static const QString kNoAudio;
    static const QString kFinal;
    static const QString kStopped;
    // The prompt during a pause, naming the coming reading.
    static QString PausePrompt(int comingReading);

signals:
    // A status-line text with its icon (0 normal, 1 attention).
    void prompt(const QString &text, int icon);
    void remainingChanged(int remaining);
    // The playing picture (true) or the idle one.
    void soundShown(bool playing);

private:
    clsMusic &m_player;
    Timer &m_monitor;
    Timer &m_pause;
    int m_readTimes = 3;
    int m_remaining = 0;
    int m_start = 0;
    int m_end = 0;
    // The stretch is empty: the next tick ends the reading without waiting for the player.
    bool m_emptyStretch = false;
};
