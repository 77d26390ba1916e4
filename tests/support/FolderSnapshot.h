#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// What the files below a folder hold, to show that nothing on disk changed.
namespace FolderSnapshot {
using Hashes = QMap<QString, QByteArray>;
// Every file below the folder with a hash of its bytes; files whose name is in leftOut are not taken.
Hashes take(const QString &folder, const QStringList &leftOut = {});
// The files added, removed or changed from before to after, blank-separated ("" when none).
QString changed(const Hashes &before, const Hashes &after);
}
