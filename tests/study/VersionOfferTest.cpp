// The update offer as the learner meets it: the log-on window fetches the version page from a
// real local server, the learner logs on, and the main study window asks (or does not ask) about
// a newer version.
#include "frame/MsgBoxWindow.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "logon/WebFetch.h"
#include "logon/frmLogOn.h"
#include "platform/Clock.h"
#include "platform/InstallationSettings.h"
#include "platform/Registry.h"
#include "platform/lvButtons_H.h"
#include "study/frmTarvessa.h"
#include "support/BoxSeen.h"
#include "support/LocalHttpServer.h"
#include "support/TestInstallation.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Receives the addresses the program asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by its name, given as the string "open" when the handler is
    // set, so a rename compiles but no longer matches.
    void open(const QUrl &url) { opened << url; }
};

// Runs one SHA-256 over the file contents in list order. Names and lengths are not hashed, so two
// results compare only when made from the same list in the same order. A file that cannot be
// opened fails the test but does not stop it.
QByteArray fingerprint(const TestInstallation &inst, const QStringList &files)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &name : files) {
        QFile f(inst.file(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        hash.addData(f.readAll());
    }
    return hash.result();
}
}

// Only a version number read from a successful answer offers the update; an error page, an empty
// or foreign page or a number with letters asks nothing, opens nothing and changes nothing on disk.
TEST(VersionOffer, OnlyAVersionNumberFromASuccessfulAnswerOffersTheUpdate)
{
    // The status and page go to the local server; asked tells whether a box must appear. The 500
    // case sends the same page as the first one, so there only the status can make the difference.
    struct Case {
        int status;
        QByteArray page;
        bool asked;
    };
    const Case cases[] = {
        { 200, "<html>new9.10.99programversion</html>", true },
        { 404, "<!DOCTYPE HTML><html><body><p>Error code: 404</p></body></html>", false },
        { 500, "<html>new9.10.99programversion</html>", false },
        { 200, "", false },
        { 200, "<html>no version here</html>", false },
        { 200, "<html>new9.9.x9programversion</html>", false },
    };
    const QString savedVersion = gVersionText;
    gVersionText = QStringLiteral("1.2.05");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page.constData());
        TestInstallation inst;
        ASSERT_TRUE(inst.isValid());
        LocalHttpServer server;
        // The notice address is served locally as well, with an empty page, so neither address set
        // in the ini leads off this machine.
        server.setPage("/Display.txt", { 200, "" });
        server.setPage("/public/programversion.htm", { c.status, c.page });
        {
            // The block ends the life of the file object, which flushes and closes it, so the
            // reload below reads the finished text. In multiline mode ^ and $ match at line ends,
            // so each replacement touches just its own setting.
            QFile ini(inst.file(QStringLiteral("installation.ini")));
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(ini.readAll());
            ini.close();
            text.replace(
                QRegularExpression(QStringLiteral("^NoticeUrl=.*$"), QRegularExpression::MultilineOption),
                QStringLiteral("NoticeUrl=") + server.url(QStringLiteral("/Display.txt")).toString());
            text.replace(QRegularExpression(
                             QStringLiteral("^VersionPageUrl=.*$"), QRegularExpression::MultilineOption),
                QStringLiteral("VersionPageUrl=")
                    + server.url(QStringLiteral("/public/programversion.htm")).toString());
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(text.toUtf8());
        }
        InstallationSettings::reload();
        Registry::setFile(inst.file(QStringLiteral("registry.ini")));
        // Time from this clock moves by advance() and not by itself, so the waiting loop below
        // decides how much of it passes.
        ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
        Clock::setCurrent(&clock);
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        WebFetch::MakeKnown();
        mdlForms::registerForm(QStringLiteral("frmLogOn"), [] { return new frmLogOn; });
        mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] { return new frmTarvessa; });
        // These globals outlive a case. Without the clearing, a version left by the first case
        // could raise the question in a later one.
        gNoticeText.clear();
        gWebVersion.clear();
        gLocalVersionPadded.clear();
        OpenedUrls urls;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
        const QStringList untouched = { QStringLiteral("data/tarvessa.ecp"),
            QStringLiteral("Memory/NewWord.dat"), QStringLiteral("installation.ini") };
        // Taken after the ini has been rewritten and the databases opened, so the test's own
        // preparation does not count as a change.
        const QByteArray before = fingerprint(inst, untouched);

        auto *logon = qobject_cast<frmLogOn *>(mdlForms::form(QStringLiteral("frmLogOn")));
        ASSERT_NE(logon, nullptr);
        logon->show();
        auto *fetch = qobject_cast<WebFetch *>(logon->webFetch());
        ASSERT_NE(fetch, nullptr);
        // Each round moves the program's clock by 500 ms and gives the real sockets 10 ms of event
        // handling. Forty rounds make 20 seconds of program time in about 0.4 real seconds; the
        // loop ends early once the timer is off.
        for (int i = 0; i < 40 && fetch->tmrVersion()->isEnabled(); ++i) {
            clock.advance(500);
            QTest::qWait(10);
        }
        ASSERT_FALSE(fetch->tmrVersion()->isEnabled()) << "the version page was answered";

        // Any message box that comes is noted and answered with its second button ("否").
        BoxSeen seen;
        // A box that waits for its answer inside the click below would hold up the test, so the
        // answer comes from a timer, which fires in whichever event loop is running.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&seen] {
            // The cast gives null when there is no current form or it is another kind of window,
            // and the tick then does nothing. Just the first box is noted, though later ones are
            // answered too.
            if (auto *box = qobject_cast<MsgBoxWindow *>(gCurrentForm.data())) {
                if (!seen.shown)
                    seen.note(*box);
                // Falls back to the first button when the box has only one.
                QTest::mouseClick(box->buttons().value(1, box->buttons().value(0)), Qt::LeftButton);
            }
        });
        answer.start();
        logon->findChild<QComboBox *>(QStringLiteral("cmbUserName"))
            ->lineEdit()
            ->setText(QStringLiteral("Up"));
        // The log-on window unloads itself once the click has been handled.
        QTest::mouseClick(logon->findChild<lvButtons_H *>(QStringLiteral("cmdLogOn")), Qt::LeftButton);
        answer.stop();
        QTest::qWait(0);
        // Objects given to deleteLater are destroyed here, since waiting in a test does not by
        // itself promise that. The check for the unloaded log-on window relies on it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(mdlForms::loaded(QStringLiteral("frmLogOn")), nullptr);
        ASSERT_NE(mdlForms::loaded(QStringLiteral("frmTarvessa")), nullptr);
        EXPECT_EQ(seen.shown, c.asked) << seen.text.toStdString();
        if (c.asked) {
            // The local 1.2.05 appears with its first part padded to 01, while 9.10.99 is shown as
            // it stood between "new" and "programversion" in the page.
            EXPECT_EQ(seen.text,
                QStringLiteral(
                    "您现在使用的版本01.2.05，发现一个更新版本9.10.99，请访问主页之《免费下载》栏目。"));
        }
        // Holds for the first case too, because the offer was declined with the second button.
        EXPECT_TRUE(urls.opened.isEmpty());

        gUserName.clear(); // unloading without a learner asks nothing
        for (const QString &name : mdlForms::loadedNames())
            mdlForms::unload(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdlDataBase::CloseDatabases();
        // Compared after the windows are gone and the databases closed, so anything written during
        // unloading or closing would show up as well.
        EXPECT_EQ(fingerprint(inst, untouched), before);
        // The handler refers to the local urls object and the clock pointer to a local clock, so
        // both are withdrawn before the case ends and destroys them.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        Clock::setCurrent(nullptr);
        Registry::setFile(QString());
    }
    gVersionText = savedVersion;
    // The last case's installation object no longer exists here, so the settings taken from it are
    // replaced by a fresh read.
    InstallationSettings::reload();
}

#include "VersionOfferTest.moc"
