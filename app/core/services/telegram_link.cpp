/*
 * Reads the channel address from the environment settings and hands it to the launcher, ignoring
 * an address that is empty, invalid or lacks a scheme.
 */
#include "core/services/telegram_link.h"

#include "core/constants/dot_env.h"
#include "core/services/url_launcher.h"

namespace velmora {

QString TelegramLink::address() { return DotEnv::get(QStringLiteral("TELEGRAM_LINK")); }

void TelegramLink::open()
{
    const QString link = address().trimmed();
    const QUrl url(link);
    if (link.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return;
    try {
        UrlLauncher::launch(url);
    } catch (...) {
    }
}

} // namespace velmora
