#include "features/downloads/presentation/bloc/downloads_bloc.h"

#include "core/api/api_client.h"
#include "core/di/service_locator.h"
#include "core/platform/download_manager/download_manager.h"
#include "core/analytics/data/analytics_repository.h"
#include "features/downloads/data/repositories/downloads_repository.h"
#include "features/downloads/data/services/download_tracker_service.h"
#include "features/downloads/data/services/subtitle_download_service.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "core/settings/settings_repository.h"

#include <QPointer>

#include <algorithm>

namespace velmora {

namespace {

std::optional<int> optionalInt(const QVariant &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || value.isNull() || !ok)
        return std::nullopt;
    return number;
}

} // namespace

DownloadsBloc::DownloadsBloc(std::shared_ptr<DownloadsRepository> downloads, std::shared_ptr<SettingsRepository> settings,
                             std::shared_ptr<SubtitleDownloadService> subtitles,
                             std::shared_ptr<DownloadTrackerService> tracker, QObject *parent)
    : Bloc(DownloadsInitial{}, parent), m_downloads(std::move(downloads)), m_settings(std::move(settings)),
      m_subtitles(std::move(subtitles)), _tracker(std::move(tracker)),
      m_movieBox(std::make_shared<MovieBoxStreamingRepository>(ApiClient::create()))
{
    on<DownloadsLoadRequested>(&DownloadsBloc::_onLoadRequested);
    on<SubtitleDownloadProgressChanged>(&DownloadsBloc::_onSubtitleProgress);
    on<DownloadItemDeleted>(&DownloadsBloc::_onItemDeleted);
    on<DownloadMovieRequested>(&DownloadsBloc::_onMovieRequested);
    on<DownloadProgressUpdated>(&DownloadsBloc::_onProgressUpdated);
    on<DownloadCompleted>(&DownloadsBloc::_onCompleted);
    on<DownloadCancelled>(&DownloadsBloc::_onCancelled);
    on<DownloadFailed>(&DownloadsBloc::_onFailed);
    on<DownloadPauseToggled>(&DownloadsBloc::_onPauseToggled);
    on<DownloadPauseStateChanged>(&DownloadsBloc::_onPauseStateChanged);
    if (_tracker) {
        _tracker->initialize();   // not awaited; runs once per process
        connect(_tracker.get(), &DownloadTrackerService::updates, this, &DownloadsBloc::_onTrackerUpdate);
        connect(_tracker.get(), &DownloadTrackerService::downloadsChanged, this, [this] {
            if (!isClosed())
                add(DownloadsLoadRequested{});
        });
    }
    connect(this, &BlocBase::closedChanged, this, [this] {
        if (_tracker)
            _tracker->disconnect(this);
    });
}

DownloadsBloc::~DownloadsBloc() = default;

void DownloadsBloc::_onTrackerUpdate(const TaskUpdate &update)
{
    const QString group = update.task.group;
    if (group.isEmpty() || isClosed())
        return;
    if (update.isStatus()) {
        switch (update.status) {
        case TaskStatus::complete:
            add(DownloadCompleted{group, DownloadManager::filePath(update.task)});
            break;
        case TaskStatus::failed:
        case TaskStatus::notFound:
            add(DownloadFailed{group});
            break;
        case TaskStatus::canceled:
            add(DownloadCancelled{group});
            break;
        case TaskStatus::paused:
            add(DownloadPauseStateChanged{group, true});
            break;
        case TaskStatus::running:
        case TaskStatus::enqueued:
            add(DownloadPauseStateChanged{group, false});
            break;
        case TaskStatus::waitingToRetry:
            break;
        }
    } else if (update.progress >= 0) {
        add(DownloadProgressUpdated{group, update.progress, update.expectedFileSize, update.networkSpeed, update.stalled});
    }
}

bool DownloadsBloc::_adoptRunningTasks(ActiveDownloads &active)
{
    bool changed = false;
    const DownloadManager &manager = DownloadManager::instance();
    for (const DownloadTask &task : manager.allTasks()) {
        if (task.group.isEmpty() || task.group == QLatin1String(DownloadTask::defaultGroup) || active.contains(task.group))
            continue;
        const auto meta = DownloadTrackerService::decodeMetaData(task.metaData);
        if (!meta)
            continue;
        ActiveDownload entry;
        copyDownloadTitle(*meta, entry);
        entry.progress = std::max(0.0, manager.progressOf(task.taskId));
        entry.isPaused = manager.statusOf(task.taskId) == TaskStatus::paused;
        active.insert(task.group, entry);
        changed = true;
    }
    return changed;
}

