#include "core/playback/hls_loopback_server.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace velmora {

namespace {
constexpr qsizetype maxRequestBytes = 16 * 1024;
constexpr int idleTimeoutMs = 10000;

QByteArray response(int status, const QByteArray &reason, const QByteArray &contentType, const QByteArray &body)
{
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    r += "Content-Type: " + contentType + "\r\n";
    r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    r += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    return r + body;
}
// Whether the request's Host header names exactly `host` (one header, letter case aside).
bool hostIs(const QByteArray &head, const QByteArray &host)
{
    int found = 0;
    bool matches = false;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "host")
            continue;
        ++found;
        matches = line.mid(colon + 1).trimmed().toLower() == host;
    }
    return found == 1 && matches;
}
// The thread every listener answers on: started on first use, and ended with the application
// (no event loop may still run while the process tears Qt down).
QThread &servingThread()
{
    static QThread *thread = [] {
        auto *started = new QThread;
        started->setObjectName(QStringLiteral("hls-loopback"));
        started->start();
        qAddPostRoutine([] {
            thread->quit();
            thread->wait();
        });
        return started;
    }();
    return *thread;
}

// On the serving thread: each connection answers one request, with the playlist it was
// served with.
void answer(QTcpSocket *socket, const QByteArray &playlist, const QByteArray &host,
            const std::shared_ptr<std::atomic<int>> &requests)
{
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    QObject::connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    idle->start(idleTimeoutMs);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, playlist, host, requests] {
        if (socket->property("answered").toBool()) {
            // The rest is read and dropped: unread bytes at the close would reset the
            // connection before the client has read the answer.
            socket->readAll();
            return;
        }
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        // The limit holds for the head however it arrived: in pieces or in one read.
        const qsizetype head = end < 0 ? buffer.size() : end + 4;
        if (head > maxRequestBytes) {
            socket->write(response(431, "Request Header Fields Too Large", "text/plain", {}));
            socket->setProperty("answered", true);
            socket->disconnectFromHost();
            return;
        }
        if (end < 0) {
            socket->setProperty("buffer", buffer);
            return;
        }
        socket->setProperty("answered", true);
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QByteArray method = requestLine.value(0);
        QByteArray target = requestLine.value(1);
        if (const qsizetype q = target.indexOf('?'); q >= 0)
            target.truncate(q);
        ++*requests;
        if (!hostIs(buffer.left(end), host)) {
            // A page that reached us through a name rebound to 127.0.0.1 sends its own name.
            socket->write(response(403, "Forbidden", "text/plain", "Forbidden"));
        } else if (method == "GET" && target == "/master.m3u8") {
            socket->write(response(200, "OK", "application/vnd.apple.mpegurl", playlist));
        } else {
            socket->write(response(404, "Not Found", "text/plain", "Not Found"));
        }
        socket->disconnectFromHost();
    });
}

} // namespace

HlsLoopbackServer::HlsLoopbackServer(QObject *parent) : QObject(parent) {}

HlsLoopbackServer::~HlsLoopbackServer()
{
    close();
}

void HlsLoopbackServer::close()
{
    // Gone once this returns, with the connections still open (the sockets are its children).
    if (QTcpServer *server = m_server.data())
        QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    m_server.clear();
    m_url.clear();
}

QUrl HlsLoopbackServer::serve(const QByteArray &playlist)
{
    close();
    auto *server = new QTcpServer;
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        delete server;
        return {};
    }
    const QByteArray host = "127.0.0.1:" + QByteArray::number(server->serverPort());
    QObject::connect(server, &QTcpServer::newConnection, server, [server, playlist, host, requests = m_requests] {
        while (QTcpSocket *socket = server->nextPendingConnection())
            answer(socket, playlist, host, requests);
    });
    // Nothing is accepted before the move: connections wait for the serving thread's loop.
    server->moveToThread(&servingThread());
    m_server = server;
    m_url = QUrl(QStringLiteral("http://%1/master.m3u8").arg(QString::fromLatin1(host)));
    return m_url;
}

} // namespace velmora
