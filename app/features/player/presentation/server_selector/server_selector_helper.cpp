#include "features/player/presentation/server_selector/server_selector_helper.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/widgets/haptics.h"
#include "couchmode/is_tv.h"
#include "core/ads/presentation/ad_helper.h"
#include "core/analytics/data/analytics_repository.h"
#include "core/feature_flags/data/feature_flags.h"
#include "core/library/library_repository.h"
#include "core/library/library_bloc.h"
#include "features/player/presentation/server_selector/early_lookups.h"
#include "features/player/presentation/server_selector/server_choice.h"
#include "core/settings/settings_repository.h"
#include "l10n/current_catalogue.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace velmora {

namespace {

const QString askEveryTime = QStringLiteral("Ask every time");

bool checkTv(const ServerSelectorEnvironment &env)
{
    try {
        return env.isTv && env.isTv();
    } catch (...) {
        return false; // a failed check counts as not TV
    }
}

QString readPreferredServer(const ServerSelectorEnvironment &env)
{
    try {
        return env.preferredServer ? env.preferredServer() : askEveryTime;
    } catch (...) {
        return askEveryTime;
    }
}

bool playerEnabled(const ServerSelectorEnvironment &env, PlaybackPlayer player)
{
    const QString flag = QString::fromLatin1(PlaybackPlayerInfo::of(player).flag);
    return !env.isPlayerEnabled || env.isPlayerEnabled(flag);
}

void sendPlayStart(const ServerSelectorEnvironment &env, const MediaListModel *item, const QString &serverId)
{
    if (!env.sendPlayStart)
        return;
    AnalyticsEventFields fields;
    if (item) {
        fields.mediaId = QString::number(item->id);
        fields.mediaType = item->mediaType;
    }
    fields.serverId = serverId;
    env.sendPlayStart(fields);
}

// The gate never holds a start back: whatever it answers, or throws, the start goes on.
QCoro::Task<> passAdGate(const ServerSelectorEnvironment &env, QPointer<QObject> context)
{
    if (!env.adGate)
        co_return;
    try {
        co_await env.adGate(context);
    } catch (...) {
    }
}

// The page's QML engine and the item the chooser hangs below.
QQuickItem *hostItem(QObject *context)
{
    for (QObject *object = context; object; object = object->parent())
        if (auto *item = qobject_cast<QQuickItem *>(object))
            return item;
    return qobject_cast<QQuickItem *>(AppRouter::instance().rootNavigatorKey());
}

// The player's screen, loaded and compiled on the engine's loader thread; it goes with `owner`.
void loadScreenAhead(QQmlEngine *engine, PlaybackPlayer player, QObject *owner)
{
    new QQmlComponent(engine, QUrl(QString::fromLatin1(PlaybackPlayerInfo::of(player).screen)),
                      QQmlComponent::Asynchronous, owner);
}

void openChooserSheet(QObject *context, ServerChoice *choice)
{
    QQuickItem *host = hostItem(context);
    QQmlEngine *engine = host ? qmlEngine(host) : nullptr;
    if (!engine) {
        delete choice;
        return;
    }
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmora/Player/server_selector/ServerSelectorSheet.qml")));
    QQmlContext *creationContext = qmlContext(host) ? qmlContext(host) : engine->rootContext();
    QObject *sheet = component.beginCreate(creationContext);
    if (!sheet) {
        qWarning("%s", qPrintable(component.errorString()));
        delete choice;
        return;
    }
    // Parented to the page: a sheet goes with the page that opened it.
    sheet->setParent(host);
    choice->setParent(sheet);
    component.setInitialProperties(sheet, {{QStringLiteral("choice"), QVariant::fromValue(choice)}});
    component.completeCreate();
    // The offered players' screens load and compile in the background while the user reads:
    // the page that the pick opens finds its screen's types ready. They go with the sheet.
    for (const PlaybackPlayer player : choice->playerList())
        loadScreenAhead(engine, player, sheet);
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    QMetaObject::invokeMethod(sheet, "open");
}

// Player pages waiting for their lookups before they are pushed: a second press meanwhile (a
// double click on Watch Now) would open a second player over the first.
int pagesOnTheirWay = 0;

} // namespace

// ---- players --------------------------------------------------------------------------------

