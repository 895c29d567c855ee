#pragma once

// The Varavir player's state machine: a session for the title, then the providers one after
// another; playback starts with the first provider that has sources and the others are added
// as they answer. A failing stream moves on to the next one not yet failed: later sources of
// the same provider, then the providers found after it. Each start is numbered, keeps its
// own session, and drops whatever an older start still brings in.

#include "core/bloc/bloc.h"
#include "core/playback/player_status.h"
#include "core/playback/source_player_support.h"
#include "features/varavir_player/data/varavir_streaming_repository.h"

#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace velmora {

struct VaravirPlayerInitializeRequested : SourcePlayerStartArguments {
    bool isAnime = false;
    QList<int> genreIds;
    QStringList genreNames;

    // From a route's argument map (same keys as the fields; "genres" stands in for a
    // missing "genreNames"; only whole numbers of "genreIds" count).
    static VaravirPlayerInitializeRequested fromMap(const QVariantMap &arguments);
};
struct VaravirPlayerChangeServerRequested {
    varavir::ScraperServer server;
};
struct VaravirPlayerChangeSourceRequested {
    varavir::ScraperSource source;
};
struct VaravirPlayerPlaybackFailedRequested {};

using VaravirPlayerEvent = std::variant<VaravirPlayerInitializeRequested, VaravirPlayerChangeServerRequested,
                                        VaravirPlayerChangeSourceRequested, VaravirPlayerPlaybackFailedRequested>;

struct VaravirPlayerStateBase {
    QList<varavir::ScraperServer> servers;
    std::optional<varavir::ScraperServer> currentServer;
    QList<varavir::ScraperSource> sources;
    std::optional<varavir::ScraperSource> currentSource;
    QMap<int, int> seasonEpisodeCounts;
};
struct VaravirPlayerInitial : VaravirPlayerStateBase {};
struct VaravirPlayerResolvingStream : VaravirPlayerStateBase {
    PlayerStatusKey statusKey = PlayerStatusKey::loadingAllStreams;
    std::optional<QString> serverName;
    PlayerFailureCause failureCause = PlayerFailureCause::none;
};
struct VaravirPlayerStreamReady : VaravirPlayerStateBase {
    QString url;
    QString title;
    std::optional<QString> subtitle;
    int id = 0; // the title's id
    QString mediaType;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    std::optional<qint64> startPositionMs;
    bool isContinuation = false;
    // Grows with every ready state that asks the screen to (re)open the stream, even at the
    // same address; ready states that only add servers, or pick the stream that plays, keep it.
    int reloadCount = 0;
};
struct VaravirPlayerStreamError : VaravirPlayerStateBase {
    PlayerStatusKey statusKey = PlayerStatusKey::failedToInitialize;
    std::optional<QString> serverName;
    PlayerFailureCause failureCause = PlayerFailureCause::none;
};

using VaravirPlayerState = std::variant<VaravirPlayerInitial, VaravirPlayerResolvingStream, VaravirPlayerStreamReady,
                                        VaravirPlayerStreamError>;

class VaravirPlayerBloc : public Bloc<VaravirPlayerEvent, VaravirPlayerState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(bool resolving READ isResolving NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ isFailed NOTIFY stateChanged)
    Q_PROPERTY(int statusKey READ statusKey NOTIFY stateChanged)
    Q_PROPERTY(QString serverName READ serverName NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString url READ url NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)
    Q_PROPERTY(int mediaId READ mediaId NOTIFY stateChanged)
    Q_PROPERTY(QString mediaType READ mediaType NOTIFY stateChanged)
    Q_PROPERTY(int seasonNumber READ seasonNumber NOTIFY stateChanged)
    Q_PROPERTY(int episodeNumber READ episodeNumber NOTIFY stateChanged)
    Q_PROPERTY(qint64 startPositionMs READ startPositionMs NOTIFY stateChanged)
    Q_PROPERTY(int reloadCount READ reloadCount NOTIFY stateChanged)
    Q_PROPERTY(QVariantList servers READ serverList NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap currentServer READ currentServerMap NOTIFY stateChanged)
    Q_PROPERTY(QVariantList sources READ sourceList NOTIFY stateChanged)
    Q_PROPERTY(int currentSourceIndex READ currentSourceIndex NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap currentSource READ currentSourceMap NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap seasonEpisodeCounts READ seasonEpisodeCountMap NOTIFY stateChanged)
