#pragma once
#include "platform/AudioOutput.h"
#include "platform/GstHandles.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

class VideoWidget;

// One media file played through a GStreamer playbin: audio through the program's audio sink with
// tempo-keeping rate change, volume and balance; video painted into a window of the program.
// Used only from the window thread; the pipeline's own threads hand every bus message to it.
class MediaPipeline : public QObject {
    Q_OBJECT
public:
    enum State { Stopped = 0, Playing = 1, Paused = 2 };

    explicit MediaPipeline(QObject *parent = nullptr);
    ~MediaPipeline() override;

    // Opens a file, paused at its start. A non-empty header stands in for the file's first bytes
    // (an enciphered file deciphered in memory; the file on disk stays as it is). Video is shown in
    // videoWindow when there is one. False, and nothing open, when the file cannot be played.
    bool open(const QString &path, const QByteArray &header = {}, QWidget *videoWindow = nullptr);
    void close();
    bool isOpen() const { return bool(m_pipeline); }

    bool hasAudio() const { return m_hasAudio; }
    bool hasVideo() const { return m_hasVideo; }
    int videoWidth() const { return m_width; }
    int videoHeight() const { return m_height; }

    void play();
    void pause();
    // Stops; the position stays where it was.
    void stop();
    State state() const;

    // Seconds from the start of the file.
    double position() const;
    // An accurate seek; the caller keeps the target within the file.
    void seek(double seconds);
    double duration() const;

    double rate() const { return m_rate; }
    void setRate(double rate);
    // Hundredths of a decibel, -10000 (silent) to 0 (full).
    int volume() const { return m_volume; }
    void setVolume(int hundredthsDb);
    // -10000 (left only) to 10000 (right only): the other channel is attenuated by the value in
    // hundredths of a decibel.
    int balance() const { return m_balance; }
    void setBalance(int balance);

    // Where playback ends by itself (seconds; negative: at the end of the file). Applies from the
    // next seek or play; the pipeline stops there exactly, without any polling.
    void setStopPosition(double seconds);
    double stopPosition() const { return m_stop; }
    // Playback has reached the stop position or the end of the file.
    bool atEnd() const { return m_atEnd; }

    // A seek is still under way (the position reads its target until it is done).
    bool isSeeking() const;

    // What the audio sink has really played (filled only for the fake sink).
    const RenderMeter &meter() const { return *m_meter; }
    RenderMeter &meter() { return *m_meter; }
    // The last video frame decoded (empty without video).
    QImage lastFrame() const;

signals:
    // Playback reached the stop position or the end of the file.
    void endReached();

private:
    struct HeaderFeeder;
    struct FrameStore;

    static GstPadProbeReturn clipAtStop(GstPad *pad, GstPadProbeInfo *info, gpointer self);
    static GstPadProbeReturn drainTempoAtEnd(GstPad *pad, GstPadProbeInfo *info, gpointer self);
    static GstBusSyncReply onBusMessage(GstBus *bus, GstMessage *message, gpointer self);
    void handleMessage(GstMessageType type, quint64 generation);
    bool sendSeek(qint64 positionNs);
    void holdAtEnd(double position);
    void refreshWaitingSound();
    qint64 queryPosition() const;
    bool openWith(const QFileInfo &info, const QByteArray &header, QWidget *videoWindow, bool converting,
        bool withFilter);
    // Rebuilds the pipeline with the tempo change and the balance, where it was and as it was.
    bool addAudioFilter();
    GstElement *makeAudioFilter(bool converting);
    GstElement *makeVideoSink(QWidget *videoWindow);
    void readStreams();

    GstElementPtr m_pipeline;
    GstElementPtr m_panorama;
    std::unique_ptr<HeaderFeeder> m_feeder;
    std::shared_ptr<FrameStore> m_frames;
    std::shared_ptr<RenderMeter> m_meter;
    QPointer<VideoWidget> m_videoWidget;
    QFileInfo m_info;
    QByteArray m_header;
    QPointer<QWidget> m_videoWindow;
    bool m_converting = false;
    bool m_withFilter = false;

    // Bumped on every open, close and seek: messages that belong to an earlier one are dropped.
    std::atomic<quint64> m_generation { 0 };
    // Stream time (ns) where the sound is cut after the tempo change; -1 for none.
    std::atomic<qint64> m_clipStopNs { -1 };
    // End of the last sound that went into the tempo change (its own time); -1 after a flush.
    std::atomic<qint64> m_tempoInputEndNs { -1 };
    bool m_hasAudio = false;
    bool m_hasVideo = false;
    int m_width = 0;
    int m_height = 0;
    double m_rate = 1.0;
    int m_volume = 0;
    int m_balance = 0;
    double m_stop = -1;
    bool m_stopApplied = true;
    bool m_stopped = true;
    bool m_heldAtEnd = false;
    bool m_atEnd = false;
    double m_endPosition = 0;
    mutable bool m_seekPending = false;
    double m_seekTarget = 0;
    mutable double m_lastPosition = 0;
    mutable qint64 m_durationNs = -1;
};
