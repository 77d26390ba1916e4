#include "frame/mdlForms.h"

#include "frame/mdlLessonModule.h"

#include <QMap>
#include <QPointer>

namespace {
struct Table {
    QMap<QString, mdlForms::Factory> factories;
    QMap<QString, QPointer<QWidget>> windows;
};
Table &table()
{
    static Table t;
    return t;
}
}

namespace mdlForms {

void registerForm(const QString &name, Factory factory)
{
    table().factories.insert(name, std::move(factory));
}

bool isRegistered(const QString &name)
{
    return table().factories.contains(name);
}

QWidget *form(const QString &name)
{
    if (QWidget *w = loaded(name))
        return w;
    auto it = table().factories.constFind(name);
    if (it == table().factories.constEnd()) {
        // The lesson windows are known once their module is loaded.
        if (!mdlLessonModule::Load())
            return nullptr;
        it = table().factories.constFind(name);
        if (it == table().factories.constEnd())
            return nullptr;
    }
    QWidget *w = (*it)();
    if (w) {
        if (w->objectName().isEmpty())
            w->setObjectName(name);
        table().windows.insert(name, w);
    }
    return w;
}

QWidget *loaded(const QString &name)
{
    auto it = table().windows.constFind(name);
    return it == table().windows.constEnd() ? nullptr : it->data();
}

void unload(const QString &name)
{
    QPointer<QWidget> w = table().windows.take(name);
    if (w) {
        w->close();
        delete w.data();
    }
}

QStringList loadedNames()
{
    QStringList names;
    for (auto it = table().windows.constBegin(); it != table().windows.constEnd(); ++it)
        if (it.value())
            names << it.key();
    return names;
}

}
