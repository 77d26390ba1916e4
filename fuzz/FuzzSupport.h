#pragma once
#include "platform/AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: a Qt application object, a temporary program folder that lives
// as long as the run, and a check that stops the run with a message when a property fails.
namespace FuzzSupport {

inline QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Makes the application object and the program folder; installationIni is written into it.
inline void start(int *argc, char ***argv, const QByteArray &installationIni = {})
{
    static QCoreApplication app(*argc, *argv);
    if (!folder().isValid())
        std::abort();
    AppPath::setProgramFolder(folder().path());
    if (!installationIni.isEmpty()) {
        QFile ini(folder().filePath(QStringLiteral("installation.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write(installationIni) != installationIni.size())
            std::abort();
    }
}

// Writes the input as a file of the program folder.
inline QString writeFile(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = folder().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

inline void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

}
