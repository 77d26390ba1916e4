#pragma once
#include <QString>

// The installation's videos, made at build time with espeak-ng and gst-launch-1.0: short Ogg
// Theora clips with a title card and a spoken line. The video lessons of Datg (no extension,
// their first 208 bytes enciphered with key 1, some with a note <name>.red in rich text) and the
// video of one lesson of the course, video\book1-001.rm, stored as it plays.
namespace VideoMaker {
// Writes the videos below outFolder (whose installation settings hold the cipher keys).
bool makeVideos(const QString &outFolder, QString *error);
}