bool DownloadsBloc::_dropActive(const QString &group, Emitter &emit)
{
    const auto *loaded = stateAs<DownloadsLoaded>();
    if (!loaded)
        return false;
    ActiveDownloads active = loaded->activeDownloads;
    const bool had = active.remove(group);
    emit(loaded->copyWith({.activeDownloads = active}));
    return had;
}

QCoro::Task<> DownloadsBloc::_onLoadRequested(DownloadsLoadRequested, Emitter &emit)
{
    const std::shared_ptr<DownloadsRepository> downloads = m_downloads;
    try {
        auto listing = downloads->fetchDownloads();
        QList<DownloadModel> items = co_await std::move(listing);
        auto measuring = downloads->getStorageUsage();
        QString storage = co_await std::move(measuring);
        DownloadsLoaded next;
        next.items = std::move(items);
        next.storageUsed = std::move(storage);
        if (const auto *loaded = stateAs<DownloadsLoaded>()) {
            next.activeDownloads = loaded->activeDownloads;
            next.subtitleDownloads = loaded->subtitleDownloads;
        }
        _adoptRunningTasks(next.activeDownloads);
        emit(std::move(next));
    } catch (const std::exception &) {
        emit(DownloadsError{});
    }
}

QCoro::Task<> DownloadsBloc::_onSubtitleProgress(SubtitleDownloadProgressChanged event, Emitter &emit)
{
    const auto *loaded = stateAs<DownloadsLoaded>();
    if (!loaded)
        co_return;
    QMap<QString, SubtitleDownloadState> fetches = loaded->subtitleDownloads;
    if (event.state)
        fetches.insert(event.key, *event.state);
    else
        fetches.remove(event.key);
    emit(loaded->copyWith({.subtitleDownloads = fetches}));
}

QCoro::Task<> DownloadsBloc::_onItemDeleted(DownloadItemDeleted event, Emitter &)
{
    QPointer<DownloadsBloc> self(this);
    const std::shared_ptr<DownloadsRepository> downloads = m_downloads;
    auto deleting = downloads->deleteDownload(event.id, event.quality, event.seasonNumber, event.episodeNumber);
    co_await std::move(deleting);
    if (self)
        add(DownloadsLoadRequested{});
}

QCoro::Task<> DownloadsBloc::_onMovieRequested(DownloadMovieRequested event, Emitter &emit)
{
    const QString key = downloadStorageKey(event.id, event.quality, event.seasonNumber, event.episodeNumber);
    // Asked again while it runs (a second tap, a second sheet): the card keeps its progress.
    if (const auto *loaded = stateAs<DownloadsLoaded>(); loaded && loaded->activeDownloads.contains(key))
        co_return;
    if (sl.isRegistered<AnalyticsRepository>())
        (void)sl.get<AnalyticsRepository>()->sendEvent(
            AnalyticsEvent::download, {.mediaId = QString::number(event.id), .mediaType = event.mediaType});

    DownloadsLoaded next;
    if (const auto *loaded = stateAs<DownloadsLoaded>())
        next = *loaded;
    ActiveDownload entry;
    copyDownloadTitle(event, entry);
    next.activeDownloads.insert(key, entry);
    emit(std::move(next));

    bool requiresWiFi = false;
    try {
        requiresWiFi = m_settings && !m_settings->getMobileDataForDownloads();
    } catch (const std::exception &) {
        requiresWiFi = false;   // the setting's default allows mobile data
    }
    DirectDownloadRequest request;
    request.url = event.url;
    copyDownloadTitle(event, request);
    request.extension = DirectFileDownloaderService::extensionFor(event.url);
    request.storageKey = key;
    request.requiresWiFi = requiresWiFi;
    request.headers = event.headers;
    auto enqueueing = m_downloader.enqueueDirectDownload(request);
    const std::optional<DownloadTask> task = co_await std::move(enqueueing);
    if (isClosed())
        co_return;
    if (task) {
        Q_EMIT downloadStarted(key, event.title);
        co_return;
    }
    // Not started: the card goes and the failure is told as one.
    _dropActive(key, emit);
    Q_EMIT downloadFailed(key, event.title);
}

std::optional<ActiveDownload> DownloadsBloc::_activeEntry(const QString &group, ActiveDownloads &active) const
{
    const auto *loaded = stateAs<DownloadsLoaded>();
    if (!loaded)
        return std::nullopt;
    active = loaded->activeDownloads;
    if (!active.contains(group))
        _adoptRunningTasks(active);   // a transfer resumed after a restart
    return active.value(group);
}

