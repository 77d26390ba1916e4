/*
 * Drives an HttpFetch against a LocalHttpServer or a closed port and checks which of its two
 * signals ends the request. The fetch helper runs the event loop and gathers the signals into an
 * Outcome. The time-out case connects its own lambdas instead, because it has to move a
 * ManualClock between the start and the failure. That clock is set for the whole program, so it is
 * taken out again at the end.
 */
#include "platform/HttpFetch.h"
#include "platform/Clock.h"
#include "support/LocalHttpServer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct Outcome {
    bool completed = false;
    bool failed = false;
    QByteArray body;
    int status = 0;
};

// Connects before starting so that no signal is missed. When neither signal comes within waitMs,
// both flags stay false and the caller's expectations fail.
Outcome fetch(HttpFetch &http, const QUrl &url, int waitMs = 5000)
{
    Outcome out;
    QObject::connect(&http, &HttpFetch::completed, &http, [&](const QByteArray &body, int status) {
        out.completed = true;
        out.body = body;
        out.status = status;
    });
    QObject::connect(&http, &HttpFetch::failed, &http, [&] { out.failed = true; });
    http.start(url);
    (void)QTest::qWaitFor([&] { return out.completed || out.failed; }, waitMs);
    // The lambdas hold references to the local out, so they must be cut off before it goes out of
    // scope.
    http.disconnect();
    return out;
}
}

// Any HTTP status is a completed response; only the first bytes of a body are kept.
TEST(HttpFetch, CompletesWithAnyStatusAndKeepsTheFirstBytes)
{
    LocalHttpServer server;
    server.setPage("/ok", { 200, "hello" });
    server.setPage("/error", { 500, "server error page" });
    // 5004 bytes in all, of which the table below expects the first 1024, so the tail must not
    // appear.
    server.setPage("/big", { 200, QByteArray(5000, 'x') + "tail" });
    struct Case {
        const char *path;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        { "/ok", 200, "hello" },
        { "/missing", 404, "not found" },
        { "/error", 500, "server error page" },
        { "/big", 200, QByteArray(1024, 'x') },
    };
    for (const Case &c : cases) {
        HttpFetch http;
        const Outcome out = fetch(http, server.url(c.path));
        EXPECT_TRUE(out.completed) << c.path;
        EXPECT_EQ(out.status, c.status) << c.path;
        EXPECT_EQ(out.body, c.body) << c.path;
        EXPECT_FALSE(http.isRunning());
    }
}

// A server that is down fails at once; one that never answers fails at the time-out of the clock.
TEST(HttpFetch, FailsWhenNoResponseComes)
{
    // Port 0 lets the system pick a free port; the probe's destructor closes it at the end of the
    // block, leaving a number on which nothing listens.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    HttpFetch down;
    const Outcome refused = fetch(down, QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)));
    EXPECT_TRUE(refused.failed);
    EXPECT_FALSE(refused.completed);

    ManualClock clock;
    Clock::setCurrent(&clock);
    LocalHttpServer server;
    server.setPage("/slow", { 200, "late", true });
    HttpFetch slow;
    EXPECT_EQ(slow.timeoutMs(), 10000);
    Outcome out;
    QObject::connect(&slow, &HttpFetch::completed, &slow, [&] { out.completed = true; });
    QObject::connect(&slow, &HttpFetch::failed, &slow, [&] { out.failed = true; });
    slow.start(server.url("/slow"));
    // Only once the server has the request is the fetch surely waiting for a response, which is
    // the state the time-out has to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("/slow") == 1; }, 5000));
    clock.advance(9000);
    QTest::qWait(20);
    EXPECT_TRUE(slow.isRunning());
    EXPECT_FALSE(out.failed);
    // 9000 + 1000 reaches the 10000 ms limit. No event loop runs before the next check, so failed
    // must be emitted from within advance.
    clock.advance(1000);
    EXPECT_TRUE(out.failed);
    EXPECT_FALSE(out.completed);
    EXPECT_FALSE(slow.isRunning());
    Clock::setCurrent(nullptr);
}
