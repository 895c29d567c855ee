#pragma once

// Files of the application's asset folder (AssetDirectory) for QML.

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class AssetPaths : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // file URL of assets/<name>; an empty URL when the file is missing.
    Q_INVOKABLE static QUrl url(const QString &name);
};

} // namespace velmora