QCoro::Task<> DownloadsBloc::_onProgressUpdated(DownloadProgressUpdated event, Emitter &emit)
{
    ActiveDownloads active;
    const auto entry = _activeEntry(event.group, active);
    // A stall (or its end) comes without new bytes, at the progress already shown.
    if (!entry || !(event.progress > entry->progress || event.stalled != entry->isStalled))
        co_return;
    const auto *loaded = stateAs<DownloadsLoaded>();
    active.insert(event.group,
                  entry->copyWith({.progress = std::clamp(std::max(event.progress, entry->progress), 0.0, 1.0),
                                   .expectedFileSize = event.expectedFileSize >= 0 ? event.expectedFileSize
                                                                                   : entry->expectedFileSize,
                                   .networkSpeed = event.networkSpeed >= 0 ? event.networkSpeed : entry->networkSpeed,
                                   .isStalled = event.stalled}));
    emit(loaded->copyWith({.activeDownloads = active}));
}

QCoro::Task<> DownloadsBloc::_onCompleted(DownloadCompleted event, Emitter &emit)
{
    const auto *loaded = stateAs<DownloadsLoaded>();
    if (!loaded)
        co_return;
    const auto entry = loaded->activeDownloads.value(event.group);
    if (!entry) {
        _dropActive(event.group, emit);
        co_return;
    }
    QPointer<DownloadsBloc> self(this);
    const std::shared_ptr<DownloadsRepository> downloads = m_downloads;
    try {
        CompletedDownload download{entry->id,        entry->title,   entry->posterUrl,    event.filePath,
                                   entry->mediaType, entry->quality, entry->seasonNumber, entry->episodeNumber};
        auto saving = downloads->saveCompletedDownload(download);
        const DownloadModel record = co_await std::move(saving);
        auto measuring = downloads->getStorageUsage();
        const QString storage = co_await std::move(measuring);
        if (!self)
            co_return;
        const auto *current = stateAs<DownloadsLoaded>();
        if (!current)
            co_return;
        QList<DownloadModel> items;
        items.append(record);
        for (const DownloadModel &item : current->items)
            if (item.storageKey() != record.storageKey())
                items.append(item);
        ActiveDownloads active = current->activeDownloads;
        active.remove(event.group);
        emit(current->copyWith({.items = items, .storageUsed = storage, .activeDownloads = active}));
    } catch (const std::exception &) {
        // The tracker's record of the same completion stays and shows at the next load;
        // the card goes either way.
        if (self)
            _dropActive(event.group, emit);
    }
}

QCoro::Task<> DownloadsBloc::_onCancelled(DownloadCancelled event, Emitter &emit)
{
    if (!stateIs<DownloadsLoaded>())
        co_return;
    const auto entry = stateAs<DownloadsLoaded>()->activeDownloads.value(event.group);
    _dropActive(event.group, emit);
    QPointer<DownloadsBloc> self(this);
    auto cancelling = DownloadManager::instance().cancelTasksWithGroup(event.group);
    const bool cancelled = co_await std::move(cancelling);
    if (cancelled || !self || isClosed() || !entry || !_transferRuns(event.group))
        co_return;
    // A transfer that could not be stopped stays in sight, so nothing downloads unseen.
    if (const auto *loaded = stateAs<DownloadsLoaded>()) {
        ActiveDownloads active = loaded->activeDownloads;
        active.insert(event.group, *entry);
        emit(loaded->copyWith({.activeDownloads = active}));
    }
    Q_EMIT cancelFailed(event.group, entry->title);
}

bool DownloadsBloc::_transferRuns(const QString &group)
{
    const DownloadManager &manager = DownloadManager::instance();
    for (const DownloadTask &task : manager.allTasks()) {
        if (task.group != group)
            continue;
        const auto status = manager.statusOf(task.taskId);
        if (status == TaskStatus::enqueued || status == TaskStatus::running || status == TaskStatus::waitingToRetry)
            return true;
    }
    return false;
}

QCoro::Task<> DownloadsBloc::_onFailed(DownloadFailed event, Emitter &emit)
{
    if (const auto *loaded = stateAs<DownloadsLoaded>())
        if (const auto entry = loaded->activeDownloads.value(event.group))
            Q_EMIT downloadFailed(event.group, entry->title);
    // Then as a cancel: the card goes and nothing of the group is left behind.
    auto cancelling = _onCancelled(DownloadCancelled{event.group}, emit);
    co_await std::move(cancelling);
}

