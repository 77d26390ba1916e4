#include "platform/MediaPipeline.h"

#include "platform/PatchedFileSource.h"
#include "platform/VideoWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
// How long opening a file may take before it counts as unplayable.
constexpr GstClockTime kOpenTimeout = 8 * GST_SECOND;
// More than the tempo change keeps back at the end of a stretch (its window and search range).
constexpr qint64 kTempoHoldBack = 150 * GST_MSECOND;

qint64 toNs(double seconds)
{
    return qint64(std::llround(seconds * double(GST_SECOND)));
}

double toSeconds(qint64 ns)
{
    return double(ns) / double(GST_SECOND);
}

// Hundredths of a decibel as a linear gain; the bottom of the scale is silence.
double gainOf(int hundredthsDb)
{
    if (hundredthsDb <= -10000)
        return 0.0;
    return std::pow(10.0, double(hundredthsDb) / 2000.0);
}
}

// Hands the file and its replacement header to the source element the pipeline makes.
struct MediaPipeline::HeaderFeeder {
    std::shared_ptr<const PatchedFileSource::Content> content;

    static void onSourceSetup(GstElement *, GstElement *source, gpointer data)
    {
        PatchedFileSource::setContent(source, static_cast<HeaderFeeder *>(data)->content);
    }
};

// The newest decoded video frame, handed from the streaming thread to the window thread.
struct MediaPipeline::FrameStore {
    std::mutex mutex;
    QImage latest;
    MediaPipeline *owner = nullptr;
    std::atomic<quint64> generation { 0 };

    static GstFlowReturn take(GstAppSink *sink, gpointer data, bool preroll)
    {
        auto *self = static_cast<FrameStore *>(data);
        GstSamplePtr sample(preroll ? gst_app_sink_pull_preroll(sink) : gst_app_sink_pull_sample(sink));
        if (!sample)
            return GST_FLOW_OK;
        GstVideoInfo info;
        GstBuffer *buffer = gst_sample_get_buffer(sample.get());
        if (!buffer || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample.get())))
            return GST_FLOW_OK;
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
            return GST_FLOW_OK;
        QImage frame(map.data, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
            GST_VIDEO_INFO_PLANE_STRIDE(&info, 0), QImage::Format_RGB32);
        QImage copy = frame.copy();
        gst_buffer_unmap(buffer, &map);
        {
            std::lock_guard lock(self->mutex);
            self->latest = std::move(copy);
        }
        MediaPipeline *owner = self->owner;
        const quint64 generation = self->generation.load();
        QMetaObject::invokeMethod(
            owner,
            [owner, generation] {
                if (generation != owner->m_frames->generation.load() || !owner->m_videoWidget)
                    return;
                owner->m_videoWidget->setFrame(owner->lastFrame());
            },
            Qt::QueuedConnection);
        return GST_FLOW_OK;
    }
    static GstFlowReturn newSample(GstAppSink *sink, gpointer data) { return take(sink, data, false); }
    static GstFlowReturn newPreroll(GstAppSink *sink, gpointer data) { return take(sink, data, true); }
};

MediaPipeline::MediaPipeline(QObject *parent)
    : QObject(parent)
    , m_frames(std::make_shared<FrameStore>())
    , m_meter(std::make_shared<RenderMeter>())
{
    m_frames->owner = this;
    AudioOutput::ensureStarted();
}

MediaPipeline::~MediaPipeline()
{
    close();
}

