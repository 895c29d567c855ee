#pragma once

// The application-wide listener of the background download manager: saves every finished
// download as a record (also those that ended while nobody listened), attaches subtitles when
// the setting asks for them, re-broadcasts every update on `updates` once it has handled it,
// and signals `downloadsChanged` when stored downloads gained subtitles.

#include "core/platform/download_manager/download_task.h"
#include "features/downloads/data/models/download_model.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace velmora {

class DownloadsRepository;
class SettingsRepository;
class SubtitleDownloadService;

struct DownloadMetaData {
    int id = 0;
    QString title;
    QString quality;
    std::optional<QString> posterUrl;
    QString mediaType = QStringLiteral("movie");
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
};

// The tap on a download notification: opens the downloads page once the root navigator
// exists (checked every 100 ms, at most 50 times).
void openDownloadsOnNotificationTap(const DownloadTask &task);

class DownloadTrackerService : public QObject {
    Q_OBJECT
public:
    DownloadTrackerService(std::shared_ptr<DownloadsRepository> downloads, std::shared_ptr<SettingsRepository> settings,
                           std::shared_ptr<SubtitleDownloadService> subtitles, QObject *parent = nullptr);

    // Once per process: becomes the manager's listener, takes the updates kept meanwhile,
    // resumes unfinished transfers and registers the notification taps. A start that fails
    // is tried again by the next call.
    QCoro::Task<> initialize();
    bool isInitialized() const { return m_initialized; }

    static std::optional<DownloadMetaData> decodeMetaData(const QString &text);

Q_SIGNALS:
    void updates(const velmora::TaskUpdate &update);
    void downloadsChanged();

private:
    QCoro::Task<> _forwardUpdate(TaskUpdate update);
    QCoro::Task<> _handleUpdate(const TaskUpdate &update);
    QCoro::Task<> _persistCompletedDownload(DownloadTask task);
    QCoro::Task<> _attachSubtitlesIfEnabled(DownloadModel record);
    QCoro::Task<> _registerNotificationTapCallbacks();

    std::shared_ptr<DownloadsRepository> m_downloads;
    std::shared_ptr<SettingsRepository> m_settings;
    std::shared_ptr<SubtitleDownloadService> m_subtitles;
    bool m_initialized = false;
    bool m_listening = false;
};

} // namespace velmora
