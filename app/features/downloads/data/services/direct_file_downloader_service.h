#pragma once

// Turns one download request into one task of the background download manager: task id
// "file_<storage key>", group = the storage key, the file under <documents>/media, five
// retries, pausing allowed, fixed browser-like headers, the Wi-Fi rule and the metadata the
// tracker reads back when the file is finished. Outside text never shapes a path unchecked:
// the media type must be "movie" or "tv", the quality a short label of letters, digits and
// " ._+()-", the extension one of mp4, mkv, mov; a request outside these enqueues nothing.

#include "core/platform/download_manager/download_task.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <optional>

namespace velmora {

struct DirectDownloadRequest {
    QString url;
    int id = 0;
    QString title;
    std::optional<QString> posterUrl;
    QString mediaType;
    QString quality;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    QString extension;
    QString storageKey;
    bool requiresWiFi = false;
    QMap<QString, QString> headers = {};   // the source's own; they win over the fixed ones
};

class DirectFileDownloaderService {
public:
    static constexpr int retries = 5;
    static constexpr const char *userAgent =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 "
        "Safari/537.36";

    DirectFileDownloaderService();

    // The enqueued task, or nothing when the request is refused or the manager does not accept it.
    QCoro::Task<std::optional<DownloadTask>> enqueueDirectDownload(DirectDownloadRequest request) const;

    // "mkv" when the address contains ".mkv", else "mov" for ".mov", else "mp4" (case counts).
    static QString extensionFor(const QString &url);
    // The title without runs of characters other than letters (of any script), digits, "_" and
    // white space, each space then "_", shortened to a sane length.
    static QString fileNameBase(const QString &title);
    // base[_S<season>E<episode>]_<quality>.<extension>
    static QString fileNameFor(const DirectDownloadRequest &request);
    static bool isSafeQuality(const QString &quality);
    // The metadata text: {"id","title","posterUrl","mediaType","quality","seasonNumber","episodeNumber"}.
    static QString metaDataFor(const DirectDownloadRequest &request);
    // The MovieBox site's root address ("https://<host>/") that Referer and Origin name.
    static QString siteRoot();

    const QList<QPair<QByteArray, QByteArray>> &headers() const { return m_headers; }
    // The fixed headers with the source's own over them; names that are not header tokens,
    // values with line breaks and the transfer's own headers (Range, Host, ...) are left out.
    QList<QPair<QByteArray, QByteArray>> headersFor(const QMap<QString, QString> &sourceHeaders) const;

private:
    QList<QPair<QByteArray, QByteArray>> m_headers;
};

} // namespace velmora