GstElement *MediaPipeline::makeAudioFilter(bool converting)
{
    // Tempo change that keeps the pitch of speech, then the balance between the channels; with
    // sample conversion before each where the decoder's format does not suit them.
    std::vector<GstElement *> chain;
    if (converting)
        chain.push_back(gst_element_factory_make("audioconvert", nullptr));
    GstElement *tempo = gst_element_factory_make("scaletempo", nullptr);
    chain.push_back(tempo);
    if (tempo) {
        GstPadPtr tempoSink(gst_element_get_static_pad(tempo, "sink"));
        gst_pad_add_probe(tempoSink.get(),
            GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM
                | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
            &MediaPipeline::drainTempoAtEnd, this, nullptr);
    }
    if (converting)
        chain.push_back(gst_element_factory_make("audioconvert", nullptr));
    GstElement *panorama = gst_element_factory_make("audiopanorama", nullptr);
    chain.push_back(panorama);
    GstElement *bin = gst_bin_new(nullptr);
    if (std::find(chain.begin(), chain.end(), nullptr) != chain.end()) {
        for (GstElement *e : chain)
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        gst_object_unref(gst_object_ref_sink(bin));
        return nullptr;
    }
    g_object_set(panorama, "method", 1 /* simple: attenuate the other channel */, nullptr);
    for (GstElement *e : chain)
        gst_bin_add(GST_BIN(bin), e);
    for (size_t i = 1; i < chain.size(); ++i)
        gst_element_link(chain[i - 1], chain[i]);
    GstPadPtr sinkPad(gst_element_get_static_pad(chain.front(), "sink"));
    GstPadPtr srcPad(gst_element_get_static_pad(panorama, "src"));
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", sinkPad.get()));
    gst_element_add_pad(bin, gst_ghost_pad_new("src", srcPad.get()));
    m_panorama = GstElementPtr(GST_ELEMENT(gst_object_ref(panorama)));
    gst_pad_add_probe(srcPad.get(), GST_PAD_PROBE_TYPE_BUFFER, &MediaPipeline::clipAtStop, this, nullptr);
    return bin;
}

GstElement *MediaPipeline::makeVideoSink(QWidget *videoWindow)
{
    if (!videoWindow) {
        GstElement *sink = gst_element_factory_make("fakesink", nullptr);
        if (sink)
            g_object_set(sink, "sync", TRUE, nullptr);
        return sink;
    }
    GstElement *bin = gst_bin_new(nullptr);
    GstElement *convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    if (!convert || !sink) {
        for (GstElement *e : { convert, sink })
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        gst_object_unref(gst_object_ref_sink(bin));
        return nullptr;
    }
    GstCapsPtr caps(gst_caps_from_string("video/x-raw,format=BGRx"));
    g_object_set(sink, "caps", caps.get(), "sync", TRUE, "max-buffers", 2u, "drop", TRUE, nullptr);
    gst_bin_add_many(GST_BIN(bin), convert, sink, nullptr);
    gst_element_link(convert, sink);
    GstPadPtr sinkPad(gst_element_get_static_pad(convert, "sink"));
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", sinkPad.get()));
    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = &FrameStore::newSample;
    callbacks.new_preroll = &FrameStore::newPreroll;
    // The store outlives the pipeline: close() takes the pipeline down before anything else.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, m_frames.get(), nullptr);
    m_videoWidget = new VideoWidget(videoWindow);
    return bin;
}

bool MediaPipeline::open(const QString &path, const QByteArray &header, QWidget *videoWindow)
{
    close();
    if (!AudioOutput::ensureStarted())
        return false;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return false;
    // Most files decode to a sample format the tempo change takes as it is, which starts quickest;
    // the others go through sample conversion.
    // The tempo change and the balance join the pipeline when they are first needed, so that a
    // file played as it is starts as quickly as it can.
    return openWith(info, header, videoWindow, false, false)
        || openWith(info, header, videoWindow, true, false);
}

bool MediaPipeline::addAudioFilter()
{
    if (!m_pipeline || m_withFilter)
        return m_withFilter;
    const QFileInfo info = m_info;
    const QByteArray header = m_header;
    const QPointer<QWidget> window = m_videoWindow;
    const bool converting = m_converting;
    const State was = state();
    const double here = position();
    const bool wasAtEnd = m_atEnd;
    const double endPosition = m_endPosition;
    const double stop = m_stop;
    const double rate = m_rate;
    const int volume = m_volume;
    const int balance = m_balance;
    const bool opened = openWith(info, header, window, converting, true)
        || (!converting && openWith(info, header, window, true, true))
        || openWith(info, header, window, converting, false);
    if (!opened)
        return false;
    m_rate = rate;
    m_stop = stop;
    m_stopApplied = false;
    setVolume(volume);
    setBalance(balance);
    sendSeek(toNs(wasAtEnd ? endPosition : here));
    if (wasAtEnd) {
        m_atEnd = true;
        m_endPosition = endPosition;
        m_heldAtEnd = was == Playing;
    }
    m_stopped = was == Stopped;
    if (was == Playing && !wasAtEnd)
        play();
    return m_withFilter;
}

