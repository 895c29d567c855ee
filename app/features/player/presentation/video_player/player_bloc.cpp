#include "features/player/presentation/video_player/player_bloc.h"

#include "core/playback/audio_language_utils.h"
#include "core/playback/server_name_helper.h"
#include "core/playback/source_player_support.h"
#include "l10n/current_catalogue.h"

#include <algorithm>

namespace velmora {

PlayerInitializeRequested PlayerInitializeRequested::fromMap(const QVariantMap &arguments)
{
    PlayerInitializeRequested event;
    event.mediaId = sourceArgumentInt(arguments, QStringLiteral("mediaId")).value_or(0);
    if (arguments.contains(QStringLiteral("mediaType")))
        event.mediaType = arguments.value(QStringLiteral("mediaType")).toString();
    event.title = arguments.value(QStringLiteral("title")).toString();
    if (const QVariant subtitle = arguments.value(QStringLiteral("subtitle")); subtitle.typeId() == QMetaType::QString)
        event.subtitle = subtitle.toString();
    event.seasonNumber = sourceArgumentInt(arguments, QStringLiteral("seasonNumber"));
    event.episodeNumber = sourceArgumentInt(arguments, QStringLiteral("episodeNumber"));
    if (const auto start = sourceArgumentInt(arguments, QStringLiteral("startPositionMs")))
        event.startPositionMs = *start;
    if (arguments.contains(QStringLiteral("flag")))
        event.flag = arguments.value(QStringLiteral("flag")).toBool();
    if (arguments.contains(QStringLiteral("isOffline")))
        event.isOffline = arguments.value(QStringLiteral("isOffline")).toBool();
    if (const QVariant url = arguments.value(QStringLiteral("streamUrl")); url.typeId() == QMetaType::QString)
        event.streamUrl = url.toString();
    if (arguments.contains(QStringLiteral("subtitles"))) {
        SubtitleSourceList subtitles;
        for (const QVariant &entry : arguments.value(QStringLiteral("subtitles")).toList())
            if (entry.canConvert<SubtitleSource>())
                subtitles << entry.value<SubtitleSource>();
        event.subtitles = subtitles;
    }
    if (arguments.contains(QStringLiteral("preferredAudioLanguage")))
        event.preferredAudioLanguage = arguments.value(QStringLiteral("preferredAudioLanguage")).toString();
    event.lastSelectedAudioLanguage = arguments.value(QStringLiteral("lastSelectedAudioLanguage")).toString();
    return event;
}

PlayerBloc::PlayerBloc(std::shared_ptr<StreamingRepository> repository, QObject *parent)
    : Bloc(PlayerInitial{}, parent), m_repository(std::move(repository))
{
    on<PlayerInitializeRequested>(&PlayerBloc::onInitialize);
    on<PlayerServerAnswered>(&PlayerBloc::onServerAnswered);
    on<PlayerMetadataLoaded>(&PlayerBloc::onMetadataLoaded);
    on<PlayerPlaybackFailed>(&PlayerBloc::onPlaybackFailed);
    on<PlayerChangeSourceRequested>(&PlayerBloc::onChangeSource);

    // A closed player has no use for the tracks still being fetched.
    connect(this, &BlocBase::closedChanged, this, [this] { m_extras.cancel(); });
    connect(this, &BlocBase::stateChanged, this, &PlayerBloc::statusTextChanged);
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &PlayerBloc::statusTextChanged);
}

// ---- reads ------------------------------------------------------------------------------------

const PlayerStateBase &PlayerBloc::base() const
{
    return std::visit([](const auto &s) -> const PlayerStateBase & { return s; }, state());
}

bool PlayerBloc::isOffline() const
{
    const auto *ready = stateAs<PlayerReady>();
    return ready && ready->isOffline;
}

QString PlayerBloc::url() const
{
    const auto *ready = stateAs<PlayerReady>();
    return ready ? ready->url : QString();
}

QString PlayerBloc::statusText() const
{
    const AppLocalizations &messages = CurrentCatalogue::instance().messages();
    if (const auto *resolving = stateAs<PlayerResolving>())
        return localizedPlayerStatus(messages, resolving->statusKey, resolving->serverName);
    if (const auto *error = stateAs<PlayerError>())
        return localizedPlayerStatus(messages, error->statusKey, error->serverName, error->failureCause);
    return {};
}

