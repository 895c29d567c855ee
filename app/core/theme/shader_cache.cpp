#include "core/theme/shader_cache.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtEndian>

#include <zlib.h>

namespace velmora {

namespace {

Q_LOGGING_CATEGORY(lcShaderCache, "velmora.shadercache")

// The folders Qt5Compat's shader builder writes, one per Qt version.
const QString folderPattern = QStringLiteral("_qt_QGfxShaderBuilder_*");
constexpr quint32 maxEntryBytes = 64u * 1024 * 1024;

} // namespace

bool ShaderCache::isReadable(const QByteArray &entry)
{
    // A stored shader is a 4-byte big-endian length followed by the zlib stream of that many bytes.
    if (entry.size() <= 4)
        return false;
    const quint32 expected = qFromBigEndian<quint32>(entry.constData());
    if (expected < 4 || expected > maxEntryBytes)
        return false;
    QByteArray unpacked(qsizetype(expected), Qt::Uninitialized);
    uLongf length = expected;
    const int status = ::uncompress(reinterpret_cast<Bytef *>(unpacked.data()), &length,
                                    reinterpret_cast<const Bytef *>(entry.constData() + 4), uLong(entry.size() - 4));
    return status == Z_OK && length == expected;
}

int ShaderCache::removeUnreadableEntries(const QString &cacheFolder)
{
    int removed = 0;
    const QDir cache(cacheFolder);
    for (const QString &folder : cache.entryList({folderPattern}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDirIterator entries(cache.filePath(folder), QDir::Files);
        while (entries.hasNext()) {
            const QString path = entries.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && isReadable(file.readAll()))
                continue;
            file.close();
            if (QFile::remove(path)) {
                ++removed;
                qCInfo(lcShaderCache) << "removed an unreadable shader cache entry" << path;
            }
        }
    }
    return removed;
}

int ShaderCache::removeUnreadableEntries()
{
    return removeUnreadableEntries(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

} // namespace velmora