bool MediaPipeline::openWith(
    const QFileInfo &info, const QByteArray &header, QWidget *videoWindow, bool converting, bool withFilter)
{
    close();
    m_info = info;
    m_header = header;
    m_videoWindow = videoWindow;
    m_converting = converting;
    m_withFilter = false;
    GstElementPtr playbin = adoptElement(gst_element_factory_make("playbin", nullptr));
    if (!playbin)
        return false;
    // Audio and video only: no subtitle search, no visualisation; the decoders' own sample format
    // unless conversion is asked for.
    enum { FlagVideo = 1 << 0, FlagAudio = 1 << 1, FlagSoftVolume = 1 << 4, FlagNativeAudio = 1 << 5 };
    g_object_set(playbin.get(), "flags",
        FlagVideo | FlagAudio | FlagSoftVolume | (converting ? 0 : FlagNativeAudio), nullptr);

    GstElement *audioSink = AudioOutput::makeSink();
    m_meter->reset();
    RenderMeter::attach(audioSink, m_meter);
    if (audioSink)
        g_object_set(playbin.get(), "audio-sink", audioSink, nullptr);
    if (withFilter) {
        if (GstElement *filter = makeAudioFilter(converting)) {
            g_object_set(playbin.get(), "audio-filter", filter, nullptr);
            m_withFilter = true;
        }
    }
    if (GstElement *videoSink = makeVideoSink(videoWindow))
        g_object_set(playbin.get(), "video-sink", videoSink, nullptr);

    if (!header.isEmpty() && PatchedFileSource::ensureRegistered()) {
        m_feeder = std::make_unique<HeaderFeeder>();
        m_feeder->content = std::make_shared<const PatchedFileSource::Content>(
            PatchedFileSource::Content { info.absoluteFilePath(), header });
        g_signal_connect(
            playbin.get(), "source-setup", G_CALLBACK(&HeaderFeeder::onSourceSetup), m_feeder.get());
        const QByteArray uri = PatchedFileSource::uriFor(info.absoluteFilePath());
        g_object_set(playbin.get(), "uri", uri.constData(), nullptr);
    } else {
        const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
        g_object_set(playbin.get(), "uri", uri.constData(), nullptr);
    }

    m_pipeline = std::move(playbin);
    ++m_generation;
    m_frames->generation = m_generation.load();

    // Paused at the start, as a freshly rendered file is; wait for it to be ready or fail.
    bool ready = false;
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE) {
        GstBusPtr bus(gst_element_get_bus(m_pipeline.get()));
        const GstClockTime deadline = gst_util_get_timestamp() + kOpenTimeout;
        for (;;) {
            const GstClockTime now = gst_util_get_timestamp();
            if (now >= deadline)
                break;
            GstMessagePtr message(gst_bus_timed_pop_filtered(
                bus.get(), deadline - now, GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR)));
            if (!message)
                break;
            if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR)
                break;
            if (GST_MESSAGE_SRC(message.get()) == GST_OBJECT(m_pipeline.get())) {
                ready = true;
                break;
            }
        }
        if (ready) {
            // From now on every message goes to the window thread.
            gst_bus_set_flushing(bus.get(), TRUE);
            gst_bus_set_flushing(bus.get(), FALSE);
            gst_bus_set_sync_handler(bus.get(), &MediaPipeline::onBusMessage, this, nullptr);
        }
    }
    if (!ready) {
        close();
        return false;
    }
    readStreams();
    if (!m_hasAudio && !m_hasVideo) {
        close();
        return false;
    }
    return true;
}