QList<ScraperSource> PlayerBloc::orderSources(QList<ScraperSource> sources, const QString &audioPreference)
{
    std::stable_sort(sources.begin(), sources.end(), [&](const ScraperSource &a, const ScraperSource &b) {
        return AudioLanguageUtils::preferenceRank(a, audioPreference, a.label)
             < AudioLanguageUtils::preferenceRank(b, audioPreference, b.label);
    });
    return sources;
}

QString PlayerBloc::sourceKey(int server, int source)
{
    return QString::number(server) + QLatin1Char(':') + QString::number(source);
}

PlayerStateBase PlayerBloc::snapshot() const
{
    return PlayerStateBase{m_servers, m_currentServer, m_currentSource, m_seasonEpisodeCounts};
}

// ---- handlers ---------------------------------------------------------------------------------

QCoro::Task<> PlayerBloc::onInitialize(PlayerInitializeRequested event, Emitter &emit)
{
    const int operation = ++m_operation;
    m_extras.cancel();
    m_request = event;
    m_audioPreference = AudioLanguageUtils::resolvePreference(event.lastSelectedAudioLanguage,
                                                              event.preferredAudioLanguage);
    m_servers.clear();
    m_currentServer.reset();
    m_currentSource.reset();
    m_handedOverUrl.reset();
    m_subtitles = event.subtitles.value_or(SubtitleSourceList{});
    m_seasonEpisodeCounts.clear();
    m_failed.clear();
    m_waitingForServer = false;

    const QString handedOver = event.streamUrl.value_or(QString()).trimmed();
    if (event.isOffline.value_or(false)) {
        // The downloaded file: no server, no source, no lookup.
        ScraperServer offline;
        offline.name = QString::fromLatin1(offlineServerName);
        m_servers = {PlayerServerEntry{offline, {}, PlayerServerEntry::Answer::Sources}};
        m_currentServer = 0;
        m_handedOverUrl = handedOver;
        emitHandedOver(emit, true);
        co_return;
    }

    if (!handedOver.isEmpty()) {
        // Another player's stream plays at once; the lookup fills the lists behind it.
        m_handedOverUrl = handedOver;
        emitHandedOver(emit, true);
    } else {
        emitResolving(emit, PlayerStatusKey::loadingAllStreams);
    }

    if (!event.subtitles || event.subtitles->isEmpty())
        track(m_extras.subtitles<PlayerMetadataLoaded>(this, m_repository, operation, event));
    if (event.mediaType == QLatin1String("tv"))
        track(TitleExtrasLoader::seasonCounts<PlayerMetadataLoaded>(this, m_repository, operation, event.mediaId));

    QList<ScraperServer> servers;
    try {
        std::shared_ptr<StreamingRepository> repository = m_repository;
        auto lookup = repository->getServers();
        servers = co_await std::move(lookup);
    } catch (const std::exception &failure) {
        if (!isCurrentOperation(operation) || m_handedOverUrl)
            co_return;
        PlayerError error;
        static_cast<PlayerStateBase &>(error) = snapshot();
        error.statusKey = PlayerStatusKey::failedToInitialize;
        error.failureCause = playerFailureCauseOf(failure);
        qWarning("The streaming servers could not be listed: %s", failure.what());
        emit(std::move(error));
        co_return;
    }
    if (!isCurrentOperation(operation))
        co_return;
    for (const ScraperServer &server : servers)
        if (server.isActive)
            m_servers << PlayerServerEntry{server, {}, PlayerServerEntry::Answer::Pending};
    if (m_servers.isEmpty()) {
        if (m_handedOverUrl)
            co_return;
        PlayerError error;
        error.statusKey = PlayerStatusKey::noActiveServers;
        emit(std::move(error));
        co_return;
    }
    if (m_handedOverUrl)
        reemitReady(emit);
    else if (m_waitingForServer)
        emitResolving(emit, PlayerStatusKey::loadingServer, ServerNameHelper::getName(&m_servers.first().server));
    else
        emitResolving(emit, PlayerStatusKey::loadingAllStreams);
    // Every server at once: the first with sources starts playback.
    for (int i = 0; i < m_servers.size(); ++i)
        track(askServer(operation, i, m_servers.at(i).server, event));
}

