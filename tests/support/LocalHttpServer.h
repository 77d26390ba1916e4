/*
 * Serves HTTP replies from a map of pages on a loopback port, driven by socket signals, so a test
 * has to let events run while it waits for an answer. Bytes gather in a buffer for each socket
 * until the request headers are complete; then the request is counted, looked up and answered
 * once.
 */
#pragma once
#include <QByteArray>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP server on 127.0.0.1 that answers fixed pages, for tests of the program's fetches.
// A page marked silent is accepted but never answered (a server slower than any time-out).
class LocalHttpServer : public QObject {
public:
    struct Page {
        int status = 200;
        QByteArray body;
        bool silent = false;
    };

    LocalHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
        // Port 0 lets the system pick a free port, which is why url() asks serverPort() for the
        // number.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    void setPage(const QString &path, const Page &page) { m_pages.insert(path, page); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    int requests(const QString &path) const { return m_requests.value(path); }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // A request can arrive in several pieces, so nothing is counted or answered before the
        // empty line that ends the headers.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // "GET /a?x=1 HTTP/1.1" gives the path "/a?x=1": a query is part of the key for setPage()
        // and requests().
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QString path = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
        m_buffers.remove(socket);
        ++m_requests[path];
        const Page page = m_pages.value(path, Page { 404, "not found" });
        if (page.silent)
            return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(page.status)
            + " X\r\nContent-Type: text/plain\r\n" + "Content-Length: " + QByteArray::number(page.body.size())
            + "\r\nConnection: close\r\n\r\n" + page.body;
        socket->write(reply);
        // Closes only after the pending reply bytes have been written.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QString, Page> m_pages;
    QMap<QString, int> m_requests;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};
