#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString &overrideFile()
{
    static QString path;
    return path;
}

// "Software\Pravodel\Content" + "EnPath" -> "Software/Pravodel/Content/EnPath".
QString settingsKey(const QString &key, const QString &name)
{
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path + QLatin1Char('/') + name;
}
}

namespace Registry {

QString file()
{
    if (!overrideFile().isEmpty())
        return overrideFile();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tarvessa/registry.ini");
}

void setFile(const QString &path)
{
    overrideFile() = path;
}

bool write(const QString &key, const QString &name, const QString &value)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    const QString path = file();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings store(path, QSettings::IniFormat);
    const QString k = settingsKey(key, name);
    // A value that stands already is not written again: a write locks and replaces the whole file.
    if (store.status() == QSettings::NoError && store.contains(k) && store.value(k).toString() == value)
        return true;
    store.setValue(k, value);
    store.sync();
    return store.status() == QSettings::NoError;
}

std::optional<QString> read(const QString &key, const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    QSettings store(file(), QSettings::IniFormat);
    const QString k = settingsKey(key, name);
    if (store.status() != QSettings::NoError || !store.contains(k))
        return std::nullopt;
    return store.value(k).toString();
}

}
