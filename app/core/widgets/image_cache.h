#pragma once

// The images' own disk cache under the application's cache folder ("images"), and the
// fetches that fill it. Lives on a thread of its own, so that its network and disk work never
// waits for the UI thread: a fetch answers from disk when the file is there and otherwise
// downloads it once, however many images wait for the same address.

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace velmora {

struct ImageBytes {
    QString filePath;  // a cached file to decode, or
    QByteArray data;   // the downloaded bytes (when they could not be kept on disk)
    QString error;     // set when there is nothing to show
};

class ImageCache : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const ImageBytes &)>;

    // The process's cache, on its own thread (ended with the application).
    static ImageCache &instance();

    // On the cache's thread: answers later on it, never within the call. Returns a ticket for
    // cancel().
    quint64 fetch(const QUrl &url, Done done);
    // On the cache's thread: the waiter of that ticket no longer wants the answer; the download
    // stops when nobody does.
    void cancel(quint64 ticket);

    // The rest may be called on any thread.

    // The folder the files live in; "" while the application's cache folder is not known.
    QString directory() const;
    // Bytes on disk.
    qint64 sizeOnDisk() const;
    // Removes every cached image; returns the bytes freed.
    qint64 clear();

    // The cache trims its oldest files above this size.
    void setLimitBytes(qint64 bytes) { m_limitBytes = bytes; }
    // How often the network was asked, and how often the disk answered (since start or clear).
    int networkFetches() const { return m_networkFetches; }
    int diskHits() const { return m_diskHits; }

private:
    ImageCache();
    struct Waiter {
        quint64 ticket;
        Done done;
    };
    struct Pending {
        QPointer<QNetworkReply> reply;
        QList<Waiter> waiters;
    };

    QString fileFor(const QUrl &url) const;
    void finished(const QString &key, QNetworkReply *reply);
    void store(const QString &path, const QByteArray &data);
    void trim();

    // Only on the cache's thread.
    QNetworkAccessManager *m_network = nullptr;
    QHash<QString, Pending> m_pending;
    quint64 m_nextTicket = 1;
    // Writes, trims and clears of the folder, and the size they keep, one at a time.
    QMutex m_diskLock;
    qint64 m_knownSize = -1; // bytes on disk, counted on first need
    std::atomic<qint64> m_limitBytes = 256ll * 1024 * 1024;
    std::atomic<int> m_networkFetches = 0;
    std::atomic<int> m_diskHits = 0;
};

} // namespace velmora
