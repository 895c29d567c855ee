#pragma once

// Navigation asked for by shell chrome that screens place without wiring (the TV header):
// it goes to whoever owns the router, which installs a handler at start-up.

#include "core/theme/process_singleton.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace velmora {

class ShellNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    VELMORA_PROCESS_SINGLETON(ShellNavigation)

public:
    using Handler = std::function<void(const QString &path)>;

    // The router's "go to this path, replacing the current location".
    void setReplaceHandler(Handler handler) { m_replace = std::move(handler); }
    Q_INVOKABLE void replace(const QString &path);

Q_SIGNALS:
    void replaceRequested(const QString &path);

private:
    ShellNavigation() = default;
    Handler m_replace;
};

} // namespace velmora
