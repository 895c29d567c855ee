#include "features/downloads/data/repositories/downloads_repository.h"

#include "core/storage/box_write_queue.h"
#include "features/downloads/data/models/download_paths.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace velmora {

namespace {

const QString &box()
{
    static const QString name = QString::fromLatin1(DownloadsRepository::boxName);
    return name;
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
    if (!stored.isMap())
        return {};
    try {
        return DownloadModel::fromJson(stored).subtitles;
    } catch (const std::exception &) {
        return {};
    }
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

QCoro::Task<QList<DownloadModel>> DownloadsRepository::fetchDownloads() const
{
    QList<DownloadModel> items;
    try {
        BoxPtr downloads = co_await openBox();
        const bool mediaFolderExists = QFileInfo(DownloadPaths::mediaFolder()).isDir();
        QList<BoxKey> orphans;
        for (const BoxKey &key : downloads->keys()) {
            const BoxValue value = downloads->get(key);
            if (value.isNull())
                continue;
            DownloadModel model = DownloadModel::fromJson(value);
            if (QFileInfo::exists(model.filePath))
                items.append(std::move(model));
            else if (mediaFolderExists)
                orphans.append(key);
        }
        if (!orphans.isEmpty()) {
            BoxWriteQueue::Turn turn(box());
            co_await turn.ready();
            co_await downloads->deleteAll(orphans);
        }
    } catch (const std::exception &) {
        co_return QList<DownloadModel>{};
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const DownloadModel &a, const DownloadModel &b) { return a.downloadedAt > b.downloadedAt; });
    co_return items;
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

QCoro::Task<> DownloadsRepository::deleteDownload(int id, QString quality, QString filePath,
                                                  std::optional<int> season, std::optional<int> episode) const
{
    try {
        BoxPtr downloads = co_await openBox();
        const QString key = downloadStorageKey(id, quality, season, episode);
        QList<DownloadedSubtitle> subtitles;
        QString videoPath = filePath;
        {
            BoxWriteQueue::Turn turn(box());
            co_await turn.ready();
            const BoxValue stored = downloads->get(key);
            subtitles = _subtitlesOf(stored);
            if (stored.isMap() && stored.value(QStringLiteral("filePath")).isString())
                videoPath = stored.value(QStringLiteral("filePath")).toString();
            if (!stored.isNull())
                co_await downloads->deleteKey(key);
        }
        removeInside(videoPath, DownloadPaths::mediaFolder());
        for (const DownloadedSubtitle &track : subtitles) {
            try {
                removeInside(track.filePath, DownloadPaths::subtitlesFolder());
            } catch (...) {
            }
        }
        if (!subtitles.isEmpty())
            _deleteEmptyParentDirectory(subtitles.first().filePath);
    } catch (const std::exception &) {
    }
}

QCoro::Task<QString> DownloadsRepository::getStorageUsage() const
{
    try {
        BoxPtr downloads = co_await openBox();
        double total = 0;
        for (const BoxValue &value : downloads->values()) {
            if (value.isNull())
                continue;
            const DownloadModel model = DownloadModel::fromJson(value);
            const QFileInfo video(model.filePath);
            if (video.exists())
                total += double(video.size());
            for (const DownloadedSubtitle &track : model.subtitles) {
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