void MediaPipeline::readStreams()
{
    gint audio = 0, video = 0;
    g_object_get(m_pipeline.get(), "n-audio", &audio, "n-video", &video, nullptr);
    m_hasAudio = audio > 0;
    m_hasVideo = video > 0;
    if (m_hasVideo) {
        GstPad *pad = nullptr;
        g_signal_emit_by_name(m_pipeline.get(), "get-video-pad", 0, &pad);
        GstPadPtr owned(pad);
        if (owned) {
            GstCapsPtr caps(gst_pad_get_current_caps(owned.get()));
            GstVideoInfo info;
            if (caps && gst_video_info_from_caps(&info, caps.get())) {
                m_width = GST_VIDEO_INFO_WIDTH(&info);
                m_height = GST_VIDEO_INFO_HEIGHT(&info);
            }
        }
    }
    gint64 duration = -1;
    if (gst_element_query_duration(m_pipeline.get(), GST_FORMAT_TIME, &duration))
        m_durationNs = duration;
}

void MediaPipeline::close()
{
    ++m_generation;
    m_frames->generation = m_generation.load();
    if (m_pipeline) {
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
        GstBusPtr bus(gst_element_get_bus(m_pipeline.get()));
        gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
        m_pipeline.reset();
    }
    m_panorama.reset();
    m_feeder.reset();
    if (m_videoWidget)
        m_videoWidget->deleteLater();
    m_videoWidget.clear();
    {
        std::lock_guard lock(m_frames->mutex);
        m_frames->latest = QImage();
    }
    m_hasAudio = m_hasVideo = false;
    m_width = m_height = 0;
    m_rate = 1.0;
    m_volume = 0;
    m_balance = 0;
    m_stop = -1;
    m_stopApplied = true;
    m_stopped = true;
    m_heldAtEnd = false;
    m_atEnd = false;
    m_endPosition = 0;
    m_seekPending = false;
    m_seekTarget = 0;
    m_lastPosition = 0;
    m_durationNs = -1;
}

GstBusSyncReply MediaPipeline::onBusMessage(GstBus *, GstMessage *message, gpointer data)
{
    auto *self = static_cast<MediaPipeline *>(data);
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    const bool wanted = type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR
        || (type == GST_MESSAGE_ASYNC_DONE && GST_MESSAGE_SRC(message) == GST_OBJECT(self->m_pipeline.get()));
    if (wanted) {
        const quint64 generation = self->m_generation.load();
        QMetaObject::invokeMethod(
            self, [self, type, generation] { self->handleMessage(type, generation); }, Qt::QueuedConnection);
    }
    return GST_BUS_DROP;
}

void MediaPipeline::handleMessage(GstMessageType type, quint64 generation)
{
    if (!m_pipeline)
        return;
    // A message posted while a seek was being sent (generation one below) may already belong to
    // that seek: a seek's preroll can finish before sending it returns.
    const quint64 current = m_generation.load();
    const bool duringSeek = generation + 1 == current;
    if (generation != current && !duringSeek)
        return;
    switch (type) {
    case GST_MESSAGE_ASYNC_DONE:
        m_seekPending = false;
        break;
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR: {
        if (duringSeek) {
            // Only an end that the new stretch has really reached counts.
            const double expected = m_stop >= 0 && m_stopApplied ? m_stop : duration();
            const qint64 now = queryPosition();
            if (now < 0 || toSeconds(now) < expected - 0.2)
                return;
        }
        const double durationSeconds = duration();
        double end = m_stop >= 0 && m_stopApplied ? m_stop : durationSeconds;
        if (type == GST_MESSAGE_ERROR) {
            const qint64 now = queryPosition();
            end = now >= 0 ? toSeconds(now) : m_lastPosition;
        }
        if (durationSeconds > 0)
            end = std::min(end, durationSeconds);
        m_seekPending = false;
        m_atEnd = true;
        m_endPosition = end;
        m_lastPosition = end;
        emit endReached();
        break;
    }
    default:
        break;
    }
}

