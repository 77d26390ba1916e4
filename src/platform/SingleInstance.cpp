#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Longer than this without a line end is no request of ours.
constexpr qsizetype MaxRequest = 4096;

QString socketPath(const QString &folder)
{
    return SingleInstance::pathStem(folder) + QStringLiteral(".socket");
}

// The socket address of a path; nothing when the path does not fit into one.
std::optional<sockaddr_un> socketAddress(const QByteArray &path)
{
    sockaddr_un address {};
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// A file descriptor closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    Fd(Fd &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Fd &operator=(Fd &&other) noexcept
    {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Writes what it can without blocking; false when the peer went away. A peer that went away raises
// no SIGPIPE.
bool writeSome(int fd, QByteArray &pending)
{
    while (!pending.isEmpty()) {
        const ssize_t n = ::send(fd, pending.constData(), size_t(pending.size()), MSG_NOSIGNAL);
        if (n >= 0)
            pending.remove(0, n);
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        else if (errno != EINTR)
            return false;
    }
    return true;
}

// Waits until the descriptor is ready for the events or has failed; false when the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd ready { fd, events, 0 };
        const qint64 remaining = deadline.remainingTime(); // -1 waits for ever, as poll() does
        const int n = ::poll(&ready, 1, int(std::min<qint64>(remaining, std::numeric_limits<int>::max())));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// One later copy's connection: reads its line, answers it with one line, and closes.
class Connection : public QObject {
public:
    Connection(int fd, const SingleInstance::Handler &handler, QObject *parent)
        : QObject(parent)
        , m_fd(fd)
        , m_handler(handler)
        , m_readable(fd, QSocketNotifier::Read)
        , m_writable(fd, QSocketNotifier::Write)
    {
        m_writable.setEnabled(false);
        connect(&m_readable, &QSocketNotifier::activated, this, &Connection::read);
        connect(&m_writable, &QSocketNotifier::activated, this, &Connection::write);
    }

private:
    void read()
    {
        for (;;) {
            char chunk[MaxRequest];
            const ssize_t n = ::read(m_fd.get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0) // gone before its line was complete
                return close();
            m_request.append(chunk, n);
            if (const qsizetype end = m_request.indexOf('\n'); end >= 0)
                return answer(m_request.left(end).trimmed());
            if (m_request.size() > MaxRequest)
                return close();
        }
    }
    void answer(const QByteArray &request)
    {
        m_readable.setEnabled(false);
        m_reply = (m_handler ? m_handler(request) : QByteArray()) + '\n';
        write();
    }
    void write()
    {
        if (!writeSome(m_fd.get(), m_reply) || m_reply.isEmpty())
            return close();
        m_writable.setEnabled(true);
    }
    void close()
    {
        m_readable.setEnabled(false);
        m_writable.setEnabled(false);
        m_fd.reset();
        deleteLater();
    }

    // Declared before the notifiers, so that they are gone before it is closed.
    Fd m_fd;
    const SingleInstance::Handler &m_handler;
    QSocketNotifier m_readable;
    QSocketNotifier m_writable;
    QByteArray m_request;
    QByteArray m_reply;
};

// A listening socket at the path that only this user can reach; nothing when it cannot be made.
Fd listenAt(const QByteArray &path)
{
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address)
        return Fd();
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd)
        return Fd();
    if (::bind(fd.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0)
        return Fd();
    // Nobody can connect before listen(), so the socket is the user's own before anyone can.
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd.get(), SOMAXCONN) != 0) {
        ::unlink(path.constData());
        return Fd();
    }
    return fd;
}
}

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_folder(programFolder)
{
}

SingleInstance::~SingleInstance()
{
    if (m_serverFd >= 0) {
        m_listener->setEnabled(false);
        // Still under the lock, so the socket file is this copy's own and no later copy's.
        ::unlink(QFile::encodeName(socketPath(m_folder)).constData());
        ::close(m_serverFd);
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString SingleInstance::pathStem(const QString &programFolder)
{
    QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QByteArray hash
        = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(20);
    // The user's runtime folder, or the shared temporary folder with the user's number in the name.
    QString base;
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + QStringLiteral("/tarvessa-%1-").arg(getuid()) + QString::fromLatin1(hash);
}

bool SingleInstance::lock()
{
    if (isClaimed())
        return true;
    const QString stem = pathStem(m_folder);
    QDir().mkpath(QFileInfo(stem).absolutePath());
    // The lock file is never removed: a copy that removed it could leave the next copy holding the
    // lock of a name nobody else finds.
    const QByteArray lockPath = QFile::encodeName(stem + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

bool SingleInstance::claim()
{
    if (!lock())
        return false;
    if (m_serverFd >= 0)
        return true;
    // The lock is ours, so a socket file left there belongs to a copy that died.
    const QByteArray path = QFile::encodeName(socketPath(m_folder));
    ::unlink(path.constData());
    Fd server = listenAt(path);
    if (!server)
        return true; // a copy that cannot listen still runs; later copies then just end
    m_serverFd = server.release();
    m_listener = new QSocketNotifier(m_serverFd, QSocketNotifier::Read, this);
    connect(m_listener, &QSocketNotifier::activated, this, &SingleInstance::answer);
    return true;
}

bool SingleInstance::isClaimed() const
{
    return m_lockFd >= 0;
}

void SingleInstance::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void SingleInstance::answer()
{
    for (;;) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0)
            new Connection(fd, m_handler, this);
        else if (errno != EINTR && errno != ECONNABORTED)
            return; // none left, or none to be had now: the next one wakes the notifier again
    }
}

std::optional<QByteArray> SingleInstance::send(
    const QString &programFolder, const QByteArray &request, int timeoutMs)
{
    const std::optional<sockaddr_un> address = socketAddress(QFile::encodeName(socketPath(programFolder)));
    if (!address)
        return std::nullopt;
    const QDeadlineTimer deadline(timeoutMs);
    Fd socket;
    // The running copy may be a moment from listening when the lock is already taken.
    for (;;) {
        socket = Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!socket)
            return std::nullopt;
        // A local connection is made at once or refused at once (EAGAIN: the backlog is full).
        if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof *address) == 0)
            break;
        if (deadline.hasExpired())
            return std::nullopt;
        const qint64 remaining = deadline.remainingTime(); // -1 for ever
        QThread::msleep(ulong(remaining < 0 ? 50 : std::min<qint64>(remaining, 50)));
    }
    QByteArray pending = request + '\n';
    while (!pending.isEmpty()) {
        if (!writeSome(socket.get(), pending))
            return std::nullopt;
        if (!pending.isEmpty() && !waitFor(socket.get(), POLLOUT, deadline))
            return std::nullopt;
    }
    QByteArray answer;
    for (;;) {
        if (const qsizetype end = answer.indexOf('\n'); end >= 0)
            return answer.left(end).trimmed();
        if (!waitFor(socket.get(), POLLIN, deadline))
            return std::nullopt;
        char chunk[MaxRequest];
        const ssize_t n = ::read(socket.get(), chunk, sizeof chunk);
        if (n > 0)
            answer.append(chunk, n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return std::nullopt; // closed without a whole line
    }
}