QCoro::Task<> PlayerBloc::askServer(int operation, int serverIndex, ScraperServer server,
                                    PlayerInitializeRequested request)
{
    PlayerServerAnswered answer{operation, serverIndex, {}, false};
    try {
        std::shared_ptr<StreamingRepository> repository = m_repository;
        auto lookup = repository->getSources(server.id, request.mediaId, request.mediaType, request.seasonNumber,
                                             request.episodeNumber);
        answer.sources = co_await std::move(lookup);
    } catch (const std::exception &) {
        answer.failed = true;
    }
    if (isCurrentOperation(operation))
        add(std::move(answer));
}

QCoro::Task<> PlayerBloc::onServerAnswered(PlayerServerAnswered event, Emitter &emit)
{
    if (!isCurrentOperation(event.operation) || event.serverIndex < 0 || event.serverIndex >= m_servers.size())
        co_return;
    PlayerServerEntry &entry = m_servers[event.serverIndex];
    entry.sources = orderSources(event.sources, m_audioPreference);
    entry.answer = event.failed ? PlayerServerEntry::Answer::Failed : PlayerServerEntry::Answer::Sources;

    if (stateIs<PlayerReady>()) {
        reemitReady(emit); // the lists grow behind the stream that plays
        co_return;
    }
    if (m_waitingForServer) {
        playNextAvailable(emit);
        co_return;
    }
    if (!stateIs<PlayerResolving>())
        co_return;
    if (!entry.sources.isEmpty()) {
        emitReady(emit, event.serverIndex, 0, m_request->startPositionMs, true);
        co_return;
    }
    const bool anyPending = std::any_of(m_servers.cbegin(), m_servers.cend(), [](const PlayerServerEntry &e) {
        return e.answer == PlayerServerEntry::Answer::Pending;
    });
    if (!anyPending) {
        PlayerError error;
        static_cast<PlayerStateBase &>(error) = snapshot();
        error.statusKey = PlayerStatusKey::noStreamSources;
        emit(std::move(error));
        co_return;
    }
    emitResolving(emit, event.failed ? PlayerStatusKey::couldNotResolveServer : PlayerStatusKey::noSourcesFromServer,
                  ServerNameHelper::getName(&entry.server));
}

QCoro::Task<> PlayerBloc::onMetadataLoaded(PlayerMetadataLoaded event, Emitter &emit)
{
    if (!isCurrentOperation(event.operation))
        co_return;
    if (event.subtitles)
        m_subtitles = *event.subtitles;
    if (event.seasonEpisodeCounts)
        m_seasonEpisodeCounts = *event.seasonEpisodeCounts;
    if (stateIs<PlayerReady>())
        reemitReady(emit);
}

QCoro::Task<> PlayerBloc::onPlaybackFailed(PlayerPlaybackFailed, Emitter &emit)
{
    if (!m_request)
        co_return;
    if (m_request->isOffline.value_or(false)) {
        PlayerError error;
        static_cast<PlayerStateBase &>(error) = snapshot();
        emit(std::move(error));
        co_return;
    }
    if (stateIs<PlayerError>()) {
        // Nothing is left to try (no servers, no sources, a failed lookup, every source
        // failed): the error view's way on looks them up again.
        add(*m_request);
        co_return;
    }
    if (m_handedOverUrl)
        m_handedOverUrl.reset();
    else if (m_currentServer && m_currentSource)
        m_failed.insert(sourceKey(*m_currentServer, *m_currentSource));
    playNextAvailable(emit);
}

QCoro::Task<> PlayerBloc::onChangeSource(PlayerChangeSourceRequested event, Emitter &emit)
{
    if (!m_request || m_request->isOffline.value_or(false) || event.serverIndex < 0
        || event.serverIndex >= m_servers.size())
        co_return;
    const PlayerServerEntry &entry = m_servers.at(event.serverIndex);
    if (event.sourceIndex < 0 || event.sourceIndex >= entry.sources.size())
        co_return;
    // Picked by hand: it gets its chance again.
    m_failed.remove(sourceKey(event.serverIndex, event.sourceIndex));
    const bool playing = !m_handedOverUrl && m_currentServer == event.serverIndex
                         && m_currentSource == event.sourceIndex && stateIs<PlayerReady>();
    m_handedOverUrl.reset();
    m_waitingForServer = false;
    emitReady(emit, event.serverIndex, event.sourceIndex, event.startPositionMs, !playing);
}

