#include "core/app/app_providers.h"

#include "core/di/service_locator.h"
#include "features/network/presentation/network_bloc.h"
#include "features/version_manager/presentation/version_bloc.h"
#include "features/feature_flag/presentation/feature_flag_bloc.h"
#include "features/library/presentation/library_bloc.h"
#include "features/settings/presentation/settings_bloc.h"
#include "features/streaming_server/presentation/streaming_server_bloc.h"
#include "features/watchlist/presentation/watchlist_bloc.h"

#include <QQmlEngine>

namespace velmora {

namespace {

// A row whose type is built: taken from sl, given its first event.
template <typename T>
AppProviders::Row provided(const char *type, bool lazy, std::function<void(T &)> first = {})
{
    return {QString::fromLatin1(type), lazy, [first] {
                std::shared_ptr<T> bloc = sl.get<T>();
                if (first)
                    first(*bloc);
                return std::static_pointer_cast<BlocBase>(bloc);
            }};
}

// A row whose state machine a later feature builds; reads give null until then.
AppProviders::Row pending(const char *type, bool lazy)
{
    return {QString::fromLatin1(type), lazy, {}};
}

} // namespace

AppProviders::AppProviders(QObject *parent) : QObject(parent)
{
    setTv(false);
}

AppProviders::~AppProviders()
{
    // Closes what this root made, newest first.
    for (auto slot = m_slots.rbegin(); slot != m_slots.rend(); ++slot)
        slot->object.reset();
}

std::vector<AppProviders::Row> AppProviders::tvRows()
{
    return {
        pending("HomeBloc", true),            // + HomeLoadRequested
        provided<LibraryBloc>("LibraryBloc", true, [](LibraryBloc &bloc) { bloc.add(LibraryLoadRequested{}); }),
        provided<NetworkBloc>("NetworkBloc", true),
        provided<WatchlistBloc>("WatchlistBloc", true),
        provided<StreamingServerBloc>("StreamingServerBloc", true,
                                      [](StreamingServerBloc &bloc) { bloc.add(FetchStreamingServers{}); }),
        provided<FeatureFlagBloc>("FeatureFlagBloc", false,
                                  [](FeatureFlagBloc &bloc) { bloc.add(FetchFeatureFlagsEvent{}); }),
        provided<VersionBloc>("VersionBloc", true, [](VersionBloc &bloc) { bloc.checkForUpdates(false); }),
        pending("SearchBloc", true),
    };
}

std::vector<AppProviders::Row> AppProviders::desktopRows()
{
    return {
        provided<FeatureFlagBloc>("FeatureFlagBloc", false,
                                  [](FeatureFlagBloc &bloc) { bloc.add(FetchFeatureFlagsEvent{}); }),
        pending("HomeBloc", true),            // + HomeLoadRequested
        provided<LibraryBloc>("LibraryBloc", true, [](LibraryBloc &bloc) { bloc.add(LibraryLoadRequested{}); }),
        pending("DownloadsBloc", true),       // + DownloadsLoadRequested
        provided<SettingsBloc>("SettingsBloc", false, [](SettingsBloc &bloc) { bloc.add(LoadSettings{}); }),
        provided<NetworkBloc>("NetworkBloc", true),
        provided<WatchlistBloc>("WatchlistBloc", true),
        provided<StreamingServerBloc>("StreamingServerBloc", true,
                                      [](StreamingServerBloc &bloc) { bloc.add(FetchStreamingServers{}); }),
        provided<VersionBloc>("VersionBloc", true, [](VersionBloc &bloc) { bloc.checkForUpdates(false); }),
        pending("SearchBloc", true),
    };
}

void AppProviders::setTv(bool tv)
{
    if (tv == m_tv && !m_slots.empty())
        return;
    m_tv = tv;
    m_slots.clear();
    for (Row &row : tv ? tvRows() : desktopRows())
        m_slots.push_back({std::move(row), nullptr});
    Q_EMIT tvChanged();
    Q_EMIT createdChanged();
}

QStringList AppProviders::types() const
{
    QStringList out;
    for (const Slot &slot : m_slots)
        out << slot.row.type;
    return out;
}

QStringList AppProviders::created() const
{
    QStringList out;
    for (const Slot &slot : m_slots)
        if (slot.object)
            out << slot.row.type;
    return out;
}

QObject *AppProviders::read(const QString &type)
{
    for (Slot &slot : m_slots) {
        if (slot.row.type != type)
            continue;
        if (!slot.object && slot.row.create) {
            slot.object = slot.row.create();
            QQmlEngine::setObjectOwnership(slot.object.get(), QQmlEngine::CppOwnership);
            Q_EMIT createdChanged();
        }
        return slot.object.get();
    }
    return nullptr;
}

void AppProviders::componentComplete()
{
    for (Slot &slot : m_slots)
        if (!slot.row.lazy)
            read(slot.row.type);
}

const QStringList &AppProviders::tvLanguages()
{
    static const QStringList languages = {
        "ar", "bn", "de", "en", "es", "fr", "gu", "hi", "id", "it", "ja",
        "kn", "ko", "ml", "mr", "pa", "pt", "ru", "ta", "te", "tr", "zh"};
    return languages;
}

const QStringList &AppProviders::desktopLanguages()
{
    static const QStringList languages = {
        "en", "hi", "es", "fr", "de", "pt", "ru", "ar", "ja", "ko", "zh",
        "it", "tr", "id", "bn", "ta", "te", "mr", "gu", "kn", "ml", "pa"};
    return languages;
}

QString AppProviders::tvLanguage(const QLocale &system)
{
    // Without this the toolkit would pick the first supported language (Arabic).
    const QString code = system.name().section(u'_', 0, 0).toLower();
    return tvLanguages().contains(code) ? code : QStringLiteral("en");
}

} // namespace velmora
