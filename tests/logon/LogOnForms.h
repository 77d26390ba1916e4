#pragma once
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "logon/WebFetch.h"
#include "logon/frmLogOn.h"

#include <QWidget>

// Makes the log-on window known as the program does, with what the lesson module makes known
// when it is loaded, and a plain stand-in for the main window it shows; nobody is logged on.
inline void RegisterLogOnForms()
{
    mdlForms::registerForm(QStringLiteral("frmLogOn"), [] { return new frmLogOn; });
    WebFetch::MakeKnown();
    mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("frmTarvessa"));
        return w;
    });
    gUserName.clear();
    gCurrentForm = nullptr;
}
