#pragma once
#include <QString>
#include <QWidget>
#include <functional>

// The program's windows by name: each exists once, created on first use. Windows open each other
// through this table, so no window's library needs to know another window's class.
namespace mdlForms {
using Factory = std::function<QWidget *()>;

// Makes a window known under its name (frmLogOn, frmTarvessa, ...). Called once at start-up.
void registerForm(const QString &name, Factory factory);
bool isRegistered(const QString &name);
// The window of that name, created (loaded) on first use; nullptr when no such window is known.
QWidget *form(const QString &name);
// The window when it is loaded, otherwise nullptr; never creates it.
QWidget *loaded(const QString &name);
// Closes and destroys the window when it is loaded.
void unload(const QString &name);
// Every loaded window's name.
QStringList loadedNames();
}
