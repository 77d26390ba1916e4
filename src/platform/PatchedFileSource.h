#pragma once
#include <QByteArray>
#include <QString>

#include <gst/gst.h>

#include <memory>

// A GStreamer source element for files whose first bytes are stored in another form: it reads the
// file as it lies on disk and hands out the given header in place of those first bytes. Random
// access, so parsers seek in it as in any file. Reached through URIs of its own scheme.
namespace PatchedFileSource {
// The bytes served: the file, and the header that replaces its start.
struct Content {
    QString path;
    QByteArray header;
};

// Registers the element once for the program; false when GStreamer refuses it.
bool ensureRegistered();
// The URI that makes a pipeline use the element for path.
QByteArray uriFor(const QString &path);
// Gives the element made for a pipeline what it serves; false when source is another element.
bool setContent(GstElement *source, const std::shared_ptr<const Content> &content);
}
