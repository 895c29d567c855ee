#include "core/api/app_directory.h"

#include <QDir>
#include <QStandardPaths>

namespace velmora {

namespace {
struct Directories {
    bool initialized = false;
    QString temp;
    QString cache;
};

Directories &directories()
{
    static Directories value;
    return value;
}
} // namespace

void AppDirectory::init(const QString &tempPath, const QString &cachePath)
{
    QDir().mkpath(tempPath);
    QDir().mkpath(cachePath);
    auto &d = directories();
    d.temp = tempPath;
    d.cache = cachePath;
    d.initialized = true;
}

void AppDirectory::initFromStandardPaths()
{
    init(QStandardPaths::writableLocation(QStandardPaths::TempLocation),
         QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

bool AppDirectory::isInitialized() { return directories().initialized; }
QString AppDirectory::tempPath() { return directories().temp; }
QString AppDirectory::cachePath() { return directories().cache; }

void AppDirectory::reset() { directories() = {}; }

} // namespace velmora
