#pragma once

// What the application's files take on disk, and emptying its caches. Only the application's
// own folders are ever measured or cleared: its private temporary folder and its cache folder,
// and the media and subtitles folders its downloads are written to. Every walk runs on a
// worker thread and never follows a link.

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::StorageUsage {

// The size of the regular files below the folder (links are neither followed nor counted);
// 0 when the folder does not exist.
qint64 directorySizeNow(const QString &folder);
QCoro::Task<qint64> directorySize(QString folder);

// "0 B" below one byte; otherwise the value in the largest unit not above it (B, KB, MB, GB,
// TB, powers of 1024), with one decimal: 1536 gives "1.5 KB". Beyond TB it stays in TB.
QString formatBytes(qint64 bytes);

struct Folders {
    QString ownTemp;     // the application's private folder in the temporary directory
    QString cache;       // the application's cache folder (images, HTTP answers, ...)
    QString media;       // downloaded videos
    QString subtitles;   // subtitles of downloads

    // From the start-up record and the documents folder; none before start-up recorded them.
    static std::optional<Folders> current();
};

struct Figures {
    qint64 cacheBytes = 0;      // own temporary folder and cache folder
    qint64 downloadBytes = 0;   // media and subtitles folders
    qint64 total() const { return cacheBytes + downloadBytes; }
};

// The folders measured one after the other.
QCoro::Task<Figures> measure(Folders folders);

struct Removal {
    int removed = 0;
    int failed = 0;   // regular files still there after their deletion was asked
};

// Deletes every regular file below the folder, one after another; directories and links stay
// (a link is never followed, so nothing outside the folder is touched).
Removal removeFilesNow(const QString &folder);
QCoro::Task<Removal> removeFiles(QString folder);

} // namespace velmora::StorageUsage
