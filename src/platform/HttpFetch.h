#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class Timer;

// An asynchronous HTTP GET of one address at a time, of whose body only the first bytes are kept.
// A response counts as completed with any HTTP status (an error page is still a text); a request
// that gets no response (refused, unreachable, timed out) ends as failed. The time-out runs on the
// program's clock, so a test moves it on by hand.
class HttpFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr int kDefaultMaxBytes = 1024;

    explicit HttpFetch(QObject *parent = nullptr);
    ~HttpFetch() override;

    // Milliseconds without any progress after which the request is given up.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    void setMaxBytes(int bytes) { m_maxBytes = bytes; }

    bool isRunning() const;
    // Starts a GET; a request already running is cancelled first.
    void start(const QUrl &url);
    // Ends the running request without a signal.
    void cancel();

signals:
    // The response arrived: at most the first maxBytes bytes of its body, and its HTTP status.
    void completed(const QByteArray &body, int httpStatus);
    // The request ended without a response.
    void failed();

private:
    void readSome();
    void finish();
    void giveUp();

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    Timer *m_timeout = nullptr;
    QByteArray m_body;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_maxBytes = kDefaultMaxBytes;
};
