#pragma once
#include "frame/mdlForms.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

// What every window does with the pronouncing dictionary frmWord, without depending on its
// library: the dictionary is reached through the window table by name, and these calls do
// nothing while it is not known there.
namespace DictionaryDock {
// The dictionary window, loaded on first use; nullptr when the program has none.
inline QWidget *dictionary()
{
    return mdlForms::isRegistered(QStringLiteral("frmWord")) ? mdlForms::form(QStringLiteral("frmWord"))
                                                             : nullptr;
}
// Docks the dictionary inside host at its bottom-right corner; it stays shown or hidden as it was,
// and follows the corner while the host changes size.
inline void DockInto(QWidget *host)
{
    if (QWidget *w = dictionary())
        QMetaObject::invokeMethod(w, "DockInto", Q_ARG(QWidget *, host));
}
// Gives the dictionary back to the main study window (a window that docked it does this when it
// unloads).
inline void HandBack()
{
    if (QWidget *w = mdlForms::loaded(QStringLiteral("frmWord")))
        QMetaObject::invokeMethod(w, "HandBack");
}
// Looks the word up at once, as writing it into the dictionary's word box lblWord does.
inline void LookUp(const QString &word)
{
    if (QWidget *w = dictionary())
        QMetaObject::invokeMethod(w, "LookUp", Q_ARG(QString, word));
}
}
