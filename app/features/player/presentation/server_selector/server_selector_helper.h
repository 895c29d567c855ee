#pragma once

// The one door to playback of a title (or of one episode of a series): takes the resume point
// from the watch history when the record has none, then starts the preferred player directly
// or opens the player chooser (a bottom sheet, or a dialog in a TV session) with the three
// players their flags allow and the backend's web players.
//
//   ServerSelectorHelper::show(page, item, season, episode);
//   ServerSelectorHelper::show(page, item, season, episode, ServerSelectorHelper::Resume::StartOver);

#include "core/models/media_list_model.h"
#include "core/analytics/data/analytics_event.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class QQmlEngine;

namespace velmora {

class ServerChoice;
class StreamingServerBloc;

// The three players the chooser offers, in its order.
enum class PlaybackPlayer { Native, Server2, Server3 };

struct PlaybackPlayerInfo {
    PlaybackPlayer player;
    const char *setting;  // the preferred-player value that starts it directly
    const char *flag;     // its feature flag (on by default)
    const char *serverId; // the usage event's serverId
    const char *route;
    const char *screen;   // the qrc: address of its page's screen

    static const QList<PlaybackPlayerInfo> &all();
    static const PlaybackPlayerInfo &of(PlaybackPlayer player);
    // The player a preferred-player value names; none for "Ask every time" and anything else.
    static std::optional<PlaybackPlayer> fromSetting(const QString &value);
};

// What the helper uses of the rest of the application. The defaults reach the registry, the
// router, the settings store and the flags; tests replace what they record.
struct ServerSelectorEnvironment {
    std::function<bool()> isTv;                                  // may throw: counts as not TV
    std::function<QString()> preferredServer;                    // may throw: "Ask every time"
    std::function<QCoro::Task<QList<MediaListModel>>()> history; // may throw: no resume point
    std::function<bool(const QString &flag)> isPlayerEnabled;
    std::function<QCoro::Task<>(QPointer<QObject> context)> adGate;
    std::function<void(const MediaListModel &item)> playbackStarted;
    std::function<void(const AnalyticsEventFields &fields)> sendPlayStart;
    std::function<void(const QString &path, const QVariant &extra)> push;
    std::function<StreamingServerBloc *()> webPlayers;           // the root's; null: none offered
    // Shows the chooser for the context; it owns the choice from then on.
    std::function<void(QObject *context, ServerChoice *choice)> openChooser;
    std::function<void()> lightHaptic;
    std::function<QDateTime()> now;

    static ServerSelectorEnvironment application();
};

class ServerSelectorHelper {
public:
    // Start Over begins at the start even when the history holds a resume point.
    enum class Resume { FromHistory, StartOver };

    static constexpr double resumeFloor = 0.05;
    static constexpr double resumeCeiling = 0.95;
    static constexpr double startedProgress = 0.1;

    // Fire and forget: nothing happens once `context` (the calling page or item) is gone.
    static void show(QObject *context, MediaListModel item, std::optional<int> seasonNumber,
                     std::optional<int> episodeNumber, Resume resume = Resume::FromHistory);
    // The same, for callers that wait for the chooser to be shown or the player handed on.
    static QCoro::Task<> run(QPointer<QObject> context, MediaListModel item, std::optional<int> seasonNumber,
                             std::optional<int> episodeNumber, Resume resume);

    // A player chosen for the title: the usage event, the advertising gate, the library's
    // record and the player's route, while the context lasts.
    static QCoro::Task<> startPlayer(QPointer<QObject> context, PlaybackPlayer player, MediaListModel item,
                                     std::optional<int> seasonNumber, std::optional<int> episodeNumber);
    // The preferred player's screen loaded and compiled in the background, so that a play
    // started without the chooser (Watch Now, Continue Watching) finds its types ready as a
    // pick in the chooser does; nothing when the chooser is asked for. Kept by the engine.
    static void preloadPreferredScreen(QQmlEngine *engine);
    // A web player chosen: its usage event, the gate only when asked (the TV dialog), then
    // the embed player with its address.
    static QCoro::Task<> startWebPlayer(QPointer<QObject> context, QString name, QString address, bool passAdGate);

    // ---- rules ----------------------------------------------------------------------------
    // The item with the progress, position and duration of its history record when that
    // lies between the floor and the ceiling with a position, for the same id and kind (and
    // for a series the same season and episode); the item unchanged otherwise.
    static MediaListModel withResumePoint(const MediaListModel &item, const QList<MediaListModel> &history,
                                          std::optional<int> seasonNumber, std::optional<int> episodeNumber);
    // The argument map of the players' routes for the item.
    static QVariantMap routeArguments(const MediaListModel &item,
                                      std::optional<int> seasonNumber, std::optional<int> episodeNumber);
    // What the library is told: the item with progress 0.1, the season and episode, and now.
    static MediaListModel startedRecord(const MediaListModel &item, std::optional<int> seasonNumber,
                                        std::optional<int> episodeNumber, const QDateTime &now);

    static ServerSelectorEnvironment &environment();
    static void setEnvironment(ServerSelectorEnvironment environment);
};

} // namespace velmora
