#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QString socketPath(const QString &folder)
{
    return SingleInstance::pathStem(folder) + QStringLiteral(".socket");
}
}

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_folder(programFolder)
{
}

SingleInstance::~SingleInstance()
{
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
    if (m_server)
        return true;
    // The lock is ours, so a socket file left there belongs to a copy that died.
    const QString path = socketPath(m_folder);
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    m_server->listen(path); // a copy that cannot listen still runs; later copies then just end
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
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 4096)
                    socket->abort();
                return;
            }
            const QByteArray request = socket->readLine().trimmed();
            const QByteArray reply = m_handler ? m_handler(request) : QByteArray();
            socket->write(reply + '\n');
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

std::optional<QByteArray> SingleInstance::send(
    const QString &programFolder, const QByteArray &request, int timeoutMs)
{
    const QString path = socketPath(programFolder);
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running copy may be a moment from listening when the lock is already taken.
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(50);
    }
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
        return std::nullopt;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired()
            || !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return std::nullopt;
    }
    return socket.readLine().trimmed();
}
