#include "features/downloads/data/services/subtitle_download_service.h"

#include "core/platform/download_manager/download_paths.h"
#include "features/player/data/streaming_repository.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

namespace velmora {

namespace {

const QByteArray kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                              "Chrome/148.0.0.0 Safari/537.36";

struct Fetched {
    bool ok = false;
    QByteArray body;
};

QCoro::Task<Fetched> fetchTrack(QNetworkAccessManager &network, QString address)
{
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("User-Agent", kUserAgent);
    QNetworkReply *reply = network.get(request);
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge](qint64 received, qint64 total) {
        if (received > SubtitleDownloadService::maxTrackBytes || total > SubtitleDownloadService::maxTrackBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    co_await qCoro(reply).waitForFinished();
    Fetched fetched;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!tooLarge && reply->error() == QNetworkReply::NoError && status == 200) {
        fetched.body = reply->readAll();
        fetched.ok = !fetched.body.isEmpty() && fetched.body.size() <= SubtitleDownloadService::maxTrackBytes;
    }
    reply->deleteLater();
    co_return fetched;
}

bool isZip(const QByteArray &body)
{
    return body.size() >= 4 && body.startsWith(QByteArray("PK\x03\x04", 4));
}

} // namespace

SubtitleDownloadService::SubtitleDownloadService(std::shared_ptr<StreamingRepository> streaming)
    : m_streaming(std::move(streaming))
{
}

QString SubtitleDownloadService::sanitize(const QString &text)
{
    static const QRegularExpression runs(QStringLiteral("[^a-z0-9]+"));
    QString slug = text.toLower();
    slug.replace(runs, QStringLiteral("_"));
    while (slug.startsWith(QLatin1Char('_')))
        slug.remove(0, 1);
    while (slug.endsWith(QLatin1Char('_')))
        slug.chop(1);
    return slug;
}

std::optional<QString> SubtitleDownloadService::_supportedExtension(const QString &format, const QString &address)
{
    const QUrl url(address);
    const QString path = (url.isValid() ? url.path() : address).toLower();
    if (path.endsWith(QLatin1String(".zip")))
        return std::nullopt;
    const QString kind = format.trimmed().toLower();
    if (kind == QLatin1String("srt") || kind == QLatin1String("vtt"))
        return kind;
    if (path.endsWith(QLatin1String(".srt")))
        return QStringLiteral("srt");
    if (path.endsWith(QLatin1String(".vtt")))
        return QStringLiteral("vtt");
    return std::nullopt;
}

QString SubtitleDownloadService::directoryFor(const QString &mediaType, int mediaId, std::optional<int> season,
                                               std::optional<int> episode, const QString &quality)
{
    // The media type names the folder, so only the two known ones are let through.
    if (mediaType != QLatin1String("movie") && mediaType != QLatin1String("tv"))
        return {};
    QStringList parts{mediaType, QString::number(mediaId)};
    if (season && *season > 0)
        parts.append(QStringLiteral("S%1").arg(*season));
    if (episode && *episode > 0)
        parts.append(QStringLiteral("E%1").arg(*episode));
    const QString slug = sanitize(quality);
    if (!slug.isEmpty())
        parts.append(slug);
    return DownloadPaths::subtitlesFolder() + QLatin1Char('/') + parts.join(QLatin1Char('_'));
}

QString SubtitleDownloadService::fileNameFor(int index, const SubtitleSource &source, const QString &extension)
{
    QString label = sanitize(source.language.isEmpty() ? source.languageName : source.language);
    if (label.isEmpty())
        label = QStringLiteral("track");
    return QStringLiteral("%1_%2.%3").arg(index).arg(label, extension);
}

QList<SubtitleDownloadService::_SubtitleCandidate> SubtitleDownloadService::chooseCandidates(const SubtitleSourceList &tracks)
{
    QList<_SubtitleCandidate> candidates;
    QSet<QString> seen;
    for (const SubtitleSource &track : tracks) {
        if (candidates.size() >= maxTracks)
            break;
        const QString url = track.url.trimmed();
        if (url.isEmpty())
            continue;
        if (seen.contains(url))
            continue;
        seen.insert(url);
        const auto extension = _supportedExtension(track.format, url);
        if (!extension)
            continue;
        candidates.append({track, url, *extension});
    }
    return candidates;
}

QCoro::Task<QList<DownloadedSubtitle>> SubtitleDownloadService::saveCandidates(QList<_SubtitleCandidate> candidates,
                                                                                QString folder,
                                                                                ProgressCallback onProgress)
{
    QList<DownloadedSubtitle> saved;
    const int total = int(candidates.size());
    if (!QDir().mkpath(folder) || !DownloadPaths::willBeInside(folder + QStringLiteral("/x"), DownloadPaths::subtitlesFolder()))
        co_return saved;
    QNetworkAccessManager network;   // a client of its own: no cache, no signing
    for (int i = 0; i < total; ++i) {
        const _SubtitleCandidate &candidate = candidates[i];
        const QString path = folder + QLatin1Char('/') + fileNameFor(i, candidate.source, candidate.extension);
        try {
            bool have = false;
            const QFileInfo existing(path);
            if (existing.exists() && existing.size() > 0) {
                have = true;
            } else {
                auto fetching = fetchTrack(network, candidate.url);
                const Fetched fetched = co_await std::move(fetching);
                if (fetched.ok && !isZip(fetched.body)) {
                    QSaveFile file(path);
                    if (file.open(QIODevice::WriteOnly) && file.write(fetched.body) == fetched.body.size())
                        have = file.commit();
                    else
                        file.cancelWriting();
                }
            }
            if (have) {
                DownloadedSubtitle track;
                track.language = candidate.source.language;
                track.languageName = candidate.source.languageName.isEmpty() ? candidate.source.language
                                                                             : candidate.source.languageName;
                track.filePath = path;
                track.format = candidate.extension;
                track.provider = candidate.source.provider;
                track.providerId = candidate.source.providerId;
                saved.append(track);
            }
        } catch (const std::exception &) {
        }
        if (onProgress)
            onProgress(i + 1, total);
    }
    co_return saved;
}

QCoro::Task<QList<DownloadedSubtitle>> SubtitleDownloadService::downloadAll(int mediaId, QString mediaType,
                                                                             std::optional<int> season,
                                                                             std::optional<int> episode, QString quality,
                                                                             ProgressCallback onProgress) const
{
    try {
        const QString folder = directoryFor(mediaType, mediaId, season, episode, quality);
        SubtitleSourceList tracks;
        if (!folder.isEmpty() && m_streaming) {
            auto listing = m_streaming->getSubtitles(mediaId, mediaType, season, episode);
            tracks = co_await std::move(listing);
        }
        const QList<_SubtitleCandidate> candidates = chooseCandidates(tracks);
        if (candidates.isEmpty()) {
            if (onProgress)
                onProgress(0, 0);
            co_return QList<DownloadedSubtitle>{};
        }
        if (onProgress)
            onProgress(0, int(candidates.size()));
        auto saving = saveCandidates(candidates, folder, onProgress);
        co_return co_await std::move(saving);
    } catch (const std::exception &) {
        co_return QList<DownloadedSubtitle>{};
    }
}

} // namespace velmora
