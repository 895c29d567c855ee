#include "features/settings/presentation/widgets/storage_usage.h"

#include "core/api/app_directory.h"
#include "core/platform/download_manager/download_paths.h"

#include <QCoroFuture>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmora::StorageUsage {

namespace {

// Every entry below the folder, hidden ones included; links are listed but not entered, and a
// folder that is itself a link is not ours to walk.
template <typename Visit>
void walk(const QString &folder, Visit visit)
{
    const QFileInfo root(folder);
    if (folder.isEmpty() || root.isSymLink() || !root.isDir())
        return;
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        // isFile() follows links, so a link is told apart first.
        if (!info.isSymLink() && info.isFile())
            visit(info);
    }
}

} // namespace

qint64 directorySizeNow(const QString &folder)
{
    qint64 total = 0;
    walk(folder, [&](const QFileInfo &file) { total += file.size(); });
    return total;
}

QCoro::Task<qint64> directorySize(QString folder)
{
    // The future is held by name while awaited (a temporary in co_await trips GCC 12).
    QFuture<qint64> walking = QtConcurrent::run([folder] { return directorySizeNow(folder); });
    const qint64 size = co_await walking;
    co_return size;
}

QString formatBytes(qint64 bytes)
{
    if (bytes < 1)
        return QStringLiteral("0 B");
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    constexpr int last = int(std::size(units)) - 1;
    // The unit is chosen before rounding: 1048575 bytes are 1024.0 KB.
    const int index = std::min(last, int(std::floor(std::log(double(bytes)) / std::log(1024.0))));
    const double value = double(bytes) / std::pow(1024.0, index);
    return QStringLiteral("%1 %2").arg(QString::number(value, 'f', 1), QLatin1String(units[index]));
}

std::optional<Folders> Folders::current()
{
    if (!AppDirectory::isInitialized())
        return std::nullopt;
    return Folders{AppDirectory::ownTempPath(), AppDirectory::cachePath(), DownloadPaths::mediaFolder(),
                   DownloadPaths::subtitlesFolder()};
}

QCoro::Task<Figures> measure(Folders folders)
{
    Figures figures;
    for (const QString &folder : {folders.ownTemp, folders.cache}) {
        auto measuring = directorySize(folder);
        figures.cacheBytes += co_await std::move(measuring);
    }
    for (const QString &folder : {folders.media, folders.subtitles}) {
        auto measuring = directorySize(folder);
        figures.downloadBytes += co_await std::move(measuring);
    }
    co_return figures;
}

Removal removeFilesNow(const QString &folder)
{
    Removal removal;
    walk(folder, [&](const QFileInfo &file) {
        const QString path = file.filePath();
        if (QFile::remove(path) || !QFileInfo::exists(path))
            ++removal.removed;
        else
            ++removal.failed;
    });
    return removal;
}

QCoro::Task<Removal> removeFiles(QString folder)
{
    QFuture<Removal> removing = QtConcurrent::run([folder] { return removeFilesNow(folder); });
    const Removal removal = co_await removing;
    co_return removal;
}

} // namespace velmora::StorageUsage
