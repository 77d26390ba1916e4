// The main study window as the X server shows it after log-on, kept as a picture under
// build/screenshots. The test starts its own Xvfb and runs itself again there on the xcb platform.
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "logon/frmLogOn.h"
#include "platform/Clock.h"
#include "platform/lvButtons_H.h"
#include "study/frmTarvessa.h"
#include "wordbook/frmWord.h"
#include "support/TestInstallation.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Does two jobs: being set marks the process as the child, and its value is the path where the
// picture goes.
const char *kChildVariable = "TARVESSA_SCREENSHOT_OUT";

// In the child: log on as a learner with a last lesson and save what the screen shows of the window.
void shootMainWindow(const QString &out)
{
    TestInstallation inst;
    ASSERT_TRUE(inst.isValid());
    ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    Clock::setCurrent(&clock);
    ASSERT_TRUE(mdlDataBase::OpenDatabases());
    // The row must exist before the log-on, and its name must match the one entered below.
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, BookID, LessonID, LogOnNum) VALUES ('Lily', 1, 2, 3)"));
    mdlForms::registerForm(QStringLiteral("frmLogOn"), [] { return new frmLogOn; });
    mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] { return new frmTarvessa; });
    mdlForms::registerForm(QStringLiteral("frmWord"), [] { return new frmWord; });
    auto *logon = mdlForms::form(QStringLiteral("frmLogOn"));
    logon->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(logon));
    auto *names = logon->findChild<QComboBox *>(QStringLiteral("cmbUserName"));
    names->setCurrentText(QStringLiteral("Lily"));
    QTest::mouseClick(logon->findChild<lvButtons_H *>(QStringLiteral("cmdLogOn")), Qt::LeftButton);
    // loaded() gives null when the form is not there, so a log-on that did not open the main
    // window stops at the next check.
    auto *w = qobject_cast<frmTarvessa *>(mdlForms::loaded(QStringLiteral("frmTarvessa")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::qWait(300); // let the X server draw what the window painted
    const QRect frame = w->frameGeometry();
    // Window 0 means the whole screen, so the picture is cut from what the X server displays at
    // the frame's position and not from the widget's own painting.
    const QPixmap shot = w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    ASSERT_TRUE(shot.save(out));
    gUserName.clear();
    for (const QString &name : mdlForms::loadedNames())
        mdlForms::unload(name);
    mdlDataBase::CloseDatabases();
    Clock::setCurrent(nullptr);
}
}

// Runs in two roles. The parent starts Xvfb, then starts this same program filtered to this one
// test; the child takes the picture, and the parent judges it from the saved file.
TEST(MainWindowScreen, AfterLogOnOnARealXServer)
{
    const QString childOut = qEnvironmentVariable(kChildVariable);
    // Must come before anything is started, or each child would start another server and another
    // child.
    if (!childOut.isEmpty()) {
        shootMainWindow(childOut);
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";

    QProcess server;
    // With -displayfd 1 the server picks a free display number itself and writes it to standard
    // output when it is ready, so no fixed number can clash with a running server.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(5000));
    QByteArray display;
    // Waits for the newline because the number may arrive in pieces: stopping after the "1" of
    // "12" would name the wrong display. The limit is 100 waits of up to 100 ms, about 10 seconds.
    for (int i = 0; i < 100 && !display.contains('\n'); ++i) {
        server.waitForReadyRead(100);
        display += server.readAllStandardOutput();
    }
    ASSERT_FALSE(display.trimmed().isEmpty());

    const QString folder = QStringLiteral(TARVESSA_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString out = folder + QStringLiteral("/frmTarvessa-after-logon.png");
    // A picture left from an earlier run would otherwise satisfy the checks below even if this
    // child saved none.
    QFile::remove(out);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // An output of "99" and a newline becomes ":99".
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
    env.insert(QString::fromLatin1(kChildVariable), out);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MainWindowScreen.AfterLogOnOnARealXServer")});
    const bool finished = child.waitForFinished(60000);
    const QByteArray log = child.readAll();
    // The server is stopped before the checks, since a failing ASSERT leaves the function at once.
    server.terminate();
    server.waitForFinished(5000);
    ASSERT_TRUE(finished) << log.constData();
    // A failed ASSERT in shootMainWindow only returns from that helper, but it marks the child's
    // test as failed, which makes its exit code nonzero.
    ASSERT_EQ(child.exitCode(), 0) << log.constData();

    const QImage image(out);
    ASSERT_FALSE(image.isNull()) << log.constData();
    EXPECT_EQ(image.size(), QSize(796, 522));
    // A drawn window, not an empty rectangle: the skin, the texts and the controls give many colours.
    QSet<QRgb> colours;
    // Every third pixel both ways gives 266 by 174 samples, 46284 in all, for a picture of the
    // expected size. A plain rectangle would yield one colour; at least 201 are required.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 200);
}