// ---- steps ------------------------------------------------------------------------------------

void PlayerBloc::playNextAvailable(Emitter &emit)
{
    // The rest of the current server, then the servers after it, then those before it.
    const int count = int(m_servers.size());
    const int first = m_currentServer.value_or(0);
    for (int step = 0; step < count; ++step) {
        const int server = (first + step) % count;
        const int sources = int(m_servers.at(server).sources.size());
        const int from = step == 0 ? m_currentSource.value_or(0) : 0;
        for (int k = 0; k < sources; ++k) {
            const int source = (from + k) % sources;
            if (m_failed.contains(sourceKey(server, source)))
                continue;
            m_waitingForServer = false;
            emitReady(emit, server, source, m_request->startPositionMs, true);
            return;
        }
    }
    const auto pending = std::find_if(m_servers.cbegin(), m_servers.cend(), [](const PlayerServerEntry &e) {
        return e.answer == PlayerServerEntry::Answer::Pending;
    });
    if (pending != m_servers.cend() || m_servers.isEmpty()) {
        // A server still to answer (or the list itself) may have one.
        m_waitingForServer = true;
        if (pending != m_servers.cend())
            emitResolving(emit, PlayerStatusKey::loadingServer, ServerNameHelper::getName(&pending->server));
        else
            emitResolving(emit, PlayerStatusKey::loadingAllStreams);
        return;
    }
    m_waitingForServer = false;
    const bool anySource = std::any_of(m_servers.cbegin(), m_servers.cend(),
                                       [](const PlayerServerEntry &e) { return !e.sources.isEmpty(); });
    PlayerError error;
    static_cast<PlayerStateBase &>(error) = snapshot();
    error.statusKey = anySource ? PlayerStatusKey::playbackFailedAllStreams : PlayerStatusKey::noStreamSources;
    emit(std::move(error));
}

void PlayerBloc::emitReady(Emitter &emit, int server, int source, std::optional<qint64> startPositionMs, bool reopen)
{
    m_currentServer = server;
    m_currentSource = source;
    const ScraperSource &chosen = m_servers.at(server).sources.at(source);
    PlayerReady ready = readyFor(chosen.url, startPositionMs, reopen);
    for (const auto &[name, value] : chosen.headers)
        ready.headers.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    ready.hls = chosen.isHls();
    emit(std::move(ready));
}

void PlayerBloc::emitHandedOver(Emitter &emit, bool reopen)
{
    PlayerReady ready = readyFor(*m_handedOverUrl, m_request->startPositionMs, reopen);
    ready.isOffline = m_request->isOffline.value_or(false);
    // A downloaded file is played as it is; an address from another player may be a master.
    ready.hls = !ready.isOffline && ready.url.contains(QLatin1String(".m3u8"));
    emit(std::move(ready));
}

PlayerReady PlayerBloc::readyFor(const QString &url, std::optional<qint64> startPositionMs, bool reopen)
{
    PlayerReady ready;
    static_cast<PlayerStateBase &>(ready) = snapshot();
    ready.url = url;
    ready.flag = m_request->flag;
    ready.takeTitle(*m_request, startPositionMs, m_subtitles);
    ready.reloadCount = reopen ? ++m_reloadCount : m_reloadCount;
    return ready;
}

void PlayerBloc::reemitReady(Emitter &emit)
{
    const auto *ready = stateAs<PlayerReady>();
    if (!ready)
        return;
    if (m_handedOverUrl) {
        emitHandedOver(emit, false);
        return;
    }
    if (m_currentServer && m_currentSource)
        emitReady(emit, *m_currentServer, *m_currentSource, ready->startPositionMs, false);
}

void PlayerBloc::emitResolving(Emitter &emit, PlayerStatusKey key, std::optional<QString> serverName)
{
    PlayerResolving resolving;
    static_cast<PlayerStateBase &>(resolving) = snapshot();
    resolving.statusKey = key;
    resolving.serverName = std::move(serverName);
    emit(std::move(resolving));
}

} // namespace velmora
