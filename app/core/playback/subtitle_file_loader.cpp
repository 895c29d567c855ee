#include "core/playback/subtitle_file_loader.h"

#include "core/playback/subtitle_parser.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace velmora {

namespace {
constexpr int timeoutMs = 15000;
constexpr qint64 maxSubtitleBytes = 16 * 1024 * 1024;

// A file that yields no cue (an error page, a zip, an unknown format) is no track.
std::optional<QString> trackText(const QByteArray &bytes)
{
    QString text = decodeSubtitleBytes(bytes);
    if (parseSubtitleFile(text).isEmpty())
        return std::nullopt;
    return text;
}
} // namespace

SubtitleFileLoader::SubtitleFileLoader(SubtitleFileCacheService &cache)
    : m_cache(cache), m_network(new QNetworkAccessManager)
{
}

SubtitleFileLoader::~SubtitleFileLoader()
{
    // Replies still running finish on their own and are deleted with the manager later.
    m_network->deleteLater();
}

QCoro::Task<std::optional<QString>> SubtitleFileLoader::load(SubtitleSource track, Headers headers)
{
    if (auto cached = m_cache.get(track.url))
        co_return cached;
    if (track.localFilePath && !track.localFilePath->trimmed().isEmpty()) {
        QFile file(*track.localFilePath);
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxSubtitleBytes)
            co_return std::nullopt;
        const std::optional<QString> text = trackText(file.readAll());
        if (text)
            m_cache.put(track.url, *text);
        co_return text;
    }
    co_return co_await fetch(track.url, std::move(headers));
}

QCoro::Task<std::optional<QString>> SubtitleFileLoader::fetch(QString address, Headers headers)
{
    const QUrl url(address.trimmed());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        co_return std::nullopt;
    if (auto cached = m_cache.get(address))
        co_return cached;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QPointer<QNetworkAccessManager> network = m_network;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(network->get(request),
                                                                   [](QNetworkReply *r) { r->deleteLater(); });
    SubtitleFileCacheService *cache = &m_cache;
    co_await qCoro(reply.get()).waitForFinished();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        co_return std::nullopt;
    const std::optional<QString> text = trackText(reply->readAll());
    if (text)
        cache->put(address, *text);
    co_return text;
}

} // namespace velmora
