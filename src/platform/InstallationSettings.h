#pragma once
#include <QString>

// The installation settings file installation.ini of the program folder: database passwords,
// cipher key texts, web addresses and the tools the program starts. Nothing of it lives in code.
namespace InstallationSettings {
// The value of [section] key, or defaultValue when the file or the key is missing.
QString value(const QString &section, const QString &key, const QString &defaultValue = QString());
// Forgets what was read, so the next call reads the file again (tests switch installations).
void reload();
}
