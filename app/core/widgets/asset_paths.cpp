#include "core/widgets/asset_paths.h"

#include "core/constants/asset_directory.h"

#include <QFileInfo>

namespace velmora {

QUrl AssetPaths::url(const QString &name)
{
    const QString path = AssetDirectory::path() + u'/' + name;
    return QFileInfo::exists(path) ? QUrl::fromLocalFile(path) : QUrl();
}

} // namespace velmora
