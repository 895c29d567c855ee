/*
 * Passes addresses to a replaceable opener or, when none is set, to the desktop services, and can
 * bring the main window forward.
 */
#include "core/services/url_launcher.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QWindow>

namespace velmora {

namespace {
UrlLauncher::Opener &currentOpener()
{
    // A function-local static, so it is ready whenever the first caller arrives. It starts empty,
    // which selects the desktop services.
    static UrlLauncher::Opener opener;
    return opener;
}
} // namespace

bool UrlLauncher::launch(const QUrl &url)
{
    if (const Opener &opener = currentOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

void UrlLauncher::setOpener(Opener opener) { currentOpener() = std::move(opener); }

void UrlLauncher::focusApplicationWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Windows with a transient parent, such as dialogs, are passed over.
        if (window->isVisible() && !window->transientParent()) {
            window->raise();
            window->requestActivate();
            return;
        }
    }
}

bool UrlLauncher::open(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (address.trimmed().isEmpty() || !url.isValid())
        return false;
    try {
        return launch(url);
    } catch (...) {
        return false;
    }
}

} // namespace velmora
