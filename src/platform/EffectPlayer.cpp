#include "platform/EffectPlayer.h"

#include <QFileInfo>
#include <QUrl>

EffectPlayer::EffectPlayer(QObject *parent)
    : QObject(parent)
    , m_meter(std::make_shared<RenderMeter>())
{
}

EffectPlayer::~EffectPlayer()
{
    ++m_generation;
    if (m_playbin) {
        gst_element_set_state(m_playbin.get(), GST_STATE_NULL);
        GstBusPtr bus(gst_element_get_bus(m_playbin.get()));
        gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
    }
}

void EffectPlayer::release()
{
    // Ready, not torn down: the connection to the sound output stays, so the next effect sounds
    // at once; no stream is held open in between. Stopping can make the old stream report an
    // error of its own ("not linked") before the state change returns: the count is raised again
    // once the streaming has stopped, so that report is not taken for the next effect's end.
    ++m_generation;
    if (m_playbin)
        gst_element_set_state(m_playbin.get(), GST_STATE_READY);
    ++m_generation;
    m_current.clear();
}

void EffectPlayer::stop()
{
    release();
}

void EffectPlayer::play(const QString &path)
{
    release();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !AudioOutput::ensureStarted())
        return;
    if (!m_playbin) {
        m_playbin = adoptElement(gst_element_factory_make("playbin", nullptr));
        if (!m_playbin)
            return;
        enum { FlagAudio = 1 << 1, FlagSoftVolume = 1 << 4 };
        g_object_set(m_playbin.get(), "flags", FlagAudio | FlagSoftVolume, nullptr);
        GstElement *sink = AudioOutput::makeSink();
        RenderMeter::attach(sink, m_meter);
        if (sink)
            g_object_set(m_playbin.get(), "audio-sink", sink, nullptr);
        GstBusPtr bus(gst_element_get_bus(m_playbin.get()));
        gst_bus_set_sync_handler(bus.get(), &EffectPlayer::onBusMessage, this, nullptr);
    }
    m_meter->reset();
    const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
    g_object_set(m_playbin.get(), "uri", uri.constData(), nullptr);
    m_current = info.absoluteFilePath();
    ++m_started;
    if (gst_element_set_state(m_playbin.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        release();
}

GstBusSyncReply EffectPlayer::onBusMessage(GstBus *, GstMessage *message, gpointer data)
{
    auto *self = static_cast<EffectPlayer *>(data);
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR) {
        const quint64 generation = self->m_generation.load();
        QMetaObject::invokeMethod(
            self,
            [self, generation] {
                if (generation != self->m_generation.load())
                    return;
                self->release();
                emit self->finished();
            },
            Qt::QueuedConnection);
    }
    return GST_BUS_DROP;
}
