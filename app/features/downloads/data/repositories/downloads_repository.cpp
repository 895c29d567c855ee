#include "features/downloads/data/repositories/downloads_repository.h"

#include "core/storage/box_write_queue.h"
#include "core/platform/download_manager/download_paths.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>

namespace velmora {

namespace {

const QString &box()
{
    static const QString name = QString::fromLatin1(DownloadsRepository::boxName);
    return name;
}

// A stored record, or none for one that does not read: one bad record must not empty the
// list, the storage figure or the purge of the others.
std::optional<DownloadModel> readable(const BoxValue &stored)
{
    if (!stored.isMap())
        return std::nullopt;
    try {
        return DownloadModel::fromJson(stored);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool removeInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    if (!DownloadPaths::isInside(path, folder)) {
        qWarning("downloads: refused to delete a file outside %s", qPrintable(QFileInfo(folder).fileName()));
        return false;
    }
    return QFile::remove(QFileInfo(path).canonicalFilePath());
}

} // namespace

QCoro::Task<BoxPtr> DownloadsRepository::openBox()
{
    if (BoxPtr open = BoxStore::box(box()))
        co_return open;
    co_return co_await BoxStore::openBox(box());
}

QList<DownloadedSubtitle> DownloadsRepository::_subtitlesOf(const BoxValue &stored)
{
    const std::optional<DownloadModel> model = readable(stored);
    return model ? model->subtitles : QList<DownloadedSubtitle>();
}

void DownloadsRepository::_deleteEmptyParentDirectory(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    // Only a download's own folder under subtitles, never subtitles itself or anything outside.
    if (!DownloadPaths::isInside(folder, DownloadPaths::subtitlesFolder()))
        return;
    QDir dir(folder);
    if (dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        dir.rmdir(dir.absolutePath());
}

QCoro::Task<DownloadsRead> DownloadsRepository::readDownloads() const
{
    DownloadsRead read;
    try {
        BoxPtr downloads = co_await openBox();
        const bool mediaFolderExists = QFileInfo(DownloadPaths::mediaFolder()).isDir();
        QList<BoxKey> orphans;
        for (const BoxKey &key : downloads->keys()) {
            const BoxValue value = downloads->get(key);
            if (value.isNull())
                continue;
            const std::optional<DownloadModel> model = readable(value);
            if (!model) {
                ++read.skipped;
                continue;
            }
            if (QFileInfo::exists(model->filePath))
                read.items.append(*model);
            else if (mediaFolderExists)
                orphans.append(key);
        }
        if (!orphans.isEmpty()) {
            BoxWriteQueue::Turn turn(box());
            co_await turn.ready();
            co_await downloads->deleteAll(orphans);
        }
    } catch (const std::exception &) {
        co_return DownloadsRead{};
    }
    if (read.skipped > 0)
        qWarning("%s: %d stored records could not be read and were left out", boxName, read.skipped);
    std::stable_sort(read.items.begin(), read.items.end(),
                     [](const DownloadModel &a, const DownloadModel &b) { return a.downloadedAt > b.downloadedAt; });
    co_return read;
}

QCoro::Task<QList<DownloadModel>> DownloadsRepository::fetchDownloads() const
{
    DownloadsRead read = co_await readDownloads();
    co_return read.items;
}

QCoro::Task<DownloadModel> DownloadsRepository::saveCompletedDownload(CompletedDownload download) const
{
    BoxPtr downloads = co_await openBox();
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(std::chrono::milliseconds(150));
    co_await pause;

    DownloadModel model;
    copyDownloadTitle(download, model);
    model.filePath = download.filePath;
    const QString key = model.storageKey();

    BoxWriteQueue::Turn turn(box());
    co_await turn.ready();
    model.subtitles = _subtitlesOf(downloads->get(key));
    const QFileInfo file(download.filePath);
    model.fileSize = downloadSizeText(file.exists() ? file.size() : 0);
    model.downloadedAt = QDateTime::currentDateTime();
    const BoxValue value = model.toJson();
    co_await downloads->put(key, value);
    co_return model;
}

QCoro::Task<> DownloadsRepository::updateSubtitles(int id, QString quality, std::optional<int> season,
                                                   std::optional<int> episode, QList<DownloadedSubtitle> subtitles) const
{
    try {
        BoxPtr downloads = co_await openBox();
        const QString key = downloadStorageKey(id, quality, season, episode);
        BoxWriteQueue::Turn turn(box());
        co_await turn.ready();
        const BoxValue stored = downloads->get(key);
        if (stored.isNull())
            co_return;
        const BoxValue value = DownloadModel::fromJson(stored).copyWith(subtitles).toJson();
        co_await downloads->put(key, value);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> DownloadsRepository::deleteDownload(int id, QString quality, std::optional<int> season,
                                                  std::optional<int> episode) const
{
    try {
        BoxPtr downloads = co_await openBox();
        const QString key = downloadStorageKey(id, quality, season, episode);
        std::optional<DownloadModel> record;
        {
            BoxWriteQueue::Turn turn(box());
            co_await turn.ready();
            const BoxValue stored = downloads->get(key);
            record = readable(stored);
            if (!stored.isNull())
                co_await downloads->deleteKey(key);
        }
        if (!record)
            co_return;
        removeInside(record->filePath, DownloadPaths::mediaFolder());
        for (const DownloadedSubtitle &track : record->subtitles) {
            try {
                removeInside(track.filePath, DownloadPaths::subtitlesFolder());
            } catch (...) {
            }
        }
        if (!record->subtitles.isEmpty())
            _deleteEmptyParentDirectory(record->subtitles.first().filePath);
    } catch (const std::exception &) {
    }
}

QCoro::Task<QString> DownloadsRepository::getStorageUsage() const
{
    try {
        BoxPtr downloads = co_await openBox();
        double total = 0;
        for (const BoxValue &value : downloads->values()) {
            const std::optional<DownloadModel> model = readable(value);
            if (!model)
                continue;
            const QFileInfo video(model->filePath);
            if (video.exists())
                total += double(video.size());
            for (const DownloadedSubtitle &track : model->subtitles) {
                const QFileInfo file(track.filePath);
                if (file.exists())
                    total += double(file.size());
            }
        }
        co_return storageUsageText(total);
    } catch (const std::exception &) {
        co_return QStringLiteral("0 MB");
    }
}

} // namespace velmora
