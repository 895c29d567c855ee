#pragma once

// The main player's state machine: the scraper's servers asked all at once, the first server
// that answers with sources starts playback (its sources ordered by the audio-language
// preference), the others fill the choice lists as they answer; a failing stream gives way
// to the next source of its server, then to the next server in the backend's order. A
// handed-over address plays at once while the lookup runs; an offline start plays its file
// and looks nothing up. Subtitles and season counts are merged in as they arrive. Starts are
// numbered and a newer start drops every result of an older one.

#include "core/api/api_options.h"
#include "core/bloc/bloc.h"
#include "core/playback/audio_language_utils.h"
#include "core/playback/player_status.h"
#include "core/playback/source_player_support.h"
#include "core/playback/subtitle_source.h"
#include "core/playback/title_extras_loader.h"
#include "features/player/data/streaming_repository.h"

#include <QMap>
#include <QSet>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace velmora {

// The title and audio choice as every player's start event carries them (this player looks
// up a continuation as any other start: isContinuation is not read), and its own keys.
struct PlayerInitializeRequested : SourcePlayerStartArguments {
    // The route's flag (true); kept and handed on unchanged in the ready state.
    bool flag = true;
    std::optional<bool> isOffline;
    std::optional<QString> streamUrl;
    std::optional<SubtitleSourceList> subtitles;

    // From the route's start-event map (the same keys; "subtitles" holds SubtitleSource values).
    static PlayerInitializeRequested fromMap(const QVariantMap &arguments);
};
// One server's answer to the lookup of a start (internal).
struct PlayerServerAnswered {
    int operation = 0;
    int serverIndex = 0;
    QList<ScraperSource> sources;
    bool failed = false;
};
struct PlayerMetadataLoaded {
    int operation = 0;
    std::optional<SubtitleSourceList> subtitles;
    std::optional<QMap<int, int>> seasonEpisodeCounts;
};
// The open stream failed: the next source, then the next server.
struct PlayerPlaybackFailed {};
// A source picked from the lists, to open at the position.
struct PlayerChangeSourceRequested {
    int serverIndex = 0;
    int sourceIndex = 0;
    qint64 startPositionMs = 0;
};

using PlayerEvent = std::variant<PlayerInitializeRequested, PlayerServerAnswered, PlayerMetadataLoaded,
                                 PlayerPlaybackFailed, PlayerChangeSourceRequested>;

// A server of the lookup with what it answered so far.
struct PlayerServerEntry {
    enum class Answer { Pending, Sources, Failed };
    ScraperServer server;
    QList<ScraperSource> sources; // ordered for the audio preference
    Answer answer = Answer::Pending;
    friend bool operator==(const PlayerServerEntry &, const PlayerServerEntry &) = default;
};

// What every state carries.
struct PlayerStateBase {
    QList<PlayerServerEntry> servers;
    std::optional<int> currentServer; // indexes into servers and its sources
    std::optional<int> currentSource;
    QMap<int, int> seasonEpisodeCounts;
};
struct PlayerInitial : PlayerStateBase {};
struct PlayerResolving : PlayerStateBase {
    PlayerStatusKey statusKey = PlayerStatusKey::loadingAllStreams;
    std::optional<QString> serverName;
};
struct PlayerReady : PlayerStateBase, PlayerReadyTitle {
    QString url;
    QMap<QString, QString> headers;
    bool hls = false;
    bool isOffline = false;
    bool flag = true;
};
struct PlayerError : PlayerStateBase {
    PlayerStatusKey statusKey = PlayerStatusKey::playbackFailedAllStreams;
    std::optional<QString> serverName;
    PlayerFailureCause failureCause = PlayerFailureCause::none;
};

using PlayerState = std::variant<PlayerInitial, PlayerResolving, PlayerReady, PlayerError>;

class PlayerBloc : public Bloc<PlayerEvent, PlayerState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(bool resolving READ isResolving NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ isFailed NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString url READ url NOTIFY stateChanged)
    Q_PROPERTY(bool offline READ isOffline NOTIFY stateChanged)
public:
    static constexpr const char *offlineServerName = "Offline";

    explicit PlayerBloc(std::shared_ptr<StreamingRepository> repository, QObject *parent = nullptr);

    Q_INVOKABLE void playbackFailed() { add(PlayerPlaybackFailed{}); }

    const PlayerStateBase &base() const;
    bool isResolving() const { return stateIs<PlayerResolving>(); }
    bool isReady() const { return stateIs<PlayerReady>(); }
    bool isFailed() const { return stateIs<PlayerError>(); }
    bool isOffline() const;
    // The resolving or error state's text in the interface language; "" otherwise.
    QString statusText() const;
    QString url() const;

    // Stable: the preference rank of each source's label.
    static QList<ScraperSource> orderSources(QList<ScraperSource> sources, const QString &audioPreference);

Q_SIGNALS:
    void statusTextChanged();

private:
    QCoro::Task<> onInitialize(PlayerInitializeRequested event, Emitter &emit);
    QCoro::Task<> onServerAnswered(PlayerServerAnswered event, Emitter &emit);
    QCoro::Task<> onMetadataLoaded(PlayerMetadataLoaded event, Emitter &emit);
    QCoro::Task<> onPlaybackFailed(PlayerPlaybackFailed event, Emitter &emit);
    QCoro::Task<> onChangeSource(PlayerChangeSourceRequested event, Emitter &emit);

    QCoro::Task<> askServer(int operation, int serverIndex, ScraperServer server, PlayerInitializeRequested request);

    // Opens the first source not given up, servers in the backend's order; waits while a
    // server that could still have one has not answered; the error when none is left.
    void playNextAvailable(Emitter &emit);
    void emitReady(Emitter &emit, int server, int source, std::optional<qint64> startPositionMs, bool reopen);
    void emitHandedOver(Emitter &emit, bool reopen);
    // The ready state of the request that plays, opening `url`.
    PlayerReady readyFor(const QString &url, std::optional<qint64> startPositionMs, bool reopen);
    void emitResolving(Emitter &emit, PlayerStatusKey key, std::optional<QString> serverName = std::nullopt);
    void reemitReady(Emitter &emit);
    PlayerStateBase snapshot() const;
    bool isCurrentOperation(int operation) const { return operation == m_operation && !isClosed(); }
    static QString sourceKey(int server, int source);

    std::shared_ptr<StreamingRepository> m_repository;
    std::optional<PlayerInitializeRequested> m_request;
    QString m_audioPreference = QString::fromLatin1(AudioLanguageUtils::originalLanguage);
    QList<PlayerServerEntry> m_servers;
    std::optional<int> m_currentServer;
    std::optional<int> m_currentSource;
    // The handed-over address plays until it fails or a source is picked.
    std::optional<QString> m_handedOverUrl;
    SubtitleSourceList m_subtitles;
    QMap<int, int> m_seasonEpisodeCounts;
    QSet<QString> m_failed; // "server:source" given up
    bool m_waitingForServer = false;
    int m_operation = 0;
    int m_reloadCount = 0;
    TitleExtrasLoader m_extras;
};

} // namespace velmora
