/*
 * Resolves paths below one root folder: the override when one is set, else the folder of the
 * executable. Setting an override also raises a counter that caches can compare.
 */
#include "platform/AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
std::atomic<unsigned> gGeneration { 0 };
}

namespace AppPath {

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    // applicationDirPath() needs the application object, so before it exists the kernel's link to
    // the running executable gives the folder.
    if (!QCoreApplication::instance()) // start-up work that runs before the application object
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    QString f = QDir::cleanPath(folder);
    overrideFolder() = f;
    ++gGeneration;
}

unsigned generation()
{
    return gGeneration.load(std::memory_order_acquire);
}

QString file(const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Leading separators go, so "\data\a.txt" and "data/a.txt" both become "<folder>/data/a.txt".
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return programFolder() + QLatin1Char('/') + rel;
}

}
