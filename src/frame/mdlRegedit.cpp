#include "frame/mdlRegedit.h"

#include "platform/Registry.h"

namespace {
// The root's name as the first part of the stored key path; empty for a root we do not know.
QString rootName(qint32 root)
{
    switch (root) {
    case mdlRegedit::HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case mdlRegedit::HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case mdlRegedit::HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case mdlRegedit::HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    default:
        return QString();
    }
}
}

namespace mdlRegedit {

bool RegWriteValue(RegValueRec &Rec)
{
    const QString root = rootName(Rec.Root);
    if (root.isEmpty() || Rec.ValueType != REG_SZ)
        return false;
    return Registry::write(root + QLatin1Char('\\') + Rec.SubKey, Rec.ValueName, Rec.Value);
}

bool RegReadValue(RegValueRec &Rec)
{
    const QString root = rootName(Rec.Root);
    if (root.isEmpty())
        return false;
    const std::optional<QString> value = Registry::read(root + QLatin1Char('\\') + Rec.SubKey, Rec.ValueName);
    if (!value)
        return false;
    Rec.ValueType = REG_SZ;
    Rec.Value = *value;
    return true;
}

}
