#pragma once
// The main window on a copy of the demo installation, for tests that drive it with real events.
#include "frame/frmDialog.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "platform/Clock.h"
#include "study/frmTarvessa.h"
#include "support/TestInstallation.h"

#include <QTest>
#include <gtest/gtest.h>

// The balloon outlives a test: its timers leave the test's clock and it goes out of sight.
inline void StopBalloon()
{
    if (frmDialog *balloon = frmDialog::form()) {
        balloon->tmrDialog()->stop();
        balloon->tmrTransparent()->stop();
        balloon->hide();
    }
}

// The installation's databases open, the clock stopped at the start time and frmTarvessa known to
// the form table; tear-down unloads every window and closes the databases again.
class MainWindowFixture : public ::testing::Test {
protected:
    explicit MainWindowFixture(const QDateTime &start)
        : clock(start)
    {
    }

    ManualClock clock;
    TestInstallation installation;
    frmTarvessa *w = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(installation.isValid());
        Clock::setCurrent(&clock);
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] { return new frmTarvessa; });
    }
    void TearDown() override
    {
        StopBalloon();
        gUserName.clear();
        for (const QString &name : mdlForms::loadedNames())
            mdlForms::unload(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdlDataBase::CloseDatabases();
        Clock::setCurrent(nullptr);
        gReviewMode = 0;
    }
    // Loads the main window through the form table, makes it current and shows it.
    void openWindow()
    {
        w = qobject_cast<frmTarvessa *>(mdlForms::form(QStringLiteral("frmTarvessa")));
        ASSERT_NE(w, nullptr);
        gCurrentForm = w;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
};
