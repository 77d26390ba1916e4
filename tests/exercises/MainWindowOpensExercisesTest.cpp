// The main study window's buttons open the listening test and the word dictation on its lesson,
// and closing them gives the screen back to it.
#include "exercises/frmChoose.h"
#include "exercises/frmConverse.h"
#include "frame/clsMusic.h"
#include "frame/frmDialog.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "platform/Clock.h"
#include "platform/InstallationSettings.h"
#include "platform/lvButtons_H.h"
#include "study/frmTarvessa.h"
#include "support/TestInstallation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Runs the real main window on a demo installation and opens its child windows by clicking its
// buttons. The fixture opens the databases, adds a learner, registers the three forms and picks
// the first book, which enables the exercise buttons. Each test then finds the child by name in
// mdlForms and closes it by key, by caption button or by ending the program, or tries its hide
// button. The form registry, databases, clock and gCurrentForm are global, so TearDown unloads
// every form before it closes the databases.
class MainWindowOpens : public ::testing::Test {
protected:
    ManualClock clock { QDateTime(QDate(2026, 1, 5), QTime(10, 0)) };
    TestInstallation installation;
    frmTarvessa *w = nullptr;

    void SetUp() override
    {
        Clock::setCurrent(&clock);
        InstallationSettings::reload();
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        gUserName = QStringLiteral("Anna");
        gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName) VALUES (?)"), { gUserName });
        mdlDataBase::OpenOptionItems(gUserName);
        mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] { return new frmTarvessa; });
        mdlForms::registerForm(QStringLiteral("frmChoose"), [] { return new frmChoose; });
        mdlForms::registerForm(QStringLiteral("frmConverse"), [] { return new frmConverse; });
        w = qobject_cast<frmTarvessa *>(mdlForms::form(QStringLiteral("frmTarvessa")));
        ASSERT_NE(w, nullptr);
        gCurrentForm = w;
        w->show();
        w->cmbBook->setCurrentIndex(0);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the
        // signal is sent by hand. Without it, a slot connected to activated would not run.
        emit w->cmbBook->activated(0);
        ASSERT_TRUE(w->cmdChoose->isEnabled());
    }
    void TearDown() override
    {
        // The balloon's timers are stopped before the windows go, so that neither fires while they
        // are being unloaded.
        if (frmDialog *balloon = frmDialog::form()) {
            balloon->tmrDialog()->stop();
            balloon->tmrTransparent()->stop();
            balloon->hide();
        }
        // Without a learner the main window closes without asking.
        gUserName.clear();
        for (const QString &name : mdlForms::loadedNames())
            mdlForms::unload(name);
        // Deferred deletions wait for the event loop, which does not run here. Sending them now
        // lets the destructors finish while the databases are still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdlDataBase::CloseDatabases();
        // The clock is a member of the fixture and is destroyed with it, so the global pointer to
        // it must be cleared first.
        Clock::setCurrent(nullptr);
        InstallationSettings::reload();
    }
    void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
};
}

TEST_F(MainWindowOpens, TheListeningTestOnTheMainWindowsLesson)
{
    click(w->cmdChoose);
    // loaded looks up a window that is already open. form would create a missing one and so hide a
    // button that did nothing.
    QPointer<frmChoose> child = qobject_cast<frmChoose *>(mdlForms::loaded(QStringLiteral("frmChoose")));
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gCurrentForm.data(), child.data());
    ASSERT_TRUE(child->question());
    // The lesson number is the data of the combo box entry; its text is the title used in the
    // caption below.
    EXPECT_EQ(child->pool().first().lessonId, w->cmbLesson->currentData().toInt());
    EXPECT_EQ(child->lblCaption->text(),
        QStringLiteral("Orbelin学习机·Tarvessa英语 - 选择(%1·%2)")
            .arg(w->cmbBook->currentText(), w->cmbLesson->currentText()));
    // Positions 0 to 3 are answered with the keys A to D, so position 2 gives 'A' + 2, the key C.
    // The answer is right wherever the draw put it.
    QTest::keyClick(child, Qt::Key('A' + child->rightPosition()));
    EXPECT_EQ(child->lblNum[1]->text(), "1");
    QTest::keyClick(child, Qt::Key_F4, Qt::AltModifier);
    // The key release only schedules the deletion; until the event is sent, the QPointer would
    // still hold the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gCurrentForm.data(), w);
}

TEST_F(MainWindowOpens, TheWordDictationWithTheLessonInItsCaption)
{
    click(w->cmdConverse);
    QPointer<frmConverse> child
        = qobject_cast<frmConverse *>(mdlForms::loaded(QStringLiteral("frmConverse")));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->lblCaption->text(),
        "Orbelin学习机·Tarvessa英语 - 逆向听力(" + w->cmbLesson->currentText() + ")");
    EXPECT_TRUE(child->player()->HasAudio());
    QTest::keyClick(child->rtbKeyWord, Qt::Key_Return);
    // Only the part before the slash is compared, so the test does not depend on the figure after
    // it.
    EXPECT_EQ(child->lblPosition->text().section('/', 0, 0), "1");
    // Button 3 of the caption closes the window and must hand back to the main window just as
    // Alt+F4 does.
    child->picWindowState_Click(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gCurrentForm.data(), w);
}

// The session ends while a child window is open: the main window, hidden by its unload, stays
// hidden while it unloads the child, and its lesson player keeps no lesson file.
TEST_F(MainWindowOpens, TheProgramEndingWithAChildWindowOpenLeavesTheMainWindowHidden)
{
    click(w->cmdChoose);
    QPointer<frmChoose> child = qobject_cast<frmChoose *>(mdlForms::loaded(QStringLiteral("frmChoose")));
    ASSERT_TRUE(child);
    ASSERT_FALSE(w->isVisible());
    // The learner is still logged on here, so this call, unlike the unload in TearDown, cannot
    // rely on an empty gUserName to avoid the question.
    w->UnloadWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->LessonPlayer->FileName().isEmpty());
}

// Without a notification area, a child window's hide button must not leave the program with no
// window the learner can reach: the main window for itself minimises instead of hiding.
TEST_F(MainWindowOpens, WithoutANotificationAreaAChildWindowsHideButtonKeepsItReachable)
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a notification area";
    click(w->cmdChoose);
    QPointer<frmChoose> child = qobject_cast<frmChoose *>(mdlForms::loaded(QStringLiteral("frmChoose")));
    ASSERT_TRUE(child);
    QTest::mouseClick(child->picWindowState[0], Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // Qt counts a minimised window as visible, so this holds for a minimised child and fails for a
    // hidden one.
    EXPECT_TRUE(child->isVisible());
}
