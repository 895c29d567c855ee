#include "core/api/app_directory.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {
struct Directories {
    bool initialized = false;
    QString temp;
    QString cache;
    QString ownTemp;
};

Directories &directories()
{
    static Directories value;
    return value;
}

// Read from other threads too (the images' cache).
QMutex &lock()
{
    static QMutex mutex;
    return mutex;
}

// A real folder (not a link) of this user that nobody else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// "<temp>/velmora-<uid>" when it is (or can be made) private to this user; otherwise a fresh
// folder with a random name, so another user's folder of that name is never used.
QString makeOwnTemp(const QString &temp)
{
    const QString fixed = QDir(temp).filePath(QStringLiteral("velmora-%1").arg(::getuid()));
    const QByteArray encoded = QFile::encodeName(fixed);
    if (::mkdir(encoded.constData(), 0700) == 0 || isPrivateFolder(fixed))
        return fixed;
    QByteArray pattern = QFile::encodeName(QDir(temp).filePath(QStringLiteral("velmora-%1-XXXXXX").arg(::getuid())));
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return {};
}

} // namespace

void AppDirectory::init(const QString &tempPath, const QString &cachePath)
{
    QDir().mkpath(tempPath);
    QDir().mkpath(cachePath);
    QMutexLocker locked(&lock());
    auto &d = directories();
    d.temp = tempPath;
    d.cache = cachePath;
    d.ownTemp.clear();
    d.initialized = true;
}

void AppDirectory::initFromStandardPaths()
{
    init(QStandardPaths::writableLocation(QStandardPaths::TempLocation),
         QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

bool AppDirectory::isInitialized()
{
    QMutexLocker locked(&lock());
    return directories().initialized;
}

QString AppDirectory::tempPath()
{
    QMutexLocker locked(&lock());
    return directories().temp;
}

QString AppDirectory::cachePath()
{
    QMutexLocker locked(&lock());
    return directories().cache;
}

QString AppDirectory::ownTempPath()
{
    QMutexLocker locked(&lock());
    auto &d = directories();
    if (!d.initialized)
        return {};
    if (d.ownTemp.isEmpty() || !isPrivateFolder(d.ownTemp))
        d.ownTemp = makeOwnTemp(d.temp);
    return d.ownTemp;
}

void AppDirectory::reset()
{
    QMutexLocker locked(&lock());
    directories() = {};
}

} // namespace velmora
