#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QSocketNotifier;

// One running copy of the program per program folder. The first copy holds a lock on a file and
// listens on a local socket, both named for the folder; a later copy finds the lock taken and sends
// the running copy one line, to which the running copy answers with one line. The lock is the
// kernel's (flock): it is dropped the moment its copy ends, however it ends, and taking it writes
// nothing to the disk.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QByteArray(const QByteArray &request)>;

    explicit SingleInstance(const QString &programFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs for the folder: this copy becomes the one the others reach.
    // A lock left behind by a copy that died does not count.
    bool claim();
    // The first half of claim(): takes the folder's lock only, which needs no application object,
    // so a later copy knows it is one before it opens anything. claim() then listens.
    bool lock();
    bool isClaimed() const;
    // Answers each request of a later copy (the request and the answer without line end).
    void setHandler(Handler handler);

    // Sends one request to the copy running for the folder and waits for its answer; nothing when
    // no copy answers within the time.
    static std::optional<QByteArray> send(
        const QString &programFolder, const QByteArray &request, int timeoutMs = 3000);
    // The path stem of the lock file and the socket of a program folder.
    static QString pathStem(const QString &programFolder);

private:
    void answer();

    QString m_folder;
    int m_lockFd = -1;
    // The socket the later copies reach, and what wakes the window thread when one of them does.
    int m_serverFd = -1;
    QSocketNotifier *m_listener = nullptr;
    Handler m_handler;
};
