#include "platform/HttpFetch.h"

#include "platform/Clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpFetch::HttpFetch(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_timeout(new Timer(this))
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &Timer::timeout, this, &HttpFetch::giveUp);
}

HttpFetch::~HttpFetch()
{
    cancel();
}

bool HttpFetch::isRunning() const
{
    return m_reply != nullptr;
}

void HttpFetch::start(const QUrl &url)
{
    cancel();
    m_body.clear();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = m_manager->get(request);
    reply->setReadBufferSize(m_maxBytes);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &HttpFetch::readSome);
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { m_timeout->start(m_timeoutMs); });
    connect(reply, &QNetworkReply::finished, this, &HttpFetch::finish);
    m_timeout->start(m_timeoutMs);
}

void HttpFetch::cancel()
{
    m_timeout->stop();
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void HttpFetch::readSome()
{
    if (!m_reply)
        return;
    const qint64 room = m_maxBytes - m_body.size();
    if (room > 0)
        m_body += m_reply->read(room);
    if (m_body.size() >= m_maxBytes) {
        // The rest of the body is of no use: take the response as it stands.
        QNetworkReply *reply = m_reply.data();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        cancel();
        emit completed(m_body, status.toInt());
    }
}

void HttpFetch::finish()
{
    QNetworkReply *reply = m_reply.data();
    if (!reply)
        return;
    readSome();
    if (!m_reply)
        return; // completed on the last bytes
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool answered = status.isValid() && reply->error() != QNetworkReply::OperationCanceledError
        && reply->error() != QNetworkReply::TimeoutError;
    m_timeout->stop();
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    if (answered)
        emit completed(m_body, status.toInt());
    else
        emit failed();
}

void HttpFetch::giveUp()
{
    if (!m_reply)
        return;
    cancel();
    emit failed();
}
