/*
 * Records sound into a wave file through a GStreamer pipeline that runs from a source through
 * conversion, a caps filter and the wave encoder to a file sink. start tries the capture device
 * and then the test tone, each through startWith, which keeps the pipeline in m_pipeline only once
 * it is playing. Ending a recording goes through stop, which completes the file, so start and the
 * destructor both call it first.
 */
#include "platform/VoiceRecorder.h"

#include "platform/AudioOutput.h"

#include <QFile>
#include <QFileInfo>

namespace {
// How long starting a source and finishing a file may take.
constexpr GstClockTime kStartTimeout = 3 * GST_SECOND;
constexpr GstClockTime kFinishTimeout = 3 * GST_SECOND;

bool testSourceWanted()
{
    return qgetenv("TARVESSA_AUDIO_SOURCE").trimmed().toLower() == "test";
}
}

VoiceRecorder::VoiceRecorder() = default;

VoiceRecorder::~VoiceRecorder()
{
    stop();
}

bool VoiceRecorder::start(const QString &file)
{
    stop();
    // Cleared after stop, which may just have stored the length of the previous recording; a
    // failed start therefore reports 0.
    m_lastLengthMs = 0;
    if (!AudioOutput::ensureStarted())
        return false;
    if (!testSourceWanted() && startWith(file, false))
        return true;
    return startWith(file, true);
}

bool VoiceRecorder::startWith(const QString &file, bool testSource)
{
    // The file must be writable before a pipeline is built for it.
    {
        // Truncate empties an older recording at once, even if no source starts afterwards.
        QFile probe(file);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
    }
    GstElementPtr pipeline = adoptElement(gst_pipeline_new("recorder"));
    GstElement *source = testSource ? gst_element_factory_make("audiotestsrc", nullptr)
                                    : gst_element_factory_make("autoaudiosrc", nullptr);
    GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement *resample = gst_element_factory_make("audioresample", nullptr);
    GstElement *filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement *encoder = gst_element_factory_make("wavenc", nullptr);
    GstElement *sink = gst_element_factory_make("filesink", nullptr);
    if (!pipeline || !source || !convert || !resample || !filter || !encoder || !sink) {
        // No bin owns the elements yet, so each one that was made has its floating reference sunk
        // and is released by hand.
        for (GstElement *e : { source, convert, resample, filter, encoder, sink })
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        return false;
    }
    if (testSource)
        g_object_set(source, "is-live", TRUE, "wave", 0, "freq", 330.0, "volume", 0.3, nullptr);
    GstCapsPtr caps(gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate", G_TYPE_INT,
        22050, "channels", G_TYPE_INT, 1, nullptr));
    g_object_set(filter, "caps", caps.get(), nullptr);
    const QByteArray location = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    // With async off, the sink does not hold back the change to PLAYING until a first buffer
    // arrives.
    g_object_set(sink, "location", location.constData(), "async", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline.get()), source, convert, resample, filter, encoder, sink, nullptr);
    if (!gst_element_link_many(source, convert, resample, filter, encoder, sink, nullptr))
        return false;
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        return false;
    }
    // A live source without a device fails while starting: wait for it to run or to fail.
    GstState state = GST_STATE_NULL;
    const GstStateChangeReturn ret = gst_element_get_state(pipeline.get(), &state, nullptr, kStartTimeout);
    GstBusPtr bus(gst_element_get_bus(pipeline.get()));
    GstMessagePtr error(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
    // A start can fail in three ways: the state change fails, an error lies on the bus, or the
    // timeout passes before PLAYING is reached.
    if (ret == GST_STATE_CHANGE_FAILURE || error || state != GST_STATE_PLAYING) {
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        return false;
    }
    m_pipeline = std::move(pipeline);
    m_testSource = testSource;
    return true;
}

void VoiceRecorder::stop()
{
    if (!m_pipeline)
        return;
    // Read while the pipeline still exists; afterwards lengthMs can only return this stored value.
    m_lastLengthMs = lengthMs();
    // The end of stream lets the encoder write the lengths into the file's header.
    gst_element_send_event(m_pipeline.get(), gst_event_new_eos());
    GstBusPtr bus(gst_element_get_bus(m_pipeline.get()));
    GstMessagePtr done(gst_bus_timed_pop_filtered(
        bus.get(), kFinishTimeout, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    // Reached after the end of stream, an error or the timeout alike, since GStreamer wants an
    // element in NULL before its last reference goes.
    gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    m_pipeline.reset();
}

qint64 VoiceRecorder::lengthMs() const
{
    if (!m_pipeline)
        return m_lastLengthMs;
    gint64 position = 0;
    if (!gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &position) || position < 0)
        return 0;
    // The position is in nanoseconds: 1,500,000,000 gives 1500.
    return position / GST_MSECOND;
}
