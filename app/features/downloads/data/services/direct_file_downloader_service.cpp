#include "features/downloads/data/services/direct_file_downloader_service.h"

#include "core/constants/dot_env.h"
#include "core/platform/download_manager/download_manager.h"
#include "core/platform/download_manager/download_paths.h"
#include "features/downloads/data/repositories/downloads_repository.h"
#include "features/downloads/data/services/download_tracker_service.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>

namespace velmora {

namespace {

constexpr int kMaxBaseLength = 120;

QString jsonText(const QJsonValue &value)
{
    // One value's JSON form (an array of one, without its brackets).
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QJsonValue optionalInt(const std::optional<int> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Another download (a different storage key) already owns this file: a finished record or a
// task still running.
QCoro::Task<bool> fileTakenByAnother(QString path, QString storageKey)
{
    for (const DownloadTask &task : DownloadManager::instance().allTasks())
        if (task.group != storageKey && DownloadManager::filePath(task) == path)
            co_return true;
    try {
        BoxPtr downloads = co_await DownloadsRepository::openBox();
        for (const BoxKey &key : downloads->keys()) {
            if (key.displayText() == storageKey)
                continue;
            if (downloads->get(key).value(QStringLiteral("filePath")).toString() == path)
                co_return true;
        }
    } catch (const std::exception &) {
    }
    co_return false;
}

} // namespace

DirectFileDownloaderService::DirectFileDownloaderService()
{
    const QString root = siteRoot();
    QString origin = root;
    if (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    m_headers = {{"User-Agent", userAgent}, {"Referer", root.toUtf8()}, {"Origin", origin.toUtf8()}};
}

QString DirectFileDownloaderService::siteRoot()
{
    QUrl service;
    try {
        service = QUrl(DotEnv::get(QStringLiteral("MOVIE_URL")));
    } catch (const std::exception &) {
        // No configuration loaded (a tool or test without .env): a neutral site.
    }
    const QString host = service.host().isEmpty() ? QStringLiteral("localhost") : service.host();
    return QStringLiteral("https://") + host + QLatin1Char('/');
}

QList<QPair<QByteArray, QByteArray>> DirectFileDownloaderService::headersFor(const QMap<QString, QString> &sourceHeaders) const
{
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9!#$%&'*+.^_`|~-]{1,64}$"));
    static const QStringList reserved{QStringLiteral("host"), QStringLiteral("range"), QStringLiteral("content-length"),
                                      QStringLiteral("connection"), QStringLiteral("transfer-encoding")};
    QList<QPair<QByteArray, QByteArray>> headers = m_headers;
    for (auto it = sourceHeaders.cbegin(); it != sourceHeaders.cend(); ++it) {
        const QString &name = it.key();
        const QString &value = it.value();
        if (!token.match(name).hasMatch() || reserved.contains(name.toLower()) || value.contains(QLatin1Char('\r'))
            || value.contains(QLatin1Char('\n')) || value.contains(QChar(0)) || value.size() > 4096)
            continue;
        headers.removeIf([&](const QPair<QByteArray, QByteArray> &h) {
            return QString::fromLatin1(h.first).compare(name, Qt::CaseInsensitive) == 0;
        });
        headers.append({name.toLatin1(), value.toUtf8()});
    }
    return headers;
}

QString DirectFileDownloaderService::extensionFor(const QString &url)
{
    if (url.contains(QLatin1String(".mkv")))
        return QStringLiteral("mkv");
    if (url.contains(QLatin1String(".mov")))
        return QStringLiteral("mov");
    return QStringLiteral("mp4");
}

QString DirectFileDownloaderService::fileNameBase(const QString &title)
{
    // Letters of every script stay, so titles in other scripts keep names of their own.
    static const QRegularExpression others(QStringLiteral("[^\\w\\s]+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    // Tabs, line breaks and other control characters are white space to the rule above, but
    // no part of a file name.
    static const QRegularExpression controls(QStringLiteral("[\\p{Cc}\\p{Zl}\\p{Zp}]+"));
    QString base = title;
    base.remove(others);
    base.remove(controls);
    base.replace(QLatin1Char(' '), QLatin1Char('_'));
    base.remove(QLatin1Char('/'));
    if (base.size() > kMaxBaseLength)
        base.truncate(kMaxBaseLength);
    return base;
}

bool DirectFileDownloaderService::isSafeQuality(const QString &quality)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9 ._+()-]{0,39}$"));
    return allowed.match(quality).hasMatch() && !quality.contains(QLatin1String(".."));
}

QString DirectFileDownloaderService::fileNameFor(const DirectDownloadRequest &request)
{
    QString name = fileNameBase(request.title);
    if (request.seasonNumber && request.episodeNumber)
        name += QStringLiteral("_S%1E%2").arg(*request.seasonNumber).arg(*request.episodeNumber);
    return name + QLatin1Char('_') + request.quality + QLatin1Char('.') + request.extension;
}

QString DirectFileDownloaderService::metaDataFor(const DirectDownloadRequest &request)
{
    // Written by hand: the keys keep this order (QJsonObject would sort them).
    const QStringList members{
        QStringLiteral("\"id\":") + jsonText(request.id),
        QStringLiteral("\"title\":") + jsonText(request.title),
        QStringLiteral("\"posterUrl\":") + jsonText(request.posterUrl ? QJsonValue(*request.posterUrl) : QJsonValue()),
        QStringLiteral("\"mediaType\":") + jsonText(request.mediaType),
        QStringLiteral("\"quality\":") + jsonText(request.quality),
        QStringLiteral("\"seasonNumber\":") + jsonText(optionalInt(request.seasonNumber)),
        QStringLiteral("\"episodeNumber\":") + jsonText(optionalInt(request.episodeNumber)),
    };
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

QCoro::Task<std::optional<DownloadTask>> DirectFileDownloaderService::enqueueDirectDownload(
    DirectDownloadRequest request) const
{
    try {
        static const QStringList extensions{QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("mov")};
        if ((request.mediaType != QLatin1String("movie") && request.mediaType != QLatin1String("tv"))
            || !isSafeQuality(request.quality) || !extensions.contains(request.extension) || request.storageKey.isEmpty())
            co_return std::nullopt;

        DownloadTask task;
        task.taskId = QStringLiteral("file_") + request.storageKey;
        task.url = request.url;
        task.filename = fileNameFor(request);
        task.directory = QStringLiteral("media");
        task.baseDirectory = BaseDirectory::applicationDocuments;
        task.group = request.storageKey;
        task.retries = retries;
        task.allowPause = true;
        task.headers = headersFor(request.headers);
        task.requiresWiFi = request.requiresWiFi;
        task.metaData = metaDataFor(request);
        task.displayName = request.title;

        QString path = DownloadManager::filePath(task);
        QDir().mkpath(DownloadPaths::mediaFolder());
        if (!DownloadPaths::willBeInside(path, DownloadPaths::mediaFolder()))
            co_return std::nullopt;
        // Two titles of one name (a remake) must not share, and so overwrite, one file.
        auto checking = fileTakenByAnother(path, request.storageKey);
        if (co_await std::move(checking)) {
            const int dot = task.filename.lastIndexOf(QLatin1Char('.'));
            task.filename.insert(dot, QLatin1Char('_') + QString::number(request.id));
            path = DownloadManager::filePath(task);
        }

        DownloadManager &manager = DownloadManager::instance();
        auto enqueueing = manager.enqueue(task);
        if (!co_await std::move(enqueueing))
            co_return std::nullopt;
        DownloadManager::instance().registerCallbacks(task.group, &openDownloadsOnNotificationTap);
        co_return task;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

} // namespace velmora