QCoro::Task<> DownloadsBloc::_onPauseToggled(DownloadPauseToggled event, Emitter &emit)
{
    const auto *loaded = stateAs<DownloadsLoaded>();
    if (!loaded)
        co_return;
    const auto entry = loaded->activeDownloads.value(event.group);
    if (!entry)
        co_return;
    const auto task = DownloadManager::instance().taskForId(QStringLiteral("file_") + event.group);
    if (!task)
        co_return;
    QPointer<DownloadsBloc> self(this);
    const bool wasPaused = entry->isPaused;
    auto toggling = wasPaused ? DownloadManager::instance().resume(*task) : DownloadManager::instance().pause(*task);
    const bool done = co_await std::move(toggling);
    if (!done || !self)
        co_return;
    const auto *current = stateAs<DownloadsLoaded>();
    if (!current)
        co_return;
    const auto now = current->activeDownloads.value(event.group);
    if (!now)
        co_return;
    ActiveDownloads active = current->activeDownloads;
    active.insert(event.group, now->copyWith({.isPaused = !wasPaused}));
    emit(current->copyWith({.activeDownloads = active}));
}

QCoro::Task<> DownloadsBloc::_onPauseStateChanged(DownloadPauseStateChanged event, Emitter &emit)
{
    ActiveDownloads active;
    const auto entry = _activeEntry(event.group, active);
    if (!entry || entry->isPaused == event.paused)
        co_return;
    const auto *loaded = stateAs<DownloadsLoaded>();
    active.insert(event.group, entry->copyWith({.isPaused = event.paused}));
    emit(loaded->copyWith({.activeDownloads = active}));
}

QCoro::Task<QList<MovieBoxSource>> DownloadsBloc::fetchAvailableSources(int mediaId, QString title, QString year,
                                                                       QString mediaType, std::optional<int> season,
                                                                       std::optional<int> episode)
{
    try {
        const std::shared_ptr<MovieBoxStreamingRepository> movieBox = m_movieBox;
        auto fetching = movieBox->getStreams(mediaId, mediaType, title, year, season, episode);
        const MovieBoxStreamsResult result = co_await std::move(fetching);
        QList<MovieBoxSource> sources;
        for (const MovieBoxSource &source : result.streams) {
            const QString url = source.url.toLower();
            const QString format = source.format.toLower();
            if (url.contains(QLatin1String(".mp4")) || url.contains(QLatin1String(".mkv"))
                || format.contains(QLatin1String("mp4")) || format.contains(QLatin1String("mkv")))
                sources.append(source);
        }
        co_return sources;
    } catch (const std::exception &) {
        co_return QList<MovieBoxSource>{};
    }
}

void DownloadsBloc::_emitSubtitleProgress(const QString &key, std::optional<SubtitleDownloadState> state)
{
    if (!isClosed())
        add(SubtitleDownloadProgressChanged{key, state});
}