// The tempo change holds back its last few milliseconds when the stream ends, so the source is
// asked for a little more than wanted and the sound is cut here, after the tempo change, exactly
// at the stop position.
GstPadProbeReturn MediaPipeline::clipAtStop(GstPad *pad, GstPadProbeInfo *info, gpointer data)
{
    auto *self = static_cast<MediaPipeline *>(data);
    const qint64 stopNs = self->m_clipStopNs.load();
    GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (stopNs < 0 || !buffer || !GST_BUFFER_PTS_IS_VALID(buffer) || !GST_BUFFER_DURATION_IS_VALID(buffer))
        return GST_PAD_PROBE_OK;
    GstEventPtr segmentEvent(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0));
    if (!segmentEvent)
        return GST_PAD_PROBE_OK;
    const GstSegment *segment = nullptr;
    gst_event_parse_segment(segmentEvent.get(), &segment);
    if (!segment || segment->format != GST_FORMAT_TIME)
        return GST_PAD_PROBE_OK;
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const GstClockTime length = GST_BUFFER_DURATION(buffer);
    const guint64 from = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts);
    const guint64 to = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts + length);
    if (!GST_CLOCK_TIME_IS_VALID(from) || !GST_CLOCK_TIME_IS_VALID(to))
        return GST_PAD_PROBE_OK;
    if (qint64(from) >= stopNs)
        return GST_PAD_PROBE_DROP;
    if (to <= from || qint64(to) <= stopNs)
        return GST_PAD_PROBE_OK;
    GstCapsPtr caps(gst_pad_get_current_caps(pad));
    GstAudioInfo audio;
    if (!caps || !gst_audio_info_from_caps(&audio, caps.get()) || GST_AUDIO_INFO_BPF(&audio) == 0)
        return GST_PAD_PROBE_OK;
    const gsize frameBytes = gsize(GST_AUDIO_INFO_BPF(&audio));
    const gsize frames = gst_buffer_get_size(buffer) / frameBytes;
    const double kept = double(stopNs - qint64(from)) / double(to - from);
    const gsize keep = std::min(frames, gsize(std::llround(kept * double(frames))));
    buffer = gst_buffer_make_writable(buffer);
    gst_buffer_resize(buffer, 0, gssize(keep * frameBytes));
    GST_BUFFER_DURATION(buffer) = frames ? length * keep / frames : 0;
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    return GST_PAD_PROBE_OK;
}

// At a changed rate the tempo change holds its last window of sound back until more sound comes,
// so the end of the file itself would never be heard: silence fed in before the end of the stream
// pushes it out, and the clip at the end of the file drops the silence again.
GstPadProbeReturn MediaPipeline::drainTempoAtEnd(GstPad *pad, GstPadProbeInfo *info, gpointer data)
{
    auto *self = static_cast<MediaPipeline *>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (buffer && GST_BUFFER_PTS_IS_VALID(buffer) && GST_BUFFER_DURATION_IS_VALID(buffer))
            self->m_tempoInputEndNs = qint64(GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer));
        return GST_PAD_PROBE_OK;
    }
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event)
        return GST_PAD_PROBE_OK;
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP)
        self->m_tempoInputEndNs = -1;
    if (GST_EVENT_TYPE(event) != GST_EVENT_EOS)
        return GST_PAD_PROBE_OK;
    const qint64 endNs = self->m_tempoInputEndNs.exchange(-1);
    GstEventPtr segmentEvent(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0));
    const GstSegment *segment = nullptr;
    if (segmentEvent)
        gst_event_parse_segment(segmentEvent.get(), &segment);
    GstCapsPtr caps(gst_pad_get_current_caps(pad));
    GstAudioInfo audio;
    if (endNs < 0 || !segment || segment->format != GST_FORMAT_TIME || segment->rate == 1.0 || !caps
        || !gst_audio_info_from_caps(&audio, caps.get()) || GST_AUDIO_INFO_BPF(&audio) == 0
        || GST_AUDIO_INFO_RATE(&audio) <= 0)
        return GST_PAD_PROBE_OK;
    const guint64 endStream = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, GstClockTime(endNs));
    if (!GST_CLOCK_TIME_IS_VALID(endStream))
        return GST_PAD_PROBE_OK;
    qint64 clip = self->m_clipStopNs.load();
    while ((clip < 0 || clip > qint64(endStream))
        && !self->m_clipStopNs.compare_exchange_weak(clip, qint64(endStream))) {
    }
    // More than the tempo change keeps back, at the rate the sound comes in.
    const gsize frames = gsize(double(GST_AUDIO_INFO_RATE(&audio)) * double(kTempoHoldBack) / GST_SECOND
        * std::max(1.0, std::abs(segment->rate)));
    const gsize bytes = frames * gsize(GST_AUDIO_INFO_BPF(&audio));
    GstBuffer *silence = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    if (!silence)
        return GST_PAD_PROBE_OK;
    gst_buffer_memset(silence, 0, 0, bytes); // silence in every sample format the tempo change takes
    GST_BUFFER_PTS(silence) = GstClockTime(endNs);
    GST_BUFFER_DURATION(silence) = gst_util_uint64_scale(frames, GST_SECOND, guint64(GST_AUDIO_INFO_RATE(&audio)));
    gst_pad_chain(pad, silence);
    return GST_PAD_PROBE_OK;
}

