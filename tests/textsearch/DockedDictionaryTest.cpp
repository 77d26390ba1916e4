// The pronouncing dictionary as every window that docks it passes it on: it lives in the window
// shown, and comes back to the main window's bottom-right corner when that window closes.
#include "exercises/ExerciseFixture.h"
#include "exercises/frmConverse.h"
#include "study/frmPrefect.h"
#include "textsearch/frmSearch.h"
#include "textsearch/frmSound.h"
#include "wordbook/frmNewWord.h"
#include "wordbook/frmWord.h"

#include <QPointer>

// Opened restored or maximised, with the dictionary shown or hidden in the main window before and
// changed by the learner while the window is open (its close box, or a word selected to look up):
// on closing, the window gives the dictionary back at the main window's bottom-right corner with the
// visibility it had there.
TEST(DockedDictionary, EveryWindowGivesItBackAtTheMainWindowsCornerAsItWasThere)
{
    ExerciseFixture f;
    mdlForms::registerForm(QStringLiteral("frmWord"), [] { return new frmWord; });
    f.main.resize(760, 540);
    f.main.show();
    auto *dictionary = static_cast<frmWord *>(mdlForms::form(QStringLiteral("frmWord")));
    dictionary->DockInto(&f.main);

    struct Window {
        const char *name;
        mdlForms::Factory make;
    };
    const Window windows[] = {
        { "frmConverse", [] { return new frmConverse; } },
        { "frmSound", [] { return new frmSound; } },
        { "frmSearch", [] { return new frmSearch; } },
        { "frmNewWord", [] { return new frmNewWord; } },
        { "frmPrefect", [] { return new frmPrefect; } },
    };
    for (const Window &window : windows) {
        mdlForms::registerForm(QString::fromLatin1(window.name), window.make);
        for (const bool maximised : { false, true }) {
            const bool shownInMain = !maximised;
            SCOPED_TRACE(std::string(window.name) + (maximised ? " maximised" : " restored"));
            dictionary->setVisible(shownInMain);
            ASSERT_EQ(dictionary->parentWidget(), &f.main);

            // The hand-over, as the main window does it.
            QPointer<QWidget> w = mdlForms::form(QString::fromLatin1(window.name));
            ASSERT_TRUE(w);
            gCurrentForm = w;
            f.main.hide();
            w->show();
            if (maximised)
                w->showMaximized();
            QCoreApplication::processEvents();
            EXPECT_EQ(dictionary->parentWidget(), w.data());
            dictionary->setVisible(!shownInMain);

            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(w);
            EXPECT_TRUE(f.main.isVisible());
            EXPECT_EQ(dictionary->parentWidget(), &f.main);
            EXPECT_EQ(dictionary->geometry().bottomRight(), f.main.rect().bottomRight());
            EXPECT_EQ(dictionary->isHidden(), !shownInMain);
        }
    }
}
