#pragma once

// Serves one rewritten master playlist to the video engine at /master.m3u8 on 127.0.0.1.
// Answers on a thread of its own: the engine asks for the playlist the moment its stream
// starts loading, often while the UI thread is still building the page that shows it. Made,
// served and closed from one thread (the UI thread). Only GET of that path is answered; the
// playlist carries tokenised addresses, so it sends no CORS header for other local pages to
// read it, and it answers only a Host of its own address and port (403 otherwise), which a
// web page reaching it through a rebound name cannot send.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <memory>

class QTcpServer;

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

    bool isListening() const { return !m_url.isEmpty(); }
    QUrl url() const { return m_url; }
    int requestCount() const { return m_requests->load(); }

private:
    QPointer<QTcpServer> m_server; // lives on the serving thread
    QUrl m_url;
    std::shared_ptr<std::atomic<int>> m_requests = std::make_shared<std::atomic<int>>(0);
};

} // namespace velmora
