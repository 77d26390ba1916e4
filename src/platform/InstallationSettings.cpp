#include "platform/InstallationSettings.h"

#include "platform/AppPath.h"

#include <QSettings>
#include <memory>

namespace {
struct Cache {
    QString folder;
    std::unique_ptr<QSettings> settings;
};
Cache &cache()
{
    static Cache c;
    return c;
}
QSettings &settings()
{
    Cache &c = cache();
    const QString folder = AppPath::programFolder();
    if (!c.settings || c.folder != folder) {
        c.folder = folder;
        c.settings = std::make_unique<QSettings>(AppPath::file(QStringLiteral("installation.ini")), QSettings::IniFormat);
    }
    return *c.settings;
}
}

namespace InstallationSettings {

QString value(const QString &section, const QString &key, const QString &defaultValue)
{
    return settings().value(section + QLatin1Char('/') + key, defaultValue).toString();
}

void reload()
{
    cache().settings.reset();
}

}
