#pragma once
#include "platform/AudioOutput.h"
#include "platform/GstHandles.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// A sound device for short effects: one sound at a time, a new one cutting off the one playing.
// Playing never waits; the device closes its sound stream when the effect has ended.
class EffectPlayer : public QObject {
    Q_OBJECT
public:
    explicit EffectPlayer(QObject *parent = nullptr);
    ~EffectPlayer() override;

    // Stops what plays and starts the file; an empty or missing file only stops.
    void play(const QString &path);
    void stop();
    // The file playing now; empty when idle.
    QString currentFile() const { return m_current; }
    bool isPlaying() const { return !m_current.isEmpty(); }
    // Effects started since the device was made (tests look at it).
    int started() const { return m_started; }
    // What the sound output has really played of the current effect (fake sink only).
    const RenderMeter &meter() const { return *m_meter; }

signals:
    // The effect played to its end (or could not be played).
    void finished();

private:
    static GstBusSyncReply onBusMessage(GstBus *bus, GstMessage *message, gpointer self);
    void release();

    GstElementPtr m_playbin;
    std::shared_ptr<RenderMeter> m_meter;
    std::atomic<quint64> m_generation { 0 };
    QString m_current;
    int m_started = 0;
};
