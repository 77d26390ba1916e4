/*
 * Stores a name and a small factory for four windows; nothing is constructed here, since each
 * window is made only when its lambda is called.
 */
#include "app/Forms.h"

#include "frame/frmDialog.h"
#include "frame/frmHelp.h"
#include "frame/frmMsgBox.h"
#include "frame/mdlForms.h"
#include "logon/frmLogOn.h"

void registerForms()
{
    mdlForms::registerForm(QStringLiteral("frmLogOn"), [] { return new frmLogOn; });
    mdlForms::registerForm(QStringLiteral("frmDialog"), [] { return new frmDialog; });
    mdlForms::registerForm(QStringLiteral("frmMsgBox"), [] { return new frmMsgBox; });
    mdlForms::registerForm(QStringLiteral("frmHelp"), [] { return new frmHelp; });
}
