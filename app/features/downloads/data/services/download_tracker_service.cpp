#include "features/downloads/data/services/download_tracker_service.h"

#include "core/platform/download_manager/download_manager.h"
#include "core/router/app_router.h"
#include "features/downloads/data/repositories/downloads_repository.h"
#include "features/downloads/data/services/subtitle_download_service.h"
#include "core/settings/settings_repository.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <climits>

namespace velmora {

void openDownloadsOnNotificationTap(const DownloadTask &)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(100);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks] {
        ++*ticks;
        if (AppRouter::instance().topPage()) {
            timer->stop();
            timer->deleteLater();
            AppRouter::instance().pushNamed(QStringLiteral("Downloads"));
        } else if (*ticks >= 50) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

DownloadTrackerService::DownloadTrackerService(std::shared_ptr<DownloadsRepository> downloads,
                                               std::shared_ptr<SettingsRepository> settings,
                                               std::shared_ptr<SubtitleDownloadService> subtitles, QObject *parent)
    : QObject(parent), m_downloads(std::move(downloads)), m_settings(std::move(settings)),
      m_subtitles(std::move(subtitles))
{
}

QCoro::Task<> DownloadTrackerService::initialize()
{
    if (m_initialized)
        co_return;
    m_initialized = true;
    QPointer<DownloadTrackerService> self(this);
    DownloadManager &manager = DownloadManager::instance();
    if (!m_listening) {
        // The manager has one listener for the life of the process: this service.
        m_listening = true;
        manager.setUpdateListener([self](const TaskUpdate &update) {
            if (self)
                self->_forwardUpdate(update);
        });
    }
    try {
        auto resuming = manager.resumeFromBackground();
        co_await std::move(resuming);
        if (!self)
            co_return;
        auto tracking = DownloadManager::instance().trackTasks();
        co_await std::move(tracking);
        if (!self)
            co_return;
        auto registering = _registerNotificationTapCallbacks();
        co_await std::move(registering);
    } catch (const std::exception &error) {
        qWarning("download tracking did not start: %s", error.what());
        if (self)
            self->m_initialized = false;   // the next call tries again
    }
}

QCoro::Task<> DownloadTrackerService::_forwardUpdate(TaskUpdate update)
{
    QPointer<DownloadTrackerService> self(this);
    auto handling = _handleUpdate(update);
    co_await std::move(handling);
    if (self)
        Q_EMIT self->updates(update);
}

QCoro::Task<> DownloadTrackerService::_handleUpdate(const TaskUpdate &update)
{
    if (!update.isStatus() || update.task.group.isEmpty())
        co_return;
    if (update.status == TaskStatus::complete) {
        auto persisting = _persistCompletedDownload(update.task);
        co_await std::move(persisting);
    }
}

QCoro::Task<> DownloadTrackerService::_persistCompletedDownload(DownloadTask task)
{
    QPointer<DownloadTrackerService> self(this);
    try {
        const QString path = DownloadManager::filePath(task);
        const auto meta = decodeMetaData(task.metaData);
        if (!meta)
            co_return;
        CompletedDownload download{meta->id,        meta->title,   meta->posterUrl,    path,
                                   meta->mediaType, meta->quality, meta->seasonNumber, meta->episodeNumber};
        const std::shared_ptr<DownloadsRepository> downloads = m_downloads;
        auto saving = downloads->saveCompletedDownload(download);
        const DownloadModel record = co_await std::move(saving);
        if (self)
            self->_attachSubtitlesIfEnabled(record);   // not awaited
    } catch (const std::exception &error) {
        qWarning("a finished download could not be recorded: %s", error.what());
    }
}

QCoro::Task<> DownloadTrackerService::_attachSubtitlesIfEnabled(DownloadModel record)
{
    QPointer<DownloadTrackerService> self(this);
    try {
        if (!m_settings || !m_settings->getDownloadSubtitles() || !m_subtitles)
            co_return;
        const std::shared_ptr<SubtitleDownloadService> subtitles = m_subtitles;
        const std::shared_ptr<DownloadsRepository> downloads = m_downloads;
        auto fetching = subtitles->downloadAll(record.id, record.mediaType, record.seasonNumber, record.episodeNumber,
                                               record.quality);
        const QList<DownloadedSubtitle> tracks = co_await std::move(fetching);
        if (tracks.isEmpty())
            co_return;
        auto updating = downloads->updateSubtitles(record.id, record.quality, record.seasonNumber,
                                                   record.episodeNumber, tracks);
        co_await std::move(updating);
        if (self)
            Q_EMIT self->downloadsChanged();
    } catch (const std::exception &) {
    }
}

QCoro::Task<> DownloadTrackerService::_registerNotificationTapCallbacks()
{
    DownloadManager &manager = DownloadManager::instance();
    manager.registerCallbacks(QString::fromLatin1(DownloadTask::defaultGroup), &openDownloadsOnNotificationTap);
    for (const DownloadTask &task : manager.allTasks())
        manager.registerCallbacks(task.group.isEmpty() ? QString::fromLatin1(DownloadTask::defaultGroup) : task.group,
                                  &openDownloadsOnNotificationTap);
    try {
        const std::shared_ptr<DownloadsRepository> downloads = m_downloads;
        auto listing = downloads->fetchDownloads();
        const QList<DownloadModel> records = co_await std::move(listing);
        for (const DownloadModel &record : records)
            DownloadManager::instance().registerCallbacks(record.storageKey(), &openDownloadsOnNotificationTap);
    } catch (const std::exception &) {
    }
}

std::optional<DownloadMetaData> DownloadTrackerService::decodeMetaData(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    auto isInt = [](const QJsonValue &value) {
        return value.isDouble() && value.toDouble() == double(qint64(value.toDouble()))
            && value.toDouble() >= INT_MIN && value.toDouble() <= INT_MAX;
    };
    auto optionalInt = [&](const char *key, std::optional<int> &out) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return true;
        if (!isInt(value))
            return false;
        out = value.toInt();
        return true;
    };
    auto optionalText = [&](const char *key, std::optional<QString> &out) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return true;
        if (!value.isString())
            return false;
        out = value.toString();
        return true;
    };
    const QJsonValue id = json.value(QStringLiteral("id"));
    if (!isInt(id) || !json.value(QStringLiteral("title")).isString() || !json.value(QStringLiteral("quality")).isString())
        return std::nullopt;
    DownloadMetaData meta;
    meta.id = id.toInt();
    meta.title = json.value(QStringLiteral("title")).toString();
    meta.quality = json.value(QStringLiteral("quality")).toString();
    std::optional<QString> mediaType;
    if (!optionalText("posterUrl", meta.posterUrl) || !optionalText("mediaType", mediaType)
        || !optionalInt("seasonNumber", meta.seasonNumber) || !optionalInt("episodeNumber", meta.episodeNumber))
        return std::nullopt;
    meta.mediaType = mediaType.value_or(QStringLiteral("movie"));
    return meta;
}

} // namespace velmora
