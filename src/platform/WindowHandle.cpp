/*
 * Hands out numbers for widgets and finds the widgets again: of stores the number as a property on
 * the widget and in a shared table, where widget looks it up.
 */
#include "platform/WindowHandle.h"

#include <QHash>
#include <QPointer>

namespace {
constexpr const char *kHandleProperty = "tarvessaHandle";

QHash<qint64, QPointer<QWidget>> &table()
{
    static QHash<qint64, QPointer<QWidget>> t;
    return t;
}
// Only grows, so no number is given out twice: 0x10000, 0x10004, 0x10008 and so on.
qint64 g_next = 0x10000;
}

namespace WindowHandle {

qint64 of(const QWidget *widget)
{
    if (!widget)
        return 0;
    const QVariant stored = widget->property(kHandleProperty);
    if (stored.isValid())
        return stored.toLongLong();
    auto *w = const_cast<QWidget *>(widget);
    const qint64 handle = g_next;
    g_next += 4;
    w->setProperty(kHandleProperty, handle);
    table().insert(handle, w);
    QObject::connect(w, &QObject::destroyed, [handle] { table().remove(handle); });
    return handle;
}

QWidget *widget(qint64 handle)
{
    auto it = table().constFind(handle);
    return it == table().constEnd() ? nullptr : it->data();
}

}
