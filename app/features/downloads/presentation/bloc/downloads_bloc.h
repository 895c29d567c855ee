#pragma once

// The downloads state machine: the finished downloads with the storage they take, the
// running downloads with progress, speed and paused flag (also those resumed after a
// restart), and the subtitle fetches of finished downloads. It starts, follows, saves,
// cancels and deletes downloads and finds which files of a title can be downloaded.

#include "core/bloc/bloc.h"
#include "core/platform/download_manager/download_task.h"
#include "features/downloads/data/services/direct_file_downloader_service.h"
#include "features/downloads/presentation/bloc/downloads_event.h"
#include "features/downloads/presentation/bloc/downloads_state.h"
#include "features/moviebox_player/data/moviebox_source.h"

#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmora {

class DownloadsRepository;
class DownloadTrackerService;
class MovieBoxStreamingRepository;
class SettingsRepository;
class SubtitleDownloadService;

class DownloadsBloc : public Bloc<DownloadsEvent, DownloadsState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the application root")
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QVariantList items READ items NOTIFY stateChanged)
    Q_PROPERTY(QString storageUsed READ storageUsed NOTIFY stateChanged)
    Q_PROPERTY(QVariantList activeDownloads READ activeDownloads NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap subtitleDownloads READ subtitleDownloads NOTIFY stateChanged)
public:
    DownloadsBloc(std::shared_ptr<DownloadsRepository> downloads, std::shared_ptr<SettingsRepository> settings,
                  std::shared_ptr<SubtitleDownloadService> subtitles, std::shared_ptr<DownloadTrackerService> tracker,
                  QObject *parent = nullptr);
    ~DownloadsBloc() override;

    // Downloadable sources of a title (an mp4 or mkv file); empty on any failure.
    QCoro::Task<QList<MovieBoxSource>> fetchAvailableSources(int mediaId, QString title, QString year,
                                                            QString mediaType, std::optional<int> season,
                                                            std::optional<int> episode);
    // Fetches and stores the subtitles of one finished download; false when nothing was
    // saved, the state machine is closed or a fetch for the same download runs already.
    QCoro::Task<bool> downloadSubtitlesFor(DownloadModel model);

    bool loaded() const { return stateIs<DownloadsLoaded>(); }
    bool hasError() const { return stateIs<DownloadsError>(); }
    QString errorMessage() const;
    QVariantList items() const;
    QString storageUsed() const;
    QVariantList activeDownloads() const;   // maps with "storageKey" and the entry's fields
    QVariantMap subtitleDownloads() const;  // key -> {done, total, progress}

    Q_INVOKABLE void loadRequested() { add(DownloadsLoadRequested{}); }
    // {id, title, posterUrl, mediaType, url, quality, seasonNumber, episodeNumber, headers}
    Q_INVOKABLE void downloadMovieRequested(const QVariantMap &request);
    Q_INVOKABLE void cancelDownload(const QString &storageKey) { add(DownloadCancelled{storageKey}); }
    Q_INVOKABLE void togglePause(const QString &storageKey) { add(DownloadPauseToggled{storageKey}); }
    // A record map as `items` gives it.
    Q_INVOKABLE void deleteItem(const QVariantMap &record);
    // Answers with subtitlesFinished(storageKey, saved).
    Q_INVOKABLE void requestSubtitlesFor(const QVariantMap &record);
    // {id, title, year, mediaType, seasonNumber, episodeNumber}; answers with availableSourcesReady.
    Q_INVOKABLE void requestAvailableSources(const QVariantMap &title);

Q_SIGNALS:
    void subtitlesFinished(const QString &storageKey, bool saved);
    void availableSourcesReady(const QVariantList &sources);
    // A download that could not be started or failed on the way (never told as a cancel).
    void downloadFailed(const QString &storageKey, const QString &title);
    // The background download manager took the download.
    void downloadStarted(const QString &storageKey, const QString &title);
    // Its transfer could not be stopped: the running download stays listed.
    void cancelFailed(const QString &storageKey, const QString &title);

private:
    QCoro::Task<> _onLoadRequested(DownloadsLoadRequested event, Emitter &emit);
    QCoro::Task<> _onSubtitleProgress(SubtitleDownloadProgressChanged event, Emitter &emit);
    QCoro::Task<> _onItemDeleted(DownloadItemDeleted event, Emitter &emit);
    QCoro::Task<> _onMovieRequested(DownloadMovieRequested event, Emitter &emit);
    QCoro::Task<> _onProgressUpdated(DownloadProgressUpdated event, Emitter &emit);
    QCoro::Task<> _onCompleted(DownloadCompleted event, Emitter &emit);
    QCoro::Task<> _onCancelled(DownloadCancelled event, Emitter &emit);
    QCoro::Task<> _onFailed(DownloadFailed event, Emitter &emit);
    QCoro::Task<> _onPauseToggled(DownloadPauseToggled event, Emitter &emit);
    QCoro::Task<> _onPauseStateChanged(DownloadPauseStateChanged event, Emitter &emit);

    void _onTrackerUpdate(const TaskUpdate &update);
    void _emitSubtitleProgress(const QString &key, std::optional<SubtitleDownloadState> state);
    // Adds entries for the manager's unfinished transfers that have none (after a restart).
    static bool _adoptRunningTasks(ActiveDownloads &active);
    // The loaded state's running downloads (resumed transfers adopted) into `active`, and the
    // group's entry among them; none when not loaded or the group has no entry.
    std::optional<ActiveDownload> _activeEntry(const QString &group, ActiveDownloads &active) const;
    // A task of the group is still queued or transferring.
    static bool _transferRuns(const QString &group);
    // Removes the entry and emits; true when there was one.
    bool _dropActive(const QString &group, Emitter &emit);

    std::shared_ptr<DownloadsRepository> m_downloads;
    std::shared_ptr<SettingsRepository> m_settings;
    std::shared_ptr<SubtitleDownloadService> m_subtitles;
    std::shared_ptr<DownloadTrackerService> _tracker;
    std::shared_ptr<MovieBoxStreamingRepository> m_movieBox;
    DirectFileDownloaderService m_downloader;
    QSet<QString> m_subtitleFetches;
};

} // namespace velmora
