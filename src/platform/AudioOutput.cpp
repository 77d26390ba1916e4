/*
 * Chooses one kind of audio sink for the whole process, builds sinks of that kind and measures
 * what a fake sink plays. GStreamer must be started before the device probe, so isFake() and
 * makeSink() call ensureStarted() ahead of sinkKind(). A RenderMeter listens to the sink's handoff
 * signal: onHandoff() skips empty buffers, takes peaks and stream times from the others and raises
 * the buffer count last. The results sit in atomics, because the streaming thread writes them
 * while other threads read.
 */
#include "platform/AudioOutput.h"

#include "platform/GstHandles.h"

#include <QByteArray>
#include <QtGlobal>
#include <gst/audio/audio.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
enum class SinkKind { Device, Fake };

bool childIsFakeSink(GstElement *bin)
{
    if (!GST_IS_BIN(bin))
        return false;
    bool fake = false;
    GstIterator *it = gst_bin_iterate_recurse(GST_BIN(bin));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto *child = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory *factory = gst_element_get_factory(child);
        if (factory && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fakesink") == 0)
            fake = true;
        // Drops the reference to this child but keeps the value usable for the next step of the
        // iterator.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return fake;
}

// Asks the desktop's sound sink whether it finds a device; it falls back to a sink of its own
// that plays nothing when there is none.
SinkKind probeDevice()
{
    GstElementPtr probe = adoptElement(gst_element_factory_make("autoaudiosink", nullptr));
    if (!probe)
        return SinkKind::Fake;
    // The sink picks its real child on the way to READY, so the search for a fake one has to come
    // after this.
    const bool ready = gst_element_set_state(probe.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    const bool fake = !ready || childIsFakeSink(probe.get());
    // An element must be back in NULL before its last reference goes, which happens when probe
    // leaves scope.
    gst_element_set_state(probe.get(), GST_STATE_NULL);
    return fake ? SinkKind::Fake : SinkKind::Device;
}

SinkKind sinkKind()
{
    // Runs on the first call only, so later changes to the variable have no effect. Unset or any
    // value but "fake" and "auto" leads to the probe.
    static const SinkKind kind = [] {
        const QByteArray wanted = qgetenv("TARVESSA_AUDIO_SINK").trimmed().toLower();
        if (wanted == "fake")
            return SinkKind::Fake;
        if (wanted == "auto")
            return SinkKind::Device;
        return probeDevice();
    }();
    return kind;
}
}

namespace AudioOutput {

bool ensureStarted()
{
    static const bool started = [] {
        GError *error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        if (error)
            g_error_free(error);
        return ok;
    }();
    return started;
}

bool isFake()
{
    return ensureStarted() && sinkKind() == SinkKind::Fake;
}

GstElement *makeSink()
{
    if (!ensureStarted())
        return nullptr;
    if (sinkKind() == SinkKind::Device)
        return gst_element_factory_make("autoaudiosink", nullptr);
    GstElement *sink = gst_element_factory_make("fakesink", nullptr);
    // With sync the sink holds each buffer until its clock time; without it, a whole recording
    // would be swallowed as fast as it decodes.
    if (sink)
        g_object_set(sink, "sync", TRUE, "async", TRUE, nullptr);
    return sink;
}

}

void RenderMeter::attach(GstElement *sink, const std::shared_ptr<RenderMeter> &meter)
{
    // A sink without this property, such as autoaudiosink, has no handoff to report, so its meter
    // keeps its reset values.
    if (!sink || !meter || !g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "signal-handoffs"))
        return;
    g_object_set(sink, "signal-handoffs", TRUE, nullptr);
    // The handler owns this copy, which keeps the meter alive until the signal is disconnected;
    // the closure's destroy callback then deletes it.
    auto *held = new std::shared_ptr<RenderMeter>(meter);
    g_signal_connect_data(
        sink, "handoff", G_CALLBACK(&RenderMeter::onHandoff), held,
        [](gpointer data, GClosure *) { delete static_cast<std::shared_ptr<RenderMeter> *>(data); },
        GConnectFlags(0));
}

void RenderMeter::reset()
{
    m_buffers = 0;
    m_endNs = -1;
    m_firstUs = -1;
    m_firstStartNs = -1;
    m_peakLeft = 0;
    m_peakRight = 0;
}

