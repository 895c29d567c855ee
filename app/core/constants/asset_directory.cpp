#include "core/constants/asset_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora {

QString AssetDirectory::path()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString besideProgram = programDir.filePath(QStringLiteral("assets"));
    if (QFileInfo(besideProgram).isDir())
        return besideProgram;
    return QDir::cleanPath(programDir.filePath(QStringLiteral(VELMORA_INSTALLED_ASSET_DIR)));
}

} // namespace velmora
