// The demo installation laid out by the build, copied for a benchmark that changes its files.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace DemoCopy {

// Copies the folder from into the folder to, leaving out the entries of its top level named in
// skipped (the media a benchmark does not need).
inline void copy(const QDir &from, const QDir &to, const QStringList &skipped = {})
{
    for (const QFileInfo &entry : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (skipped.contains(entry.fileName()))
            continue;
        if (entry.isDir()) {
            to.mkdir(entry.fileName());
            copy(QDir(entry.filePath()), QDir(to.filePath(entry.fileName())));
        } else {
            QFile::copy(entry.filePath(), to.filePath(entry.fileName()));
        }
    }
}

}
