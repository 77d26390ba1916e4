#pragma once
#include <QString>
#include <optional>

// A small store of named text values under key paths ("Software\Pravodel\Content"), kept for the
// user in an INI file of the configuration folder. It stands where the system registry would be.
namespace Registry {
// The store's file: <configuration folder>/tarvessa/registry.ini unless setFile chose another.
QString file();
// Points the store at another file (tests); an empty path goes back to the usual file.
void setFile(const QString &path);
// Writes the value and makes it reach the file at once; false when the file could not be written.
bool write(const QString &key, const QString &name, const QString &value);
// The stored value; nothing when the key or the value does not exist.
std::optional<QString> read(const QString &key, const QString &name);
}
