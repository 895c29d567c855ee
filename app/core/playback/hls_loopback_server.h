#pragma once

// Serves one rewritten master playlist to the video engine at /master.m3u8 on 127.0.0.1.
// Runs on the UI event loop. Only GET of that path is answered; the playlist carries
// tokenised addresses, so it sends no CORS header for other local pages to read it, and it
// answers only a Host of its own address and port (403 otherwise), which a web page reaching
// it through a rebound name cannot send.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace velmora {

class HlsLoopbackServer : public QObject {
    Q_OBJECT
public:
    explicit HlsLoopbackServer(QObject *parent = nullptr);
    ~HlsLoopbackServer() override;

    // Closes any previous listener, listens on a free port and returns the playlist's
    // address, or an empty address when no port could be opened.
    QUrl serve(const QByteArray &playlist);
    // Stops listening and drops the connections still open.
    void close();

    bool isListening() const;
    QUrl url() const { return m_url; }
    int requestCount() const { return m_requests; }

private:
    void handle(QTcpSocket *socket);

    QPointer<QTcpServer> m_server;
    QByteArray m_playlist;
    QByteArray m_host; // "127.0.0.1:PORT"
    QUrl m_url;
    int m_requests = 0;
};

} // namespace velmora
