#pragma once

// Hands addresses to the desktop's default handler (the browser, or an installed app for the
// address). One opener for the whole process so tests can put a recording one in its place.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace velmora {

class UrlLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using Opener = std::function<bool(const QUrl &)>;

    explicit UrlLauncher(QObject *parent = nullptr) : QObject(parent) {}

    // The opener's answer; a failure of the opener itself reaches the caller.
    static bool launch(const QUrl &url);
    // Null puts QDesktopServices::openUrl back.
    static void setOpener(Opener opener);

    // Brings the application's window to the front; does nothing without one.
    static void focusApplicationWindow();

    // QML: an empty or unparsable address opens nothing; never throws.
    Q_INVOKABLE bool open(const QString &address);
};

} // namespace velmora
