#pragma once

// The store of finished downloads over downloads_box (not encrypted, opened on first use), and
// the one place that removes a download's files. No fields: every call looks the box up by
// name, so any number of instances behave as one.

#include "core/storage/box.h"
#include "features/downloads/data/models/download_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

struct CompletedDownload {
    int id = 0;
    QString title;
    std::optional<QString> posterUrl;
    QString filePath;
    QString mediaType;
    QString quality;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
};

class DownloadsRepository {
public:
    static constexpr const char *boxName = "downloads_box";

    static QCoro::Task<BoxPtr> openBox();

    // Newest first. A record whose video file is gone is left out, and deleted from the box
    // when the media folder itself exists (a missing folder is an unmounted disk, not a
    // deletion). Empty on any failure.
    QCoro::Task<QList<DownloadModel>> fetchDownloads() const;
    // Records a finished file under its storage key, keeping the subtitles stored there.
    // Failures reach the caller.
    QCoro::Task<DownloadModel> saveCompletedDownload(CompletedDownload download) const;
    // Replaces the stored record's tracks; nothing when there is no record. Never fails.
    QCoro::Task<> updateSubtitles(int id, QString quality, std::optional<int> season, std::optional<int> episode,
                                  QList<DownloadedSubtitle> subtitles) const;
    // Removes the record and its files. The video is the stored record's (the given path only
    // when no record is left); a file is removed only when it lies inside the media or
    // subtitles folder. Never fails.
    QCoro::Task<> deleteDownload(int id, QString quality, QString filePath, std::optional<int> season,
                                 std::optional<int> episode) const;
    // Bytes of every record's existing video and subtitle files as a storage text; "0 MB" on failure.
    QCoro::Task<QString> getStorageUsage() const;

private:
    static QList<DownloadedSubtitle> _subtitlesOf(const BoxValue &stored);
    static void _deleteEmptyParentDirectory(const QString &filePath);
};

} // namespace velmora