const QList<PlaybackPlayerInfo> &PlaybackPlayerInfo::all()
{
    static const QList<PlaybackPlayerInfo> players = {
        {PlaybackPlayer::Native, "Native Player", "server_1_player", "native", "/moviebox-player",
         "qrc:/qt/qml/Velmora/MovieBoxPlayer/presentation/MovieBoxPlayerScreen.qml"},
        {PlaybackPlayer::Server2, "Server 2", "server_2_player", "server_2", "/player",
         "qrc:/qt/qml/Velmora/Player/video_player/VideoPlayerScreen.qml"},
        {PlaybackPlayer::Server3, "Server 3", "server_3_player", "server_3", "/varavir-player",
         "qrc:/qt/qml/Velmora/VaravirPlayer/presentation/VaravirPlayerScreen.qml"},
    };
    return players;
}

const PlaybackPlayerInfo &PlaybackPlayerInfo::of(PlaybackPlayer player)
{
    return all().at(int(player));
}

std::optional<PlaybackPlayer> PlaybackPlayerInfo::fromSetting(const QString &value)
{
    for (const PlaybackPlayerInfo &info : all())
        if (value == QLatin1String(info.setting))
            return info.player;
    return std::nullopt;
}

// ---- environment -----------------------------------------------------------------------------

ServerSelectorEnvironment ServerSelectorEnvironment::application()
{
    ServerSelectorEnvironment env;
    env.isTv = [] { return IsTv::instance().isTv(); };
    env.preferredServer = [] { return sl.get<SettingsRepository>()->getPreferredServer(); };
    env.history = []() -> QCoro::Task<QList<MediaListModel>> {
        std::shared_ptr<LibraryRepository> repository = sl.get<LibraryRepository>();
        co_return co_await repository->fetchLibraryItems();
    };
    env.isPlayerEnabled = [](const QString &flag) { return isFeatureEnabled(flag, true); };
    env.adGate = [](QPointer<QObject> context) -> QCoro::Task<> { co_await AdHelper::show(context); };
    env.playbackStarted = [](const MediaListModel &item) { sl.get<LibraryBloc>()->add(LibraryPlaybackStarted{item}); };
    env.sendPlayStart = [](const AnalyticsEventFields &fields) {
        sl.get<AnalyticsRepository>()->sendEvent(AnalyticsEvent::playStart, fields);
    };
    env.push = [](const QString &path, const QVariant &extra) { AppRouter::instance().push(path, extra); };
    env.openChooser = &openChooserSheet;
    env.lightHaptic = [] { Haptics::instance().lightImpact(); };
    env.now = [] { return QDateTime::currentDateTime(); };
    return env;
}

ServerSelectorEnvironment &ServerSelectorHelper::environment()
{
    static ServerSelectorEnvironment env = ServerSelectorEnvironment::application();
    return env;
}

void ServerSelectorHelper::setEnvironment(ServerSelectorEnvironment env)
{
    environment() = std::move(env);
}

// ---- the door ----------------------------------------------------------------------------------

void ServerSelectorHelper::show(QObject *context, MediaListModel item, std::optional<int> seasonNumber,
                                std::optional<int> episodeNumber, Resume resume)
{
    run(QPointer<QObject>(context), std::move(item), seasonNumber, episodeNumber, resume);
}

QCoro::Task<> ServerSelectorHelper::run(QPointer<QObject> context, MediaListModel item,
                                        std::optional<int> seasonNumber, std::optional<int> episodeNumber,
                                        Resume resume)
{
    const ServerSelectorEnvironment env = environment();
    const bool tv = checkTv(env);
    if (!context || pagesOnTheirWay > 0)
        co_return;

    if (resume == Resume::FromHistory && item.lastPositionMs < 1 && env.history) {
        try {
            const QList<MediaListModel> history = co_await env.history();
            item = withResumePoint(item, history, seasonNumber, episodeNumber);
        } catch (...) {
            // Without the history the title starts from where the record says.
        }
        if (!context)
            co_return;
    }

    if (const auto preferred = PlaybackPlayerInfo::fromSetting(readPreferredServer(env));
        preferred && playerEnabled(env, *preferred)) {
        // The preferred player's lookup starts now, as a chooser's would.
        const QString route = QString::fromLatin1(PlaybackPlayerInfo::of(*preferred).route);
        EarlyLookups(QStringList{route}, routeArguments(item, seasonNumber, episodeNumber)).handOver(route);
        co_await startPlayer(context, *preferred, item, seasonNumber, episodeNumber);
        co_return;
    }

    QList<PlaybackPlayer> players;
    for (const PlaybackPlayerInfo &info : PlaybackPlayerInfo::all())
        if (playerEnabled(env, info.player))
            players << info.player;
    if (env.lightHaptic)
        env.lightHaptic();
    auto *choice = new ServerChoice(context, item, seasonNumber, episodeNumber, tv, players,
                                    env.webPlayers ? env.webPlayers() : nullptr);
    if (env.openChooser)
        env.openChooser(context, choice);
    else
        delete choice;
}

