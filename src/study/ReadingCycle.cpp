/*
 * Drives the repeated readings of one sentence with two timers. read() positions and starts the
 * player and switches the monitor on; tick() notices the end of the stretch, lowers the remaining
 * count and either starts the pause or announces the last reading; pauseOver() then calls read()
 * again with the same marks. The marks and the remaining count are the state that carries over
 * from one reading to the next.
 */
#include "study/ReadingCycle.h"

#include "frame/clsMusic.h"
#include "platform/Clock.h"

const QString ReadingCycle::kReading = QStringLiteral("正在朗读英语原文。");
const QString ReadingCycle::kNoAudio = QStringLiteral("没找到语音文件。");
const QString ReadingCycle::kFinal
    = QStringLiteral("朗读结束。请写出您听到的英语句子，按回车键检查是否正确。");
const QString ReadingCycle::kStopped = QStringLiteral("朗读被终止");

QString ReadingCycle::PausePrompt(int comingReading)
{
    return QStringLiteral("请写出您听到的英语句子，按回车键检查是否正确。稍后朗读第")
        + QString::number(comingReading) + QStringLiteral("遍。");
}

ReadingCycle::ReadingCycle(clsMusic &player, Timer &monitor, Timer &pause, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_monitor(monitor)
    , m_pause(pause)
{
    m_monitor.setInterval(100);
    connect(&m_monitor, &Timer::timeout, this, &ReadingCycle::tick);
    connect(&m_pause, &Timer::timeout, this, &ReadingCycle::pauseOver);
}

// Keeps an optional sign and the ASCII digits after it: "127.9" gives 127, "-5" is clamped to 0,
// and a number too long for 64 bits fails to convert and gives 0.
int ReadingCycle::MarkValue(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype digits = 0;
    if (digits < t.size() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')))
        ++digits;
    while (digits < t.size() && t[digits].isDigit() && t[digits].unicode() < 128)
        ++digits;
    bool ok = false;
    const qlonglong value = t.left(digits).toLongLong(&ok);
    if (!ok)
        return 0;
    return int(std::clamp<qlonglong>(value, 0, 100'000'000));
}

void ReadingCycle::setPauseSeconds(int seconds)
{
    m_pause.setInterval(std::max(0, seconds) * 1000);
}

void ReadingCycle::setRemaining(int remaining)
{
    m_remaining = remaining;
    emit remainingChanged(remaining);
}

void ReadingCycle::read(int startTenths, int endTenths)
{
    m_pause.setEnabled(false);
    m_start = startTenths;
    m_end = endTenths;
    m_emptyStretch = false;
    m_player.StopPlaying();
    if (m_player.FileName().isEmpty() || !m_player.HasAudio()) {
        // A missing or unplayable lesson file: nothing would sound and no reading would end.
        emit prompt(kNoAudio, 1);
        return;
    }
    const double start = startTenths / 10.0;
    const double end = endTenths / 10.0;
    const double duration = m_player.Duration();
    // A duration of 0 does not count as "start past the end"; only the order of the two marks then
    // decides whether the stretch is empty.
    m_emptyStretch = end <= start || (duration > 0 && start >= duration);
    if (m_emptyStretch) {
        m_player.setPosition(std::min(start, duration));
    } else {
        m_player.setStopPosition(end);
        m_player.setPosition(start);
    }
    m_monitor.setEnabled(true);
    if (!m_emptyStretch)
        m_player.Play();
    emit prompt(kReading, 0);
}

void ReadingCycle::repeat()
{
    setRemaining(m_readTimes);
    read(m_start, m_end);
}

void ReadingCycle::stopReading()
{
    setRemaining(0);
    m_pause.setEnabled(false);
    // Left set, the flag would make the next tick handle this stopped stretch as a reading that
    // has just ended.
    m_emptyStretch = false;
    m_player.StopPlaying();
    emit prompt(kStopped, 0);
}

void ReadingCycle::tick()
{
    // An empty stretch never called Play(), so it has to get past this check to be counted down
    // below.
    if (m_player.State() != 1 && !m_emptyStretch) {
        emit soundShown(false);
        m_monitor.setEnabled(false);
        return;
    }
    // The end mark, or the end of the file for a mark past it.
    const bool ended = m_emptyStretch || m_end / 10.0 <= m_player.Position() || m_player.AtEnd();
    if (ended) {
        m_emptyStretch = false;
        m_player.StopPlaying();
        const int n = m_remaining;
        if (n > 1) {
            setRemaining(n - 1);
            m_pause.setEnabled(true);
            // With 3 readings and n = 3, the first has just ended: 2 remain, and 3 - 2 + 1 names
            // the second as the coming one.
            emit prompt(PausePrompt(m_readTimes - (n - 1) + 1), 0);
        } else if (n == 1) {
            setRemaining(0);
            emit prompt(kFinal, 0);
        }
    }
    emit soundShown(true);
}

void ReadingCycle::pauseOver()
{
    m_pause.setEnabled(false);
    read(m_start, m_end);
}
