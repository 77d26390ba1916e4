#include "app/Forms.h"

#include "exercises/frmChoose.h"
#include "exercises/frmConverse.h"
#include "frame/frmDialog.h"
#include "frame/frmHelp.h"
#include "frame/frmMsgBox.h"
#include "frame/frmSkin.h"
#include "frame/mdlForms.h"
#include "logon/frmLogOn.h"
#include "study/frmPrefect.h"
#include "study/frmReview.h"
#include "study/frmTarvessa.h"
#include "textsearch/frmGame.h"
#include "textsearch/frmSearch.h"
#include "textsearch/frmSound.h"
#include "wordbook/frmNewWord.h"
#include "wordbook/frmWord.h"

void registerForms()
{
    mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] { return new frmTarvessa; });
    mdlForms::registerForm(QStringLiteral("frmChoose"), [] { return new frmChoose; });
    mdlForms::registerForm(QStringLiteral("frmConverse"), [] { return new frmConverse; });
    mdlForms::registerForm(QStringLiteral("frmLogOn"), [] { return new frmLogOn; });
    mdlForms::registerForm(QStringLiteral("frmDialog"), [] { return new frmDialog; });
    mdlForms::registerForm(QStringLiteral("frmMsgBox"), [] { return new frmMsgBox; });
    mdlForms::registerForm(QStringLiteral("frmHelp"), [] { return new frmHelp; });
    mdlForms::registerForm(QStringLiteral("frmWord"), [] { return new frmWord; });
    mdlForms::registerForm(QStringLiteral("frmNewWord"), [] { return new frmNewWord; });
    mdlForms::registerForm(QStringLiteral("frmSkin"), [] { return new frmSkin; });
    mdlForms::registerForm(QStringLiteral("frmReview"), [] { return new frmReview; });
    mdlForms::registerForm(QStringLiteral("frmSound"), [] { return new frmSound; });
    mdlForms::registerForm(QStringLiteral("frmSearch"), [] { return new frmSearch; });
    mdlForms::registerForm(QStringLiteral("frmGame"), [] { return new frmGame; });
    mdlForms::registerForm(QStringLiteral("frmPrefect"), [] { return new frmPrefect; });
}
