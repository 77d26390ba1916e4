#pragma once
#include <QList>
#include <QString>

// Initialisation files ("[section]" lines and "key=value" lines) in the Chinese code page 936, read
// and written the way the system's private-profile functions do it: sections and keys are found
// without regard to case, a value is trimmed and loses one pair of enclosing quotes, a missing file,
// section or key gives the default, and the first write creates the file.
namespace PrivateProfile {

// The value of key in section, cut to at most bufferSize - 1 bytes of code page 936 (never inside a
// double-byte character); defaultValue when the file, the section or the key is missing.
QString getString(const QString &section, const QString &key, const QString &defaultValue, int bufferSize,
    const QString &file);

// The leading whole number of the value (a minus sign may lead); 0 when the value does not begin with
// a number; defaultValue when the key is missing or its value is empty.
int getInt(const QString &section, const QString &key, int defaultValue, const QString &file);

// Stores key=value in section, replacing the key's value in place or adding the key at the end of the
// section, and the section at the end of the file. False when the file cannot be written.
bool writeString(const QString &section, const QString &key, const QString &value, const QString &file);

struct Entry {
    QString section, key, value;
};
// Stores several keys with one rewrite of the file; the file ends as after one writeString per
// entry, in order.
bool writeStrings(const QList<Entry> &entries, const QString &file);

// Text to and from code page 936 (a byte that does not decode becomes "?").
QByteArray toCodePage936(const QString &text);
QString fromCodePage936(const QByteArray &bytes);

}