bool MediaPipeline::sendSeek(qint64 positionNs)
{
    if (!m_pipeline)
        return false;
    qint64 stopNs = -1;
    m_stopApplied = true;
    m_clipStopNs = -1;
    if (m_stop >= 0) {
        stopNs = toNs(m_stop);
        if (stopNs <= positionNs) {
            // Nothing left to play before the stop position; play() holds at the end instead.
            stopNs = -1;
            m_stopApplied = false;
        } else {
            if (m_withFilter) {
                m_clipStopNs = stopNs;
                stopNs += kTempoHoldBack;
            }
        }
    }
    // Bumped before and after, so an end message posted while the seek is under way counts as old.
    ++m_generation;
    GstEvent *event = gst_event_new_seek(m_rate, GST_FORMAT_TIME,
        GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET, positionNs,
        GST_SEEK_TYPE_SET, stopNs);
    const bool ok = gst_element_send_event(m_pipeline.get(), event);
    ++m_generation;
    m_frames->generation = m_generation.load();
    m_atEnd = false;
    m_heldAtEnd = false;
    if (ok) {
        m_seekPending = true;
        m_seekTarget = toSeconds(positionNs);
        m_lastPosition = m_seekTarget;
    }
    return ok;
}

void MediaPipeline::holdAtEnd(double position)
{
    m_heldAtEnd = true;
    m_atEnd = true;
    m_endPosition = position;
    const quint64 generation = m_generation.load();
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_generation.load() && m_atEnd)
                emit endReached();
        },
        Qt::QueuedConnection);
}

void MediaPipeline::play()
{
    if (!m_pipeline)
        return;
    m_stopped = false;
    if (m_atEnd) {
        // At the stop position or the end: the pipeline stays where it is, as a finished graph does.
        if (!m_heldAtEnd)
            gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING);
        return;
    }
    if (!m_stopApplied) {
        const double here = position();
        if (m_stop >= 0 && toNs(m_stop) <= toNs(here)) {
            gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
            holdAtEnd(here);
            return;
        }
        sendSeek(toNs(here));
    }
    gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING);
}

void MediaPipeline::pause()
{
    if (!m_pipeline)
        return;
    m_stopped = false;
    m_heldAtEnd = false;
    gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
}

void MediaPipeline::stop()
{
    if (!m_pipeline)
        return;
    if (!m_atEnd)
        m_lastPosition = position();
    m_stopped = true;
    m_heldAtEnd = false;
    gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
}

