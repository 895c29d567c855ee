#include "core/settings/setting_labels.h"

#include "l10n/app_localizations.h"

#include <QList>

#include <utility>

namespace velmora {

QString settingValueLabel(const QString &value, const AppLocalizations &m)
{
    using Label = QString (AppLocalizations::*)() const;
    static const QList<std::pair<const char *, Label>> labels = {
        {"Dark", &AppLocalizations::dark},
        {"Light", &AppLocalizations::light},
        {"System Default", &AppLocalizations::systemDefault},
        {"Never", &AppLocalizations::never},
        {"After 30 Days", &AppLocalizations::after30Days},
        {"After 90 Days", &AppLocalizations::after90Days},
        {"Ask every time", &AppLocalizations::askEveryTime},
        {"Native Player", &AppLocalizations::nativePlayer},
        {"Server 2", &AppLocalizations::server2},
        {"Server 3", &AppLocalizations::server3},
        {"Original Language", &AppLocalizations::originalLanguage},
        {"Same as last", &AppLocalizations::sameAsLast},
    };
    for (const auto &[stored, label] : labels)
        if (value == QLatin1String(stored))
            return (m.*label)();
    return value;
}

} // namespace velmora
