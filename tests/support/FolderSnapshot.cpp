/*
 * Reduces a folder tree to a map from file path to SHA-256 digest, so the states before and after
 * an action can be compared without keeping any contents.
 */
#include "support/FolderSnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace FolderSnapshot {

Hashes take(const QString &folder, const QStringList &leftOut)
{
    Hashes files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (leftOut.contains(it.fileName()))
            continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(path, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

QString changed(const Hashes &before, const Hashes &after)
{
    QStringList names;
    // This pass also catches removed files: value() gives an empty array for a missing key, which
    // never equals a 32-byte digest.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        if (after.value(it.key()) != it.value())
            names << it.key();
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        if (!before.contains(it.key()))
            names << it.key();
    return names.join(QLatin1Char(' '));
}

}