QCoro::Task<bool> DownloadsBloc::downloadSubtitlesFor(DownloadModel model)
{
    if (isClosed())
        co_return false;
    const QString key = model.storageKey();
    if (m_subtitleFetches.contains(key))
        co_return false;
    m_subtitleFetches.insert(key);
    _emitSubtitleProgress(key, SubtitleDownloadState{0, 0});

    QPointer<DownloadsBloc> self(this);
    const std::shared_ptr<SubtitleDownloadService> subtitles = m_subtitles;
    const std::shared_ptr<DownloadsRepository> downloads = m_downloads;
    auto finish = [self, key] {
        if (!self)
            return;
        self->m_subtitleFetches.remove(key);
        self->_emitSubtitleProgress(key, std::nullopt);
        if (!self->isClosed())
            self->add(DownloadsLoadRequested{});
    };
    bool saved = false;
    try {
        auto fetching = subtitles->downloadAll(model.id, model.mediaType, model.seasonNumber, model.episodeNumber,
                                               model.quality, [self, key](int done, int total) {
                                                   if (self)
                                                       self->_emitSubtitleProgress(key, SubtitleDownloadState{done, total});
                                               });
        const QList<DownloadedSubtitle> tracks = co_await std::move(fetching);
        if (!tracks.isEmpty()) {
            auto updating = downloads->updateSubtitles(model.id, model.quality, model.seasonNumber,
                                                       model.episodeNumber, tracks);
            co_await std::move(updating);
            saved = true;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    co_return saved;
}

QString DownloadsBloc::errorMessage() const
{
    const auto *error = stateAs<DownloadsError>();
    return error ? error->message : QString();
}

QVariantList DownloadsBloc::items() const
{
    QVariantList list;
    if (const auto *loaded = stateAs<DownloadsLoaded>())
        for (const DownloadModel &item : loaded->items)
            list.append(item.toVariantMap());
    return list;
}

QString DownloadsBloc::storageUsed() const
{
    const auto *loaded = stateAs<DownloadsLoaded>();
    return loaded ? loaded->storageUsed : QStringLiteral("0 MB");
}

QVariantList DownloadsBloc::activeDownloads() const
{
    QVariantList list;
    if (const auto *loaded = stateAs<DownloadsLoaded>()) {
        for (const auto &[key, entry] : loaded->activeDownloads.entries()) {
            QVariantMap map = entry.toVariantMap();
            map.insert(QStringLiteral("storageKey"), key);
            list.append(map);
        }
    }
    return list;
}

QVariantMap DownloadsBloc::subtitleDownloads() const
{
    QVariantMap map;
    if (const auto *loaded = stateAs<DownloadsLoaded>())
        for (auto it = loaded->subtitleDownloads.cbegin(); it != loaded->subtitleDownloads.cend(); ++it)
            map.insert(it.key(), QVariantMap{{QStringLiteral("done"), it->done},
                                             {QStringLiteral("total"), it->total},
                                             {QStringLiteral("progress"), it->progress()}});
    return map;
}

void DownloadsBloc::downloadMovieRequested(const QVariantMap &request)
{
    DownloadMovieRequested event;
    event.id = request.value(QStringLiteral("id")).toInt();
    event.title = request.value(QStringLiteral("title")).toString();
    const QVariant poster = request.value(QStringLiteral("posterUrl"));
    if (poster.isValid() && !poster.isNull())
        event.posterUrl = poster.toString();
    event.mediaType = request.value(QStringLiteral("mediaType")).toString();
    event.url = request.value(QStringLiteral("url")).toString();
    event.quality = request.value(QStringLiteral("quality")).toString();
    event.seasonNumber = optionalInt(request.value(QStringLiteral("seasonNumber")));
    event.episodeNumber = optionalInt(request.value(QStringLiteral("episodeNumber")));
    const QVariantMap headers = request.value(QStringLiteral("headers")).toMap();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        event.headers.insert(it.key(), it.value().toString());
    add(std::move(event));
}

void DownloadsBloc::deleteItem(const QVariantMap &record)
{
    add(DownloadItemDeleted{record.value(QStringLiteral("id")).toInt(), record.value(QStringLiteral("quality")).toString(),
                            optionalInt(record.value(QStringLiteral("seasonNumber"))),
                            optionalInt(record.value(QStringLiteral("episodeNumber")))});
}

void DownloadsBloc::requestSubtitlesFor(const QVariantMap &record)
{
    const auto *loaded = stateAs<DownloadsLoaded>();
    if (!loaded)
        return;
    const QString key = record.value(QStringLiteral("storageKey")).toString();
    for (const DownloadModel &item : loaded->items) {
        if (item.storageKey() != key)
            continue;
        QPointer<DownloadsBloc> self(this);
        auto run = [](QPointer<DownloadsBloc> self, DownloadModel model) -> QCoro::Task<> {
            bool saved = false;
            const QString key = model.storageKey();
            try {
                auto fetching = self->downloadSubtitlesFor(model);
                saved = co_await std::move(fetching);
            } catch (const std::exception &) {
                saved = false;
            }
            if (self)
                Q_EMIT self->subtitlesFinished(key, saved);
        };
        run(self, item);
        return;
    }
    Q_EMIT subtitlesFinished(key, false);
}

void DownloadsBloc::requestAvailableSources(const QVariantMap &title)
{
    auto run = [](QPointer<DownloadsBloc> self, QVariantMap title) -> QCoro::Task<> {
        auto fetching = self->fetchAvailableSources(
            title.value(QStringLiteral("id")).toInt(), title.value(QStringLiteral("title")).toString(),
            title.value(QStringLiteral("year")).toString(), title.value(QStringLiteral("mediaType")).toString(),
            optionalInt(title.value(QStringLiteral("seasonNumber"))), optionalInt(title.value(QStringLiteral("episodeNumber"))));
        const QList<MovieBoxSource> sources = co_await std::move(fetching);
        QVariantList list;
        for (const MovieBoxSource &source : sources)
            list.append(source.toVariantMap());
        if (self)
            Q_EMIT self->availableSourcesReady(list);
    };
    run(QPointer<DownloadsBloc>(this), title);
}

} // namespace velmora
