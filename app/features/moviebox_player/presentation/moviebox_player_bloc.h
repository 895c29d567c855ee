#pragma once

// The MovieBox player's state machine: the streams of one film or episode, ordered by the
// audio-language preference and quality; subtitles and season counts merged in as they
// arrive; a failing stream tried once more, then the next one. Starts are numbered and a
// newer start drops every result of an older one.

#include "core/api/api_options.h"
#include "core/bloc/bloc.h"
#include "core/playback/player_status.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "core/playback/source_player_support.h"
#include "core/playback/title_extras_loader.h"

#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace velmora {

struct MovieBoxPlayerInitializeRequested : SourcePlayerStartArguments {
    QString year;

    // From a route's argument map (same keys as the fields).
    static MovieBoxPlayerInitializeRequested fromMap(const QVariantMap &arguments);
};
struct MovieBoxMetadataLoaded {
    int operationId = 0;
    std::optional<SubtitleSourceList> subtitles;
    std::optional<QMap<int, int>> seasonEpisodeCounts;
};
struct MovieBoxPlayerChangeSourceRequested {
    MovieBoxSource source;
    qint64 startPositionMs = 0;
};
struct MovieBoxPlayerPlaybackFailedRequested {};

using MovieBoxPlayerEvent = std::variant<MovieBoxPlayerInitializeRequested, MovieBoxMetadataLoaded,
                                         MovieBoxPlayerChangeSourceRequested, MovieBoxPlayerPlaybackFailedRequested>;

// What every state carries.
struct MovieBoxPlayerStateBase {
    QList<MovieBoxSource> sources;
    std::optional<MovieBoxSource> currentSource;
    QMap<int, int> seasonEpisodeCounts;
};
struct MovieBoxPlayerInitial : MovieBoxPlayerStateBase {};
struct MovieBoxPlayerResolving : MovieBoxPlayerStateBase {
    PlayerStatusKey statusKey = PlayerStatusKey::fetchingSourceStreams;
    QString serverName = QStringLiteral("Server 1");
    PlayerFailureCause failureCause = PlayerFailureCause::none;
};
struct MovieBoxPlayerReady : MovieBoxPlayerStateBase, PlayerReadyTitle {
    QString url;
    QMap<QString, QString> headers;
};
struct MovieBoxPlayerError : MovieBoxPlayerStateBase {
    PlayerFailureCause failureCause = PlayerFailureCause::none; // none: nothing playable was found
};

using MovieBoxPlayerState =
    std::variant<MovieBoxPlayerInitial, MovieBoxPlayerResolving, MovieBoxPlayerReady, MovieBoxPlayerError>;

class MovieBoxPlayerBloc : public Bloc<MovieBoxPlayerEvent, MovieBoxPlayerState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(bool resolving READ isResolving NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ isFailed NOTIFY stateChanged)
    Q_PROPERTY(int statusKey READ statusKey NOTIFY stateChanged)
    Q_PROPERTY(QString serverName READ serverName NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString url READ url NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap headers READ headers NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)
    Q_PROPERTY(int mediaId READ mediaId NOTIFY stateChanged)
    Q_PROPERTY(int seasonNumber READ seasonNumber NOTIFY stateChanged)
    Q_PROPERTY(int episodeNumber READ episodeNumber NOTIFY stateChanged)
    Q_PROPERTY(qint64 startPositionMs READ startPositionMs NOTIFY stateChanged)
    Q_PROPERTY(int reloadCount READ reloadCount NOTIFY stateChanged)
    Q_PROPERTY(QVariantList sources READ sourceList NOTIFY stateChanged)
    Q_PROPERTY(int currentSourceIndex READ currentSourceIndex NOTIFY stateChanged)
    Q_PROPERTY(QVariantList subtitles READ subtitleList NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap seasonEpisodeCounts READ seasonEpisodeCountMap NOTIFY stateChanged)