MediaPipeline::State MediaPipeline::state() const
{
    if (!m_pipeline || m_stopped)
        return Stopped;
    if (m_heldAtEnd)
        return Playing;
    GstState current = GST_STATE_NULL, pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(m_pipeline.get(), &current, &pending, 0);
    const GstState target = pending != GST_STATE_VOID_PENDING ? pending : current;
    switch (target) {
    case GST_STATE_PLAYING:
        return Playing;
    case GST_STATE_PAUSED:
        return Paused;
    default:
        return Stopped;
    }
}

qint64 MediaPipeline::queryPosition() const
{
    gint64 position = -1;
    if (!m_pipeline || !gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &position))
        return -1;
    return position;
}

double MediaPipeline::position() const
{
    if (!m_pipeline)
        return 0;
    if (m_atEnd)
        return m_endPosition;
    if (m_seekPending) {
        // The seek is done once the pipeline is no longer changing state; its message may have
        // come before the seek was sent to the end.
        GstState current = GST_STATE_NULL, pending = GST_STATE_VOID_PENDING;
        if (gst_element_get_state(m_pipeline.get(), &current, &pending, 0) != GST_STATE_CHANGE_SUCCESS)
            return m_seekTarget;
        m_seekPending = false;
    }
    const qint64 now = queryPosition();
    if (now >= 0) {
        m_lastPosition = toSeconds(now);
        const double end = duration();
        if (end > 0 && m_lastPosition > end)
            m_lastPosition = end;
    }
    return m_lastPosition;
}

bool MediaPipeline::isSeeking() const
{
    position();
    return m_seekPending;
}

void MediaPipeline::seek(double seconds)
{
    if (!m_pipeline)
        return;
    sendSeek(toNs(std::max(0.0, seconds)));
}

double MediaPipeline::duration() const
{
    if (!m_pipeline)
        return 0;
    if (m_durationNs < 0) {
        gint64 duration = -1;
        if (gst_element_query_duration(m_pipeline.get(), GST_FORMAT_TIME, &duration))
            m_durationNs = duration;
    }
    return m_durationNs > 0 ? toSeconds(m_durationNs) : 0;
}

void MediaPipeline::setRate(double rate)
{
    if (!m_pipeline || rate <= 0)
        return;
    m_rate = rate;
    if (rate != 1.0 && !m_withFilter && addAudioFilter())
        return;
    // At the end the new rate waits for the next seek, which every way of playing on begins with.
    if (!m_atEnd)
        sendSeek(toNs(position()));
}

void MediaPipeline::setVolume(int hundredthsDb)
{
    if (!m_pipeline)
        return;
    m_volume = hundredthsDb;
    g_object_set(m_pipeline.get(), "volume", gainOf(hundredthsDb), nullptr);
    refreshWaitingSound();
}

// Sound already waiting in the sink (paused or stopped) was made with the old level: made again,
// so that playing starts at the new one.
void MediaPipeline::refreshWaitingSound()
{
    if (m_pipeline && !m_atEnd && state() != Playing)
        sendSeek(toNs(position()));
}

void MediaPipeline::setBalance(int balance)
{
    if (!m_pipeline)
        return;
    m_balance = balance;
    if (balance != 0 && !m_withFilter && addAudioFilter())
        return;
    // The far channel's gain is the balance in hundredths of a decibel; the panorama of the
    // simple method scales that channel by (1 - |panorama|).
    const double attenuated = gainOf(-std::abs(balance));
    const double panorama = (balance < 0 ? -1.0 : 1.0) * (1.0 - attenuated);
    if (m_panorama)
        g_object_set(m_panorama.get(), "panorama", float(balance == 0 ? 0.0 : panorama), nullptr);
    refreshWaitingSound();
}

void MediaPipeline::setStopPosition(double seconds)
{
    const double stop = seconds < 0 ? -1 : seconds;
    if (stop == m_stop)
        return;
    m_stop = stop;
    m_stopApplied = false;
}

QImage MediaPipeline::lastFrame() const
{
    std::lock_guard lock(m_frames->mutex);
    return m_frames->latest;
}
