// The lesson module, tarvessa-lessons.so: the windows of studying, the exercises, the word book and
// the search, loaded by the program after start-up (frame/mdlLessonModule.h). Everything of the
// start-up program it uses, it finds in the program itself.
#include "exercises/frmChoose.h"
#include "exercises/frmConverse.h"
#include "frame/frmSkin.h"
#include "frame/mdlForms.h"
#include "logon/WebFetch.h"
#include "study/frmPrefect.h"
#include "study/frmReview.h"
#include "study/frmTarvessa.h"
#include "textsearch/frmGame.h"
#include "textsearch/frmSearch.h"
#include "textsearch/frmSound.h"
#include "wordbook/frmNewWord.h"
#include "wordbook/frmWord.h"

extern "C" __attribute__((visibility("default"))) void tarvessa_lessons_init()
{
    WebFetch::MakeKnown();
    mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] { return new frmTarvessa; });
    mdlForms::registerForm(QStringLiteral("frmChoose"), [] { return new frmChoose; });
    mdlForms::registerForm(QStringLiteral("frmConverse"), [] { return new frmConverse; });
    mdlForms::registerForm(QStringLiteral("frmWord"), [] { return new frmWord; });
    mdlForms::registerForm(QStringLiteral("frmNewWord"), [] { return new frmNewWord; });
    mdlForms::registerForm(QStringLiteral("frmSkin"), [] { return new frmSkin; });
    mdlForms::registerForm(QStringLiteral("frmReview"), [] { return new frmReview; });
    mdlForms::registerForm(QStringLiteral("frmSound"), [] { return new frmSound; });
    mdlForms::registerForm(QStringLiteral("frmSearch"), [] { return new frmSearch; });
    mdlForms::registerForm(QStringLiteral("frmGame"), [] { return new frmGame; });
    mdlForms::registerForm(QStringLiteral("frmPrefect"), [] { return new frmPrefect; });
}
