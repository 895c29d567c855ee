#include "core/widgets/image_cache.h"

#include "core/api/app_directory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace velmora {

namespace {
constexpr qint64 maxImageBytes = 20ll * 1024 * 1024;
constexpr int timeoutMs = 15000;
} // namespace

ImageCache &ImageCache::instance()
{
    static ImageCache *cache = [] {
        auto *made = new ImageCache;
        if (!QCoreApplication::instance())
            return made;
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("image-cache"));
        made->moveToThread(thread);
        thread->start();
        // No event loop may still run while the process tears Qt down: the downloads and the
        // network's own thread go first, then this one.
        qAddPostRoutine([] {
            QMetaObject::invokeMethod(cache, [] {
                delete cache->m_network;
                cache->m_network = nullptr;
            }, Qt::BlockingQueuedConnection);
            cache->thread()->quit();
            cache->thread()->wait();
        });
        return made;
    }();
    return *cache;
}

ImageCache::ImageCache() = default;

QString ImageCache::directory() const
{
    const QString root = AppDirectory::cachePath();
    return root.isEmpty() ? QString() : root + QStringLiteral("/images");
}

QString ImageCache::fileFor(const QUrl &url) const
{
    const QString dir = directory();
    if (dir.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    return dir + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".img");
}

quint64 ImageCache::fetch(const QUrl &url, Done done)
{
    const quint64 ticket = m_nextTicket++;
    const QString path = fileFor(url);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        ++m_diskHits;
        QTimer::singleShot(0, this, [done = std::move(done), path] { done(ImageBytes{path, {}, {}}); });
        return ticket;
    }
    const QString key = url.toString(QUrl::FullyEncoded);
    Pending &pending = m_pending[key];
    pending.waiters.append({ticket, std::move(done)});
    if (pending.reply)
        return ticket;
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        m_network->setTransferTimeout(timeoutMs);
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/*");
    ++m_networkFetches;
    QNetworkReply *reply = m_network->get(request);
    pending.reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { finished(key, reply); });
    return ticket;
}

void ImageCache::cancel(quint64 ticket)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        QList<Waiter> &waiters = it->waiters;
        const auto found = std::find_if(waiters.begin(), waiters.end(), [ticket](const Waiter &w) { return w.ticket == ticket; });
        if (found == waiters.end())
            continue;
        waiters.erase(found);
        if (waiters.isEmpty() && it->reply)
            it->reply->abort(); // finished() follows and finds nobody waiting
        return;
    }
}

void ImageCache::finished(const QString &key, QNetworkReply *reply)
{
    reply->deleteLater();
    const QList<Waiter> waiters = m_pending.take(key).waiters;
    ImageBytes result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else if (status < 200 || status >= 300) {
        result.error = QStringLiteral("HTTP %1").arg(status);
    } else {
        result.data = reply->readAll();
        QBuffer buffer(&result.data);
        buffer.open(QIODevice::ReadOnly);
        // Only what reads as an image is kept; anything else would fail every later load too.
        if (result.data.isEmpty() || !QImageReader(&buffer).canRead()) {
            result.data.clear();
            result.error = QStringLiteral("not an image");
        } else {
            store(fileFor(reply->request().url()), result.data);
        }
    }
    for (const Waiter &waiter : waiters)
        waiter.done(result);
}

void ImageCache::store(const QString &path, const QByteArray &data)
{
    QMutexLocker lock(&m_diskLock);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return;
    if (m_knownSize >= 0)
        m_knownSize += data.size();
    trim();
}

qint64 ImageCache::sizeOnDisk() const
{
    const QString dir = directory();
    if (dir.isEmpty())
        return 0;
    qint64 total = 0;
    QDirIterator it(dir, {QStringLiteral("*.img")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

void ImageCache::trim()
{
    if (m_knownSize < 0)
        m_knownSize = sizeOnDisk();
    if (m_knownSize <= m_limitBytes)
        return;
    QFileInfoList files = QDir(directory()).entryInfoList({QStringLiteral("*.img")}, QDir::Files, QDir::Time | QDir::Reversed);
    // Oldest first, down to four fifths of the limit so that trimming is rare.
    for (const QFileInfo &info : std::as_const(files)) {
        if (m_knownSize <= m_limitBytes * 4 / 5)
            break;
        if (QFile::remove(info.absoluteFilePath()))
            m_knownSize -= info.size();
    }
}

qint64 ImageCache::clear()
{
    QMutexLocker lock(&m_diskLock);
    const qint64 freed = sizeOnDisk();
    const QString dir = directory();
    if (!dir.isEmpty())
        QDir(dir).removeRecursively();
    m_knownSize = 0;
    m_networkFetches = 0;
    m_diskHits = 0;
    return freed;
}

} // namespace velmora