public:
    explicit VaravirPlayerBloc(std::shared_ptr<VaravirStreamingRepository> repository, QObject *parent = nullptr);

    Q_INVOKABLE void initializeRequested(const QVariantMap &arguments)
    {
        add(VaravirPlayerInitializeRequested::fromMap(arguments));
    }
    // By provider key, loaded or not.
    Q_INVOKABLE void changeServerRequested(const QString &providerKey);
    // An entry of `sources`.
    Q_INVOKABLE void changeSourceRequested(int index);
    Q_INVOKABLE void playbackFailedRequested() { add(VaravirPlayerPlaybackFailedRequested{}); }

    const VaravirPlayerStateBase &base() const;
    bool isResolving() const { return stateIs<VaravirPlayerResolvingStream>(); }
    bool isReady() const { return stateIs<VaravirPlayerStreamReady>(); }
    bool isFailed() const { return stateIs<VaravirPlayerStreamError>(); }
    int statusKey() const; // a PlayerStatusKey, -1 in the initial and ready states
    QString serverName() const;
    QString statusText() const;
    QString url() const;
    QString title() const;
    QString subtitle() const;
    int mediaId() const;
    QString mediaType() const;
    int seasonNumber() const;  // 0 when none
    int episodeNumber() const; // 0 when none
    qint64 startPositionMs() const;
    int reloadCount() const;
    QVariantList serverList() const;
    QVariantMap currentServerMap() const;
    QVariantList sourceList() const;
    int currentSourceIndex() const;
    QVariantMap currentSourceMap() const;
    QVariantMap seasonEpisodeCountMap() const;

    // "serverId::url" (the source's id when it has no url).
    static QString sourceKey(const varavir::ScraperServer &server, const varavir::ScraperSource &source);
    static bool sameSource(const varavir::ScraperSource &a, const varavir::ScraperSource &b);
    static int indexOfSource(const QList<varavir::ScraperSource> &list, const varavir::ScraperSource &source);

Q_SIGNALS:
    void statusTextChanged();

private:
    struct PlayableSource {
        varavir::ScraperServer server;
        varavir::ScraperSource source;
        varavir::ServerSourcesResult result;
    };

    QCoro::Task<> onInitializeRequested(VaravirPlayerInitializeRequested event, Emitter &emit);
    QCoro::Task<> onChangeServerRequested(VaravirPlayerChangeServerRequested event, Emitter &emit);
    QCoro::Task<> onChangeSourceRequested(VaravirPlayerChangeSourceRequested event, Emitter &emit);
    QCoro::Task<> onPlaybackFailedRequested(VaravirPlayerPlaybackFailedRequested event, Emitter &emit);

    void publishServers(Emitter &emit);
    void emitReady(Emitter &emit, const QList<varavir::ScraperSource> &sources, const varavir::ScraperServer &server,
                   const varavir::ScraperSource &source);
    // A start that found nothing to play: no servers or sources, the counts it has.
    void emitStartError(Emitter &emit, PlayerStatusKey key);
    // Adds the provider's result, or replaces the one it already has.
    void addResult(varavir::ServerSourcesResult result);
    QList<varavir::ScraperServer> resultServers() const;
    const varavir::ServerSourcesResult *resultFor(int serverId) const;
    std::optional<PlayableSource> findNextPlayableSource() const;
    std::optional<PlayableSource> findFirstPlayableSource() const;
    bool isCurrentOperation(int operation) const { return operation == m_operation && !isClosed(); }

    std::shared_ptr<VaravirStreamingRepository> m_repository;
    std::optional<VaravirPlayerInitializeRequested> m_request;
    bool m_isAnime = false;
    QString m_audioPreference = QString::fromLatin1(AudioLanguageUtils::originalLanguage);
    QString m_session; // of the current start
    QMap<int, int> m_seasonEpisodeCounts;
    QList<varavir::ServerSourcesResult> m_results;
    QSet<QString> m_failed;
    int m_operation = 0;
    int m_reloadCount = 0;
};

} // namespace velmora
