// The dictionary window when its file is missing or does not open: the learner is told which file
// when the dictionary comes up, and the file stays as it was.
#include "frame/MsgBoxWindow.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "platform/lvButtons_H.h"
#include "support/BoxSeen.h"
#include "support/FolderSnapshot.h"
#include "support/TestInstallation.h"
#include "wordbook/frmWord.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Runs three rounds, each on its own installation: file intact, file removed, file scrambled. The
// intact round is the control, in which no box may come up.
TEST(frmWord, ADictionaryFileThatDoesNotOpenIsNamed)
{
    enum Kind { Readable, Missing, Random };
    for (const Kind kind : { Readable, Missing, Random }) {
        SCOPED_TRACE(int(kind));
        TestInstallation installation;
        ASSERT_TRUE(installation.isValid());
        const QString file = installation.file(QStringLiteral("data/ResourceAl.dat"));
        if (kind == Missing) {
            ASSERT_TRUE(QFile::remove(file));
        }
        if (kind == Random) {
            ASSERT_TRUE(installation.scramble(QStringLiteral("data/ResourceAl.dat")));
        }
        // Taken after the file was removed or scrambled, so the comparison at the end covers only
        // what the program does.
        const auto before = FolderSnapshot::take(installation.folder());

        // The main window, in which the dictionary comes up docked.
        mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] {
            auto *w = new QWidget;
            w->resize(900, 700);
            return w;
        });
        QWidget *main = mdlForms::form(QStringLiteral("frmTarvessa"));
        main->show();
        gCurrentForm = main;
        mdlForms::registerForm(QStringLiteral("frmWord"), [] { return new frmWord; });
        auto *word = qobject_cast<frmWord *>(mdlForms::form(QStringLiteral("frmWord")));
        ASSERT_NE(word, nullptr);
        BoxSeen seen;
        // The click has to be queued before events run, since a box that waits for its answer
        // would otherwise hold processEvents. In the readable round the current form is no message
        // box, so the cast gives null and seen stays untouched. Capturing seen by reference works
        // because the timer fires within this round.
        QTimer::singleShot(0, [&seen] {
            if (auto *box = qobject_cast<MsgBoxWindow *>(gCurrentForm.data())) {
                seen.note(*box);
                QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
            }
        });
        QCoreApplication::processEvents();

        EXPECT_EQ(seen.shown, kind != Readable);
        if (kind != Readable) {
            // The box names the path with the platform's separators, which are backslashes on
            // Windows.
            EXPECT_TRUE(seen.text.contains(QDir::toNativeSeparators(file))) << seen.text.toStdString();
            EXPECT_TRUE(
                seen.text.contains(kind == Missing ? QStringLiteral("找不到") : QStringLiteral("无法打开")))
                << seen.text.toStdString();
            EXPECT_EQ(seen.caption, mdlMain::AppTitle);
            // Lookups find nothing and fail nothing.
            word->LookUp(QStringLiteral("hello"));
            EXPECT_TRUE(word->lblMean->text().isEmpty());
        }
        // Once the box is closed, the main window must be the current form again.
        EXPECT_EQ(gCurrentForm.data(), main);
        // The docked dictionary goes before its host, and both go before the next round registers
        // the same names.
        mdlForms::unload(QStringLiteral("frmWord"));
        mdlForms::unload(QStringLiteral("frmTarvessa"));
        EXPECT_EQ(FolderSnapshot::changed(before, FolderSnapshot::take(installation.folder())).toStdString(), "");
    }
}
