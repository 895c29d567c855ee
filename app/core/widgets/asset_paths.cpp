#include "core/widgets/asset_paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

QUrl AssetPaths::url(const QString &name)
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/") + name;
    return QFileInfo::exists(path) ? QUrl::fromLocalFile(path) : QUrl();
}

} // namespace velmora
