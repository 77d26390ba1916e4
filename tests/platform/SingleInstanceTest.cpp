// The socket of the running copy, reached by later copies that write to it directly.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray socketPath(const QString &folder)
{
    return QFile::encodeName(SingleInstance::pathStem(folder) + QStringLiteral(".socket"));
}

// A later copy's end of a connection to the running copy.
int connectTo(const QString &folder)
{
    const QByteArray path = socketPath(folder);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    return fd;
}

// What the running copy wrote before it closed the connection, running its event loop meanwhile;
// nothing when it is still open at the deadline.
std::optional<QByteArray> readUntilClosed(int fd, const QDeadlineTimer &deadline)
{
    QByteArray received;
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        char chunk[8192];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0)
            received.append(chunk, n);
        else if (n == 0 || errno == ECONNRESET)
            return received;
    }
    return std::nullopt;
}

TEST(SingleInstance, DroppedConnectionsLeaveTheNextRequestAnswered)
{
    QTemporaryDir folder;
    SingleInstance running(folder.path());
    ASSERT_TRUE(running.claim());
    running.setHandler([](const QByteArray &request) { return "[" + request + "]"; });
    const QDeadlineTimer deadline(10000);

    // One copy writes more than any request without a line end, another goes away without a word.
    const int tooLong = connectTo(folder.path());
    const QByteArray endless(5000, 'a');
    ASSERT_EQ(::send(tooLong, endless.constData(), size_t(endless.size()), MSG_NOSIGNAL), endless.size());
    ::close(connectTo(folder.path()));
    EXPECT_EQ(readUntilClosed(tooLong, deadline), QByteArray());
    ::close(tooLong);

    const int asking = connectTo(folder.path());
    const QByteArray request = " \t ping \r\n";
    ASSERT_EQ(::send(asking, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
    EXPECT_EQ(readUntilClosed(asking, deadline), QByteArray("[ping]\n"));
    ::close(asking);
}

// The socket replaces whatever a copy that died left at its path, only its user may connect to it,
// and it goes when its copy ends.
TEST(SingleInstance, SocketIsTheUsersOwnAndEndsWithItsCopy)
{
    QTemporaryDir folder;
    const QByteArray path = socketPath(folder.path());
    {
        QFile stale(QFile::decodeName(path));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    {
        SingleInstance running(folder.path());
        ASSERT_TRUE(running.claim());
        struct stat info { };
        ASSERT_EQ(::stat(path.constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(QFile::exists(QFile::decodeName(path)));
    EXPECT_FALSE(SingleInstance::send(folder.path(), "ping", 0).has_value());
}

}
