#pragma once
#include <QtGlobal>
#include <gst/gst.h>

#include <atomic>
#include <memory>

// Where the program's sound goes. The kind of sink is chosen once for the program: the desktop's
// sound device (autoaudiosink), or a fake sink that still runs in real time on the clock where the
// machine has no sound device or TARVESSA_AUDIO_SINK=fake asks for it.
namespace AudioOutput {
// Starts GStreamer for the program; false when it cannot start.
bool ensureStarted();
// True when sound goes to the clock-driven fake sink.
bool isFake();
// A new audio sink of the program's kind, as a floating reference for its pipeline to take.
GstElement *makeSink();
}

// What an audio sink has really played so far, as the fake sink reports it after waiting for the
// clock: the end of the last played buffer in stream time, and when the first one played.
// Written on the streaming thread, read on any thread.
class RenderMeter {
public:
    // Watches a sink made by AudioOutput::makeSink; does nothing for a real sound device.
    static void attach(GstElement *sink, const std::shared_ptr<RenderMeter> &meter);

    void reset();
    qint64 buffers() const { return m_buffers.load(); }
    // Stream time in nanoseconds where the last played buffer ended; -1 before the first.
    qint64 endNs() const { return m_endNs.load(); }
    // Steady time (g_get_monotonic_time, microseconds) of the first played buffer; -1 before it.
    qint64 firstPlayedUs() const { return m_firstUs.load(); }
    // Stream time in nanoseconds where the first buffer played since reset() began; -1 before it.
    qint64 firstStartNs() const { return m_firstStartNs.load(); }
    // The loudest sample played in the left (0) and right (1) channel since reset(), 0 to 1.
    double peak(int channel) const { return channel == 0 ? m_peakLeft.load() : m_peakRight.load(); }

private:
    static void onHandoff(GstElement *, GstBuffer *buffer, GstPad *pad, gpointer self);
    void measurePeaks(GstBuffer *buffer, GstPad *pad);
    // The stream times of a buffer with a time stamp: the first start and the latest end.
    void measureTimes(GstBuffer *buffer, GstPad *pad);
    std::atomic<qint64> m_buffers { 0 };
    std::atomic<qint64> m_endNs { -1 };
    std::atomic<qint64> m_firstUs { -1 };
    std::atomic<qint64> m_firstStartNs { -1 };
    std::atomic<double> m_peakLeft { 0 };
    std::atomic<double> m_peakRight { 0 };
};
