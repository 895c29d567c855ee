#include "program/app_providers.h"

#include "core/backup/backup_restore_notice.h"
#include "core/di/service_locator.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"
#include "core/feature_flags/presentation/feature_flag_bloc.h"
#include "features/home/presentation/home_bloc.h"
#include "core/library/library_bloc.h"
#include "features/network/presentation/network_bloc.h"
#include "features/search/presentation/search_bloc.h"
#include "core/settings/settings_bloc.h"
#include "features/player/streaming_server/presentation/streaming_server_bloc.h"
#include "core/version_manager/presentation/version_bloc.h"
#include "core/watchlist/watchlist_bloc.h"

#include <QPointer>
#include <QQmlEngine>

namespace velmora {

namespace {

// A row: its state machine taken from sl and given its first event.
template <typename T>
AppProviders::Row provided(const char *type, bool lazy, std::function<void(T &)> first = {})
{
    // The closure copies first, so a row can outlive the call that built it. Nothing is taken from
    // sl until create runs.
    return {QString::fromLatin1(type), lazy, [first] {
                std::shared_ptr<T> bloc = sl.get<T>();
                if (first)
                    first(*bloc);
                // The cast pointer shares ownership with bloc, so the object stays alive after
                // this local goes.
                return std::static_pointer_cast<BlocBase>(bloc);
            }};
}

QPointer<AppProviders> &currentProviders()
{
    // A QPointer turns null when its object is destroyed, so current() cannot return a dangling
    // root. A later root replaces an earlier one here, and destroying the earlier one then leaves
    // the entry alone.
    static QPointer<AppProviders> providers;
    return providers;
}

// The flags every screen reads through isFeatureEnabled are this root's.
AppProviders::Row featureFlags()
{
    return provided<FeatureFlagBloc>("FeatureFlagBloc", false, [](FeatureFlagBloc &bloc) {
        // Registered before the fetch is added, so the app-wide flags already point at this object
        // when the event is handled.
        FeatureFlagBloc::setAppWide(&bloc);
        bloc.add(FetchFeatureFlagsEvent{});
    });
}

AppProviders::Row home()
{
    return provided<HomeBloc>("HomeBloc", true, [](HomeBloc &bloc) {
        // A restored backup may carry other home rows.
        QObject::connect(&BackupRestoreNotice::instance(), &BackupRestoreNotice::restored, &bloc, [&bloc] {
            if (!bloc.isClosed())
                bloc.add(HomeCustomizationReloadRequested{});
        });
        bloc.add(HomeLoadRequested{});
    });
}

AppProviders::Row library()
{
    return provided<LibraryBloc>("LibraryBloc", true, [](LibraryBloc &bloc) { bloc.add(LibraryLoadRequested{}); });
}

AppProviders::Row streamingServers()
{
    return provided<StreamingServerBloc>("StreamingServerBloc", true,
                                         [](StreamingServerBloc &bloc) { bloc.add(FetchStreamingServers{}); });
}

AppProviders::Row version()
{
    return provided<VersionBloc>("VersionBloc", true, [](VersionBloc &bloc) { bloc.checkForUpdates(false); });
}

// Its construction loads the search history.
AppProviders::Row search() { return provided<SearchBloc>("SearchBloc", true); }

} // namespace

AppProviders::AppProviders(QObject *parent) : QObject(parent)
{
    // m_tv is already false, but the empty slot list gets this call past the early return in
    // setTv, so the desktop rows exist from the start.
    setTv(false);
    currentProviders() = this;
}

// The walk follows row order backwards, whatever order the rows were read in: search goes first,
// and on desktop featureFlags goes last. Slots never read hold null, and resetting them does
// nothing.
AppProviders::~AppProviders()
{
    // Closes what this root made, newest first.
    for (auto slot = m_slots.rbegin(); slot != m_slots.rend(); ++slot)
        slot->object.reset();
}

AppProviders *AppProviders::current() { return currentProviders().data(); }

std::vector<AppProviders::Row> AppProviders::tvRows()
{
    return {
        home(),
        library(),
        provided<NetworkBloc>("NetworkBloc", true),
        provided<WatchlistBloc>("WatchlistBloc", true),
        streamingServers(),
        featureFlags(),
        version(),
        search(),
    };
}

std::vector<AppProviders::Row> AppProviders::desktopRows()
{
    return {
        featureFlags(),
        home(),
        library(),
        provided<DownloadsBloc>("DownloadsBloc", true, [](DownloadsBloc &bloc) { bloc.add(DownloadsLoadRequested{}); }),
        provided<SettingsBloc>("SettingsBloc", false, [](SettingsBloc &bloc) { bloc.add(LoadSettings{}); }),
        provided<NetworkBloc>("NetworkBloc", true),
        provided<WatchlistBloc>("WatchlistBloc", true),
        streamingServers(),
        version(),
        search(),
    };
}

void AppProviders::setTv(bool tv)
{
    if (tv == m_tv && !m_slots.empty())
        return;
    m_tv = tv;
    m_slots.clear();
    // The temporary vector lives until the loop ends, so its rows can be moved out. The signals
    // come afterwards, when types() already gives the new list.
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

// Lists in row order, not creation order: on desktop, reading LibraryBloc and then HomeBloc still
// puts HomeBloc first.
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
        if (!slot.object) {
            slot.object = slot.row.create();
            // The slot's shared_ptr owns the object. Without this call the QML engine could claim
            // a parentless object returned from an invokable and garbage-collect it.
            QQmlEngine::setObjectOwnership(slot.object.get(), QQmlEngine::CppOwnership);
            // Sent after the slot is filled, so a handler that calls created() finds the new type.
            Q_EMIT createdChanged();
        }
        return slot.object.get();
    }
    return nullptr;
}

// QML calls this after the initial property values are set, so tv has picked the rows before the
// eager ones are made. That is FeatureFlagBloc on TV, and FeatureFlagBloc then SettingsBloc on
// desktop. One already read is not made twice.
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

// Holds the same 22 codes as tvLanguages in a different order.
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
    // Only the part before the underscore counts: pt_BR gives pt, which is listed, while sv_SE
    // gives sv, which is not, and falls back to en.
    return tvLanguages().contains(code) ? code : QStringLiteral("en");
}

} // namespace velmora