public:
    explicit MovieBoxPlayerBloc(std::shared_ptr<MovieBoxStreamingRepository> repository, QObject *parent = nullptr);

    // Screens: a start (the route's argument keys), a source picked from `sources`, and
    // "Try another source" on the playback-error view.
    Q_INVOKABLE void initializeRequested(const QVariantMap &arguments)
    {
        add(MovieBoxPlayerInitializeRequested::fromMap(arguments));
    }
    Q_INVOKABLE void changeSourceRequested(int index, qint64 startPositionMs);
    Q_INVOKABLE void playbackFailedRequested() { add(MovieBoxPlayerPlaybackFailedRequested{}); }

    const MovieBoxPlayerStateBase &base() const;
    bool isResolving() const { return stateIs<MovieBoxPlayerResolving>(); }
    bool isReady() const { return stateIs<MovieBoxPlayerReady>(); }
    bool isFailed() const { return stateIs<MovieBoxPlayerError>(); }
    int statusKey() const; // a PlayerStatusKey, -1 outside the resolving state
    QString serverName() const;
    QString statusText() const;
    QString errorMessage() const;
    QString url() const;
    QVariantMap headers() const;
    QString title() const;
    QString subtitle() const;
    int mediaId() const;
    int seasonNumber() const;   // 0 when none
    int episodeNumber() const;  // 0 when none
    qint64 startPositionMs() const;
    int reloadCount() const;
    QVariantList sourceList() const;
    int currentSourceIndex() const; // -1 when none
    QVariantList subtitleList() const;
    QVariantMap seasonEpisodeCountMap() const;

    // Stable sort: preference rank (the provider as label), then the larger quality number.
    static QList<MovieBoxSource> orderSources(QList<MovieBoxSource> sources, const QString &audioPreference);
    // The first run of digits in a quality text; 0 when there is none.
    static int qualityNumber(const QString &quality);
    // The same entry of the list: address, provider and quality equal.
    static bool sameSource(const MovieBoxSource &a, const MovieBoxSource &b);
    // Embedded then server tracks, numbered where a language occurs in both, grouped by language.
    static SubtitleSourceList mergeSubtitles(const SubtitleSourceList &embedded, const SubtitleSourceList &server);

Q_SIGNALS:
    void statusTextChanged();

private:
    QCoro::Task<> onInitialize(MovieBoxPlayerInitializeRequested event, Emitter &emit);
    QCoro::Task<> onMetadataLoaded(MovieBoxMetadataLoaded event, Emitter &emit);
    QCoro::Task<> onChangeSource(MovieBoxPlayerChangeSourceRequested event, Emitter &emit);
    QCoro::Task<> onPlaybackFailed(MovieBoxPlayerPlaybackFailedRequested event, Emitter &emit);

    void emitReady(Emitter &emit, const MovieBoxSource &source, std::optional<qint64> startPositionMs, bool reopen);
    void refreshSubtitles();
    std::optional<MovieBoxSource> findNextPlayableSource() const;
    std::optional<MovieBoxSource> findFirstPlayable() const;
    bool isCurrentOperation(int operation) const { return operation == m_operation && !isClosed(); }

    std::shared_ptr<MovieBoxStreamingRepository> m_repository;
    // The start being served; absent before the first.
    std::optional<MovieBoxPlayerInitializeRequested> m_request;
    QString m_audioPreference = QString::fromLatin1(AudioLanguageUtils::originalLanguage);
    QList<MovieBoxSource> m_sources;
    SubtitleSourceList m_embeddedSubtitles;
    SubtitleSourceList m_serverSubtitles;
    SubtitleSourceList m_mergedSubtitles;
    QMap<int, int> m_seasonEpisodeCounts;
    QSet<QString> m_failedUrls;
    QSet<QString> m_retriedUrls;
    int m_operation = 0;
    int m_reloadCount = 0;
    TitleExtrasLoader m_extras;
};

} // namespace velmora
