#include "core/playback/hls_loopback_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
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
} // namespace

HlsLoopbackServer::HlsLoopbackServer(QObject *parent) : QObject(parent) {}

HlsLoopbackServer::~HlsLoopbackServer()
{
    close();
}

bool HlsLoopbackServer::isListening() const
{
    return m_server && m_server->isListening();
}

void HlsLoopbackServer::close()
{
    // Connections still open are dropped with the listener.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly))
        socket->abort();
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server.clear();
    }
    m_url.clear();
}

QUrl HlsLoopbackServer::serve(const QByteArray &playlist)
{
    close();
    m_playlist = playlist;
    auto *server = new QTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        delete server;
        return {};
    }
    m_server = server;
    connect(server, &QTcpServer::newConnection, this, [this, server] {
        while (QTcpSocket *socket = server->nextPendingConnection())
            handle(socket);
    });
    m_url = QUrl(QStringLiteral("http://127.0.0.1:%1/master.m3u8").arg(server->serverPort()));
    return m_url;
}

void HlsLoopbackServer::handle(QTcpSocket *socket)
{
    socket->setParent(this);
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    idle->start(idleTimeoutMs);
    // Each connection answers one request, with the playlist as it was when it arrived.
    const QByteArray playlist = m_playlist;
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, playlist] {
        if (socket->property("answered").toBool())
            return;
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buffer.size() > maxRequestBytes) {
                socket->write(response(431, "Request Header Fields Too Large", "text/plain", {}));
                socket->setProperty("answered", true);
                socket->disconnectFromHost();
            } else {
                socket->setProperty("buffer", buffer);
            }
            return;
        }
        socket->setProperty("answered", true);
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QByteArray method = requestLine.value(0);
        QByteArray target = requestLine.value(1);
        if (const qsizetype q = target.indexOf('?'); q >= 0)
            target.truncate(q);
        ++m_requests;
        if (method == "GET" && target == "/master.m3u8") {
            socket->write(response(200, "OK", "application/vnd.apple.mpegurl", playlist));
        } else {
            socket->write(response(404, "Not Found", "text/plain", "Not Found"));
        }
        socket->disconnectFromHost();
    });
}

} // namespace velmora
