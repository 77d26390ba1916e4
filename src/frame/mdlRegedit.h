#pragma once
#include <QString>
#include <QtGlobal>

// The program's registry values, read and written one value at a time through a record.
namespace mdlRegedit {
// The predefined roots; the program uses HKEY_LOCAL_MACHINE.
constexpr qint32 HKEY_CLASSES_ROOT = qint32(0x80000000);
constexpr qint32 HKEY_CURRENT_USER = qint32(0x80000001);
constexpr qint32 HKEY_LOCAL_MACHINE = qint32(0x80000002);
constexpr qint32 HKEY_USERS = qint32(0x80000003);
// Text values are the only kind the program stores.
constexpr qint32 REG_SZ = 1;

// The program's own key and its values.
inline const QString ContentKey = QStringLiteral("Software\\Pravodel\\Content");
inline const QString EnPathValue = QStringLiteral("EnPath");
inline const QString FormHandleValue = QStringLiteral("FormHandle");
inline const QString FormStateValue = QStringLiteral("FormState");

struct RegValueRec {
    qint32 Root = HKEY_LOCAL_MACHINE;
    QString SubKey;
    QString ValueName;
    qint32 ValueType = REG_SZ; // a read sets it to the stored type
    QString Value;
};

// Writes Rec.Value under Root\SubKey\ValueName; false for a root or type the store does not hold,
// or when the value could not be written.
bool RegWriteValue(RegValueRec &Rec);
// Reads the value into Rec.Value and its type into Rec.ValueType; on failure (no such key or
// value) false, and Rec keeps what it held.
bool RegReadValue(RegValueRec &Rec);
}
