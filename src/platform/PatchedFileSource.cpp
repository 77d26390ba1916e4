#include "platform/PatchedFileSource.h"

#include <QFile>
#include <QUrl>

#include <gst/base/gstbasesrc.h>

#include <algorithm>
#include <mutex>

namespace {
constexpr const char *kScheme = "tarvessa-file";

struct TvPatchedSrc {
    GstBaseSrc parent;
    std::mutex *mutex;
    std::shared_ptr<const PatchedFileSource::Content> *content;
    QFile *file;
    gchar *uri;
};

struct TvPatchedSrcClass {
    GstBaseSrcClass parent_class;
};

GType tv_patched_src_get_type();
#define TV_PATCHED_SRC(obj) (reinterpret_cast<TvPatchedSrc *>(obj))

void tv_patched_src_uri_init(gpointer iface, gpointer);

G_DEFINE_TYPE_WITH_CODE(TvPatchedSrc, tv_patched_src, GST_TYPE_BASE_SRC,
    G_IMPLEMENT_INTERFACE(GST_TYPE_URI_HANDLER, tv_patched_src_uri_init))

GstStaticPadTemplate srcTemplate
    = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);

void tv_patched_src_init(TvPatchedSrc *self)
{
    self->mutex = new std::mutex;
    self->content = new std::shared_ptr<const PatchedFileSource::Content>;
    self->file = new QFile;
    self->uri = nullptr;
    gst_base_src_set_format(GST_BASE_SRC(self), GST_FORMAT_BYTES);
    gst_base_src_set_blocksize(GST_BASE_SRC(self), 4096);
}

void tv_patched_src_finalize(GObject *object)
{
    TvPatchedSrc *self = TV_PATCHED_SRC(object);
    delete self->file;
    delete self->content;
    delete self->mutex;
    g_free(self->uri);
    G_OBJECT_CLASS(tv_patched_src_parent_class)->finalize(object);
}

gboolean tv_patched_src_start(GstBaseSrc *base)
{
    TvPatchedSrc *self = TV_PATCHED_SRC(base);
    std::lock_guard lock(*self->mutex);
    if (!*self->content) {
        GST_ELEMENT_ERROR(base, RESOURCE, NOT_FOUND, ("No file given."), (nullptr));
        return FALSE;
    }
    self->file->setFileName((*self->content)->path);
    if (!self->file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        GST_ELEMENT_ERROR(base, RESOURCE, OPEN_READ, ("The file cannot be read."), (nullptr));
        return FALSE;
    }
    return TRUE;
}

gboolean tv_patched_src_stop(GstBaseSrc *base)
{
    TvPatchedSrc *self = TV_PATCHED_SRC(base);
    std::lock_guard lock(*self->mutex);
    self->file->close();
    return TRUE;
}

gboolean tv_patched_src_get_size(GstBaseSrc *base, guint64 *size)
{
    TvPatchedSrc *self = TV_PATCHED_SRC(base);
    std::lock_guard lock(*self->mutex);
    if (!self->file->isOpen())
        return FALSE;
    *size = guint64(self->file->size());
    return TRUE;
}

gboolean tv_patched_src_is_seekable(GstBaseSrc *)
{
    return TRUE;
}

GstFlowReturn tv_patched_src_fill(GstBaseSrc *base, guint64 offset, guint length, GstBuffer *buffer)
{
    TvPatchedSrc *self = TV_PATCHED_SRC(base);
    std::lock_guard lock(*self->mutex);
    const qint64 size = self->file->size();
    if (qint64(offset) >= size)
        return GST_FLOW_EOS;
    const qint64 wanted = std::min<qint64>(length, size - qint64(offset));
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE))
        return GST_FLOW_ERROR;
    qint64 got = -1;
    if (self->file->seek(qint64(offset)))
        got = self->file->read(reinterpret_cast<char *>(map.data), wanted);
    const QByteArray &header = (*self->content)->header;
    if (got > 0 && qint64(offset) < header.size()) {
        const qint64 n = std::min<qint64>(got, header.size() - qint64(offset));
        std::copy_n(header.constData() + offset, n, map.data);
    }
    gst_buffer_unmap(buffer, &map);
    if (got <= 0) {
        GST_ELEMENT_ERROR(base, RESOURCE, READ, ("The file cannot be read."), (nullptr));
        return GST_FLOW_ERROR;
    }
    gst_buffer_set_size(buffer, gssize(got));
    GST_BUFFER_OFFSET(buffer) = offset;
    GST_BUFFER_OFFSET_END(buffer) = offset + guint64(got);
    return GST_FLOW_OK;
}

void tv_patched_src_class_init(TvPatchedSrcClass *klass)
{
    G_OBJECT_CLASS(klass)->finalize = tv_patched_src_finalize;
    GstElementClass *element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &srcTemplate);
    gst_element_class_set_static_metadata(element, "Tarvessa patched file source", "Source/File",
        "Reads a file with its first bytes replaced", "Tarvessa");
    GstBaseSrcClass *base = GST_BASE_SRC_CLASS(klass);
    base->start = tv_patched_src_start;
    base->stop = tv_patched_src_stop;
    base->get_size = tv_patched_src_get_size;
    base->is_seekable = tv_patched_src_is_seekable;
    base->fill = tv_patched_src_fill;
}

GstURIType uriType(GType)
{
    return GST_URI_SRC;
}

const gchar *const *uriProtocols(GType)
{
    static const gchar *protocols[] = { kScheme, nullptr };
    return protocols;
}

gchar *uriGet(GstURIHandler *handler)
{
    return g_strdup(TV_PATCHED_SRC(handler)->uri);
}

gboolean uriSet(GstURIHandler *handler, const gchar *uri, GError **)
{
    TvPatchedSrc *self = TV_PATCHED_SRC(handler);
    g_free(self->uri);
    self->uri = g_strdup(uri);
    return TRUE;
}

void tv_patched_src_uri_init(gpointer iface, gpointer)
{
    auto *uri = static_cast<GstURIHandlerInterface *>(iface);
    uri->get_type = uriType;
    uri->get_protocols = uriProtocols;
    uri->get_uri = uriGet;
    uri->set_uri = uriSet;
}
}

namespace PatchedFileSource {

bool ensureRegistered()
{
    static const bool registered
        = gst_element_register(nullptr, "tarvessafilesrc", GST_RANK_PRIMARY, tv_patched_src_get_type());
    return registered;
}

QByteArray uriFor(const QString &path)
{
    return QByteArray(kScheme) + "://" + QUrl::fromLocalFile(path).toEncoded().mid(int(qstrlen("file://")));
}

bool setContent(GstElement *source, const std::shared_ptr<const Content> &content)
{
    if (!source || !G_TYPE_CHECK_INSTANCE_TYPE(source, tv_patched_src_get_type()))
        return false;
    TvPatchedSrc *self = TV_PATCHED_SRC(source);
    std::lock_guard lock(*self->mutex);
    *self->content = content;
    return true;
}

}
