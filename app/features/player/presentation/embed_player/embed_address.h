#pragma once

// Which addresses the embed player's web view may open: https pages only (and the stand-in
// backend's own loopback origin, which its .env names for runs and tests). The page gets no
// native bridge and no file access; this rule keeps it off file: and plain-http addresses,
// including every navigation and frame it starts itself.

#include <QObject>
#include <QUrl>
#include <qqmlregistration.h>

namespace velmora {

class EmbedAddress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static bool allows(const QUrl &address);
};

} // namespace velmora
