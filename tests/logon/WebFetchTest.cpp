#include "logon/WebFetch.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/HttpFetch.h"
#include "platform/InstallationSettings.h"
#include "support/LocalHttpServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A program folder whose installation.ini points [Web] at the local server, on a manual clock.
class WebFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        pointAt(server.url("/Display.txt").toString(), server.url("/public/programversion.htm").toString());
        Clock::setCurrent(&clock);
        gNoticeText.clear();
        gWebVersion.clear();
        gLocalVersionPadded.clear();
        gVersionText = QStringLiteral("1.2.05");
    }
    void TearDown() override
    {
        Clock::setCurrent(nullptr);
        AppPath::setProgramFolder(QString());
        InstallationSettings::reload();
    }
    void pointAt(const QString &notice, const QString &version)
    {
        QFile ini(m_dir.filePath(QStringLiteral("installation.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(("[Web]\nNoticeUrl=" + notice + "\nVersionPageUrl=" + version + "\n").toUtf8());
        ini.close();
        AppPath::setProgramFolder(m_dir.path());
        InstallationSettings::reload();
    }
    // Ticks the 500 ms timers and lets the requests run until done() or the tries are used up.
    template <typename Done> bool tickUntil(Done done, int ticks = 40)
    {
        for (int i = 0; i < ticks && !done(); ++i) {
            clock.advance(500);
            QTest::qWait(10);
        }
        return done();
    }

    LocalHttpServer server;
    ManualClock clock;
    QTemporaryDir m_dir;
};

QByteArray gbk(const QString &text)
{
    return mdlEncrypt::HexToBytes(mdlEncrypt::TextToHex(text));
}
}

// Both texts arrive, the version number is cut from between its markers and the local version is
// padded; after a response nothing more is asked for.
TEST_F(WebFetchTest, TakesTheAnnouncementAndTheVersion)
{
    server.setPage("/Display.txt", { 200, gbk(QStringLiteral("欢迎使用！新课程已上线。")) });
    server.setPage("/public/programversion.htm", { 200, "<html>new1.10.05programversion</html>" });
    WebFetch fetch;
    EXPECT_FALSE(fetch.tmrDisplay()->isEnabled());
    fetch.Start();
    EXPECT_TRUE(fetch.tmrDisplay()->isEnabled());
    EXPECT_TRUE(fetch.tmrVersion()->isEnabled());
    ASSERT_TRUE(tickUntil([] { return !gNoticeText.isEmpty() && !gWebVersion.isEmpty(); }));
    EXPECT_EQ(gNoticeText, QStringLiteral("欢迎使用！新课程已上线。"));
    EXPECT_EQ(gWebVersion, QStringLiteral("1.10.05"));
    EXPECT_EQ(gLocalVersionPadded, QStringLiteral("01.2.05"));
    EXPECT_FALSE(fetch.tmrDisplay()->isEnabled());
    EXPECT_FALSE(fetch.tmrVersion()->isEnabled());
    tickUntil([] { return false; }, 4);
    EXPECT_EQ(server.requests("/Display.txt"), 1);
    EXPECT_EQ(server.requests("/public/programversion.htm"), 1);
}

// The cut of the version page, marker by marker, and the first 1024 bytes of a long announcement
// with a two-byte character split at byte 1024.
TEST_F(WebFetchTest, CutsTheVersionPageAndTheFirstBytes)
{
    struct Case {
        QByteArray page;
        const char *local;
        const char *web;
        const char *padded;
    };
    const Case cases[] = {
        { "new1.10.05programversion", "1.2.05", "1.10.05", "01.2.05" },
        { "new1.10.05programversion", "1.10.05", "1.10.05", "1.10.05" },
        { "x:2.0.01programversion", "1.2.05", "2.0.01", "1.2.05" },
        // No version made of digits and dots between the markers: no version at all.
        { "programversion then new3", "1.2.05", "", "" },
        { "no markers here", "1.2.05", "", "" },
        { "newprogramversion", "1.2.05", "", "" },
        { "new1.1O.05programversion", "1.2.05", "", "" },
        { "new 2.0.01programversion", "1.2.05", "", "" },
        { "new2..0programversion", "1.2.05", "", "" },
        { "new2.0.programversion", "1.2.05", "", "" },
    };
    for (const Case &c : cases) {
        gVersionText = QString::fromLatin1(c.local);
        gWebVersion = QStringLiteral("left over");
        gLocalVersionPadded.clear();
        WebFetchText::TakeVersionPage(c.page);
        EXPECT_EQ(gWebVersion, QString::fromLatin1(c.web)) << c.page.constData();
        EXPECT_EQ(gLocalVersionPadded, QString::fromLatin1(c.padded)) << c.page.constData();
    }

    const QByteArray head(1023, 'a');
    server.setPage("/Display.txt", { 200, head + gbk(QStringLiteral("中文")) + QByteArray(3000, 'b') });
    server.setPage("/public/programversion.htm", { 200, QByteArray(2000, 'v') + "new9programversion" });
    WebFetch fetch;
    fetch.Start();
    ASSERT_TRUE(
        tickUntil([&] { return !fetch.tmrDisplay()->isEnabled() && !fetch.tmrVersion()->isEnabled(); }));
    EXPECT_EQ(gNoticeText, QString::fromLatin1(head)) << "the split character is left out";
    EXPECT_EQ(gWebVersion, QString()) << "markers past byte 1024 are not seen";
}

// A version page that failed (an error status, an empty or foreign page, a number with letters)
// ends the fetch without a version, and an announcement answered with an error shows nothing.
TEST_F(WebFetchTest, AFailedAnswerIsNoVersionAndNoAnnouncement)
{
    struct Case {
        int noticeStatus;
        QByteArray notice;
        int versionStatus;
        QByteArray version;
    };
    const QByteArray errorPage = "<!DOCTYPE HTML><html><body><h1>Error response</h1>"
                                 "<p>Error code: 404</p><p>new9.9.99programversion</p></body></html>";
    const Case cases[] = {
        { 404, errorPage, 404, errorPage },
        { 500, "Internal Server Error", 500, "new9.9.99programversion" },
        { 503, "", 200, "" },
        { 404, "not found", 200, "<html>version: 9.9.99</html>" },
        { 500, "oops", 200, "new9.9.b9programversion" },
        { 200, "", 301, "new9.9.99programversion" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version.constData());
        gNoticeText.clear();
        gWebVersion.clear();
        gLocalVersionPadded.clear();
        server.setPage("/Display.txt", { c.noticeStatus, c.notice });
        server.setPage("/public/programversion.htm", { c.versionStatus, c.version });
        const int asked = server.requests("/public/programversion.htm");
        WebFetch fetch;
        fetch.Start();
        ASSERT_TRUE(
            tickUntil([&] { return !fetch.tmrDisplay()->isEnabled() && !fetch.tmrVersion()->isEnabled(); }));
        EXPECT_EQ(gNoticeText, QString());
        EXPECT_EQ(gWebVersion, QString());
        EXPECT_EQ(gLocalVersionPadded, QString());
        tickUntil([] { return false; }, 2);
        EXPECT_EQ(server.requests("/public/programversion.htm"), asked + 1) << "asked once, not again";
    }
}

// A server that is down or never answers is asked again on the next tick after the request
// ended, and the strings stay empty until the window stops the fetch.
TEST_F(WebFetchTest, RetriesUntilAResponseAndStopsWhenTold)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    server.setPage("/slow.htm", { 200, "late", true });
    pointAt(QStringLiteral("http://127.0.0.1:%1/Display.txt").arg(closedPort),
        server.url("/slow.htm").toString());
    WebFetch fetch;
    fetch.Start();
    // The request starts at a tick; from then on only real time passes until the server has seen it,
    // so the 10 s of the time-out are counted from the request's own start however busy the machine is.
    tickUntil([&] { return fetch.itrVersion()->isRunning(); });
    for (int i = 0; i < 1000 && server.requests("/slow.htm") < 1; ++i)
        QTest::qWait(10);
    EXPECT_EQ(server.requests("/slow.htm"), 1);
    EXPECT_TRUE(fetch.itrVersion()->isRunning());
    tickUntil([] { return false; }, 19); // 9.5 s: still waiting for the slow server
    EXPECT_EQ(server.requests("/slow.htm"), 1);
    tickUntil([&] { return server.requests("/slow.htm") >= 2; }, 18); // the time-out ends it; asked again
    EXPECT_EQ(server.requests("/slow.htm"), 2);
    EXPECT_TRUE(gNoticeText.isEmpty());
    EXPECT_TRUE(gWebVersion.isEmpty());
    EXPECT_TRUE(fetch.tmrDisplay()->isEnabled());

    fetch.Stop();
    EXPECT_FALSE(fetch.tmrDisplay()->isEnabled());
    EXPECT_FALSE(fetch.tmrVersion()->isEnabled());
    EXPECT_FALSE(fetch.itrVersion()->isRunning());
    EXPECT_FALSE(fetch.itrDisplay()->isRunning());
}

// Addresses that are no web addresses are never asked for.
TEST_F(WebFetchTest, IgnoresAddressesThatAreNoWebAddresses)
{
    pointAt(QStringLiteral("file:///etc/passwd"), QString());
    WebFetch fetch;
    EXPECT_FALSE(fetch.noticeUrl().isValid());
    EXPECT_FALSE(fetch.versionPageUrl().isValid());
    fetch.Start();
    tickUntil([] { return false; }, 3);
    EXPECT_FALSE(fetch.itrDisplay()->isRunning());
    EXPECT_TRUE(gNoticeText.isEmpty());
}