QCoro::Task<> ServerSelectorHelper::startPlayer(QPointer<QObject> context, PlaybackPlayer player, MediaListModel item,
                                                std::optional<int> seasonNumber, std::optional<int> episodeNumber)
{
    const ServerSelectorEnvironment env = environment();
    if (!context)
        co_return;
    const PlaybackPlayerInfo &info = PlaybackPlayerInfo::of(player);
    sendPlayStart(env, &item, QString::fromLatin1(info.serverId));
    co_await passAdGate(env, context);
    if (!context)
        co_return;
    ++pagesOnTheirWay;
    co_await EarlyLookups::handedOverAnswered(EarlyLookups::pageWaitsAtMost);
    --pagesOnTheirWay;
    if (!context)
        co_return;
    if (env.playbackStarted)
        env.playbackStarted(startedRecord(item, seasonNumber, episodeNumber, env.now ? env.now() : QDateTime::currentDateTime()));
    if (env.push)
        env.push(QString::fromLatin1(info.route), routeArguments(item, seasonNumber, episodeNumber));
}

void ServerSelectorHelper::preloadPreferredScreen(QQmlEngine *engine)
{
    const ServerSelectorEnvironment env = environment();
    const auto preferred = PlaybackPlayerInfo::fromSetting(readPreferredServer(env));
    if (!engine || !preferred || !playerEnabled(env, *preferred))
        return;
    loadScreenAhead(engine, *preferred, engine);
}

QCoro::Task<> ServerSelectorHelper::startWebPlayer(QPointer<QObject> context, QString name, QString address,
                                                   bool passGate)
{
    const ServerSelectorEnvironment env = environment();
    if (!context)
        co_return;
    sendPlayStart(env, nullptr, name);
    if (passGate) {
        co_await passAdGate(env, context);
        if (!context)
            co_return;
    }
    if (env.push)
        env.push(QStringLiteral("/embed-player"), address);
}

// ---- rules ---------------------------------------------------------------------------------------

MediaListModel ServerSelectorHelper::withResumePoint(const MediaListModel &item, const QList<MediaListModel> &history,
                                                     std::optional<int> seasonNumber, std::optional<int> episodeNumber)
{
    const bool series = item.mediaType == QLatin1String("tv");
    for (const MediaListModel &record : history) {
        if (record.id != item.id || record.mediaType != item.mediaType)
            continue;
        if (series && (record.seasonNumber != seasonNumber || record.episodeNumber != episodeNumber))
            continue;
        if (record.progress <= resumeFloor || record.progress >= resumeCeiling || record.lastPositionMs <= 0)
            continue;
        MediaListModel resumed = item;
        resumed.progress = record.progress;
        resumed.lastPositionMs = record.lastPositionMs;
        resumed.durationMs = record.durationMs;
        return resumed;
    }
    return item;
}

QVariantMap ServerSelectorHelper::routeArguments(const MediaListModel &item,
                                                 std::optional<int> seasonNumber, std::optional<int> episodeNumber)
{
    QVariantMap map{
        {QStringLiteral("mediaId"), item.id},
        {QStringLiteral("mediaType"), item.mediaType},
        {QStringLiteral("title"), item.title.value_or(item.originalTitle.value_or(QString()))},
        {QStringLiteral("year"), item.year()},
    };
    if (seasonNumber)
        map.insert(QStringLiteral("seasonNumber"), *seasonNumber);
    if (episodeNumber)
        map.insert(QStringLiteral("episodeNumber"), *episodeNumber);
    if (item.mediaType == QLatin1String("tv") && seasonNumber && episodeNumber)
        map.insert(QStringLiteral("subtitle"),
                   CurrentCatalogue::instance().messages().seasonEpisode(*seasonNumber, *episodeNumber));
    if (item.lastPositionMs > 0)
        map.insert(QStringLiteral("startPositionMs"), item.lastPositionMs);
    QVariantList genreIds;
    for (const int id : item.genreIds)
        genreIds << id;
    map.insert(QStringLiteral("genreIds"), genreIds);
    return map;
}

MediaListModel ServerSelectorHelper::startedRecord(const MediaListModel &item, std::optional<int> seasonNumber,
                                                   std::optional<int> episodeNumber, const QDateTime &now)
{
    MediaListModel::CopyOptions options;
    options.seasonNumber = seasonNumber;
    options.episodeNumber = episodeNumber;
    options.lastWatchedAt = now;
    return item.copyWith(startedProgress, options);
}

} // namespace velmora