void RenderMeter::measurePeaks(GstBuffer *buffer, GstPad *pad)
{
    GstCaps *caps = gst_pad_get_current_caps(pad);
    GstAudioInfo info;
    const bool known = caps && gst_audio_info_from_caps(&info, caps);
    if (caps)
        gst_caps_unref(caps);
    if (!known || GST_AUDIO_INFO_LAYOUT(&info) != GST_AUDIO_LAYOUT_INTERLEAVED)
        return;
    const int channels = GST_AUDIO_INFO_CHANNELS(&info);
    const GstAudioFormat format = GST_AUDIO_INFO_FORMAT(&info);
    if (channels < 1 || (format != GST_AUDIO_FORMAT_S16 && format != GST_AUDIO_FORMAT_F32))
        return;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return;
    // Starting from the stored peaks makes the result a running maximum since reset().
    double peaks[2] = { m_peakLeft.load(), m_peakRight.load() };
    // Bytes per frame cover all channels: 4096 bytes of 16-bit stereo are 4096 / 4 = 1024 frames.
    const gsize frames = map.size / gsize(GST_AUDIO_INFO_BPF(&info));
    for (gsize f = 0; f < frames; ++f)
        for (int c = 0; c < std::min(channels, 2); ++c) {
            // Samples are interleaved: in stereo, the right sample of frame 3 is at 3 * 2 + 1 = 7.
            const gsize i = f * gsize(channels) + gsize(c);
            const double v = format == GST_AUDIO_FORMAT_S16
                ? std::abs(double(reinterpret_cast<const gint16 *>(map.data)[i])) / 32768.0
                : std::abs(double(reinterpret_cast<const float *>(map.data)[i]));
            peaks[c] = std::max(peaks[c], v);
        }
    gst_buffer_unmap(buffer, &map);
    m_peakLeft = peaks[0];
    // Mono sound reports its single channel on both sides.
    m_peakRight = channels > 1 ? peaks[1] : peaks[0];
}

void RenderMeter::onHandoff(GstElement *, GstBuffer *buffer, GstPad *pad, gpointer self)
{
    RenderMeter &meter = **static_cast<std::shared_ptr<RenderMeter> *>(self);
    // Empty buffers play nothing.
    if (gst_buffer_get_size(buffer) == 0)
        return;
    qint64 expected = -1;
    // Stores the time only while the field is still -1, so later buffers leave the first one's
    // time alone.
    meter.m_firstUs.compare_exchange_strong(expected, g_get_monotonic_time());
    meter.measurePeaks(buffer, pad);
    if (GST_BUFFER_PTS_IS_VALID(buffer))
        meter.measureTimes(buffer, pad);
    // Counted last: whoever sees the count sees what this buffer set.
    meter.m_buffers.fetch_add(1);
}

void RenderMeter::measureTimes(GstBuffer *buffer, GstPad *pad)
{
    GstClockTime start = GST_BUFFER_PTS(buffer);
    GstClockTime end = start;
    if (GST_BUFFER_DURATION_IS_VALID(buffer))
        end += GST_BUFFER_DURATION(buffer);
    GstEventPtr segmentEvent(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0));
    if (segmentEvent) {
        const GstSegment *segment = nullptr;
        gst_event_parse_segment(segmentEvent.get(), &segment);
        if (segment && segment->format == GST_FORMAT_TIME) {
            // Both ends are converted from segment to stream time. At normal rate, with a segment
            // from 2 s to 5 s whose stream time begins at 0, a buffer at 4.9 s lasting 0.2 s
            // starts at 2.9 s; its end, 5.1 s, is cut to 5 s and becomes 3 s. The cut must precede
            // the conversion, which gives no valid time for a position past the stop.
            const guint64 streamStart = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, start);
            if (GST_CLOCK_TIME_IS_VALID(streamStart))
                start = streamStart;
            // Clipped buffers may reach a little past the segment's stop; what plays ends there.
            if (GST_CLOCK_TIME_IS_VALID(segment->stop) && end > segment->stop)
                end = segment->stop;
            const guint64 stream = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, end);
            if (GST_CLOCK_TIME_IS_VALID(stream))
                end = stream;
        }
    }
    qint64 none = -1;
    m_firstStartNs.compare_exchange_strong(none, qint64(start));
    m_endNs = qint64(end);
}
