#include "core/platform/download_manager/download_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmora::DownloadPaths {

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString mediaFolder()
{
    return documentsFolder() + QStringLiteral("/media");
}

QString subtitlesFolder()
{
    return documentsFolder() + QStringLiteral("/subtitles");
}

bool isInside(const QString &path, const QString &folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || resolved.isEmpty())
        return false;
    return resolved.startsWith(root + QLatin1Char('/'));
}

bool willBeInside(const QString &path, const QString &folder)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (root.isEmpty() || parent.isEmpty())
        return false;
    return parent == root || parent.startsWith(root + QLatin1Char('/'));
}

} // namespace velmora::DownloadPaths
