/*
 * Takes a title from a start request to a playing stream and moves on when that stream fails.
 * Screens call invokables that queue events; the handlers ask the repository, collect each
 * provider's answer in m_results and emit states, which the getters at the end read back. A start
 * must come first, since the other handlers return at once while m_request is unset. The handlers
 * share m_results, whose order is also the fallback order, and m_failed, the sources already given
 * up. Lookups suspend, so the handlers compare their start number after each wait before they
 * touch shared state.
 */
#include "features/varavir_player/presentation/varavir_player_bloc.h"

#include "core/playback/audio_language_utils.h"
#include "core/playback/source_player_support.h"
#include "l10n/current_catalogue.h"

namespace velmora {

using varavir::ScraperServer;
using varavir::ScraperSource;
using varavir::ServerSourcesResult;

VaravirPlayerInitializeRequested VaravirPlayerInitializeRequested::fromMap(const QVariantMap &arguments)
{
    // readFrom fills the fields shared by the source players; only the anime hints are read here.
    // A missing "isAnime" reads as false.
    VaravirPlayerInitializeRequested event;
    event.readFrom(arguments);
    event.isAnime = arguments.value(QStringLiteral("isAnime")).toBool();
    // The type is tested instead of converting, because toInt would also accept text and
    // fractions: [16, "18", 35.0] leaves only 16.
    for (const QVariant &id : arguments.value(QStringLiteral("genreIds")).toList())
        if (id.typeId() == QMetaType::Int || id.typeId() == QMetaType::LongLong || id.typeId() == QMetaType::UInt)
            event.genreIds << id.toInt();
    // The presence of the key decides, not its content: an empty "genreNames" still wins over a
    // filled "genres".
    const QString namesKey = arguments.contains(QStringLiteral("genreNames")) ? QStringLiteral("genreNames")
                                                                              : QStringLiteral("genres");
    for (const QVariant &name : arguments.value(namesKey).toList())
        event.genreNames << name.toString();
    return event;
}

VaravirPlayerBloc::VaravirPlayerBloc(std::shared_ptr<VaravirStreamingRepository> repository, QObject *parent)
    : Bloc(VaravirPlayerInitial{}, parent), m_repository(std::move(repository))
{
    on<VaravirPlayerInitializeRequested>(&VaravirPlayerBloc::onInitializeRequested);
    on<VaravirPlayerChangeServerRequested>(&VaravirPlayerBloc::onChangeServerRequested);
    on<VaravirPlayerChangeSourceRequested>(&VaravirPlayerBloc::onChangeSourceRequested);
    on<VaravirPlayerPlaybackFailedRequested>(&VaravirPlayerBloc::onPlaybackFailedRequested);

    // The status text depends on the state and on the language, so both changes announce it. With
    // the state alone, a text on screen would stay in the old language until the next state.
    connect(this, &BlocBase::stateChanged, this, &VaravirPlayerBloc::statusTextChanged);
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this,
            &VaravirPlayerBloc::statusTextChanged);
}

// ---- handlers ---------------------------------------------------------------------------

QCoro::Task<> VaravirPlayerBloc::onInitializeRequested(VaravirPlayerInitializeRequested event, Emitter &emit)
{
    // Raising the number first outdates every lookup still waiting, of an older start or of a
    // server change. Nothing suspends between here and the resolving state, so no other handler
    // sees a half-cleared start.
    const int operation = ++m_operation;
    m_results.clear();
    m_failed.clear();
    m_seasonEpisodeCounts.clear();
    m_session.clear();
    // Kept beyond this handler: emitReady and the title getters read it, and a retry queues it
    // again. m_reloadCount is not reset with the rest, so the new start's first stream gets a
    // number not used before.
    m_request = event;
    // One of three signs is enough: the flag, the genre id or a genre name containing "anime" in
    // any case, such as "Anime Series".
    m_isAnime = event.isAnime || event.genreIds.contains(16)
        || std::any_of(event.genreNames.cbegin(), event.genreNames.cend(),
                       [](const QString &name) { return name.toLower().contains(QLatin1String("anime")); });
    // Resolved once per start, then handed to every source lookup, including those for a server
    // picked by hand.
    m_audioPreference = AudioLanguageUtils::resolvePreference(event.lastSelectedAudioLanguage,
                                                              event.preferredAudioLanguage);
    emit(VaravirPlayerResolvingStream{});

    // The local copy keeps the repository alive for as long as this coroutine exists, across all
    // its waits.
    std::shared_ptr<VaravirStreamingRepository> repository = m_repository;
    try {
        // Only series have counts; for other titles the map stays empty. Asking before the service
        // check and the session lets even a start error carry the counts.
        if (event.mediaType == QLatin1String("tv")) {
            auto countsLookup = repository->getSeasonEpisodeCounts(event.mediaId);
            QMap<int, int> counts = co_await std::move(countsLookup);
            // While this was suspended, a newer start may have cleared the shared fields or the
            // bloc may have closed. Leaving before the assignment keeps an old title's counts out
            // of the new one; the checks after the later waits do the same for session and
            // sources.
            if (!isCurrentOperation(operation))
                co_return;
            m_seasonEpisodeCounts = std::move(counts);
        }
        // Without a usable service address (unset, or not https) nothing is asked: every
        // request carries the token.
        if (!VaravirStreamingRepository::isConfigured()) {
            emitStartError(emit, PlayerStatusKey::noStreamSources);
            co_return;
        }
        auto sessionLookup = repository->getSessionId(event.mediaId, event.mediaType, event.seasonNumber,
                                                      event.episodeNumber);
        const std::optional<QString> session = co_await std::move(sessionLookup);
        if (!isCurrentOperation(operation))
            co_return;
        // An empty id counts as a failure like an absent one, so no provider is asked without a
        // session.
        if (!session || session->isEmpty()) {
            emitStartError(emit, PlayerStatusKey::failedToCreateSession);
            co_return;
        }
        m_session = *session;

        // The order of the keys is the order of asking, so it settles which provider gets to start
        // playback and, for the most part, the order in which fallback walks the results.
        const QStringList keys = VaravirStreamingRepository::candidateProviders(
            m_isAnime ? std::optional<QStringList>(QStringList{QStringLiteral("anime"), QStringLiteral("animedub")})
                      : std::nullopt,
            m_isAnime);
        // Fast start with the first provider that has sources; the later ones are asked one
        // at a time while that stream plays. The repository never throws: a failed provider
        // is an absent answer and is skipped.
        bool started = false;
        for (const QString &key : keys) {
            if (!isCurrentOperation(operation))
                co_return;
            // m_session can be read here because the check just above shows that no newer start
            // has replaced it.
            auto lookup = repository->getSources(key, m_audioPreference, m_session);
            const std::optional<QList<ScraperSource>> sources = co_await std::move(lookup);
            if (!isCurrentOperation(operation))
                co_return;
            if (!sources || sources->isEmpty())
                continue;
            const ScraperServer server = ScraperServer::forProvider(key);
            // Stored before any state is emitted, because emitReady and publishServers build their
            // server list from m_results and would otherwise leave this provider out.
            addResult(ServerSourcesResult{server, *sources});
            if (!started) {
                started = true;
                // If the first key has no sources and the second has two, the second provider
                // starts with the first of its two; a third that answers later only joins the
                // server list.
                emitReady(emit, *sources, server, sources->first());
            } else {
                publishServers(emit);
            }
        }
        if (!started)
            emitStartError(emit, PlayerStatusKey::noStreamSources);
    } catch (const std::exception &failure) {
        // An outdated start fails silently, or its error would replace the state of the newer one.
        if (!isCurrentOperation(operation))
            co_return;
        VaravirPlayerStreamError error;
        error.statusKey = PlayerStatusKey::failedToInitialize;
        error.failureCause = playerFailureCauseOf(failure);
        qWarning("The streams could not be looked up: %s", failure.what());
        emit(std::move(error));
    }
}

// A provider found in the background joins the servers of the stream that is up; in any other
// state it waits for the next ready state.
void VaravirPlayerBloc::publishServers(Emitter &emit)
{
    const auto *ready = stateAs<VaravirPlayerStreamReady>();
    if (!ready)
        return;
    // Copying the whole state keeps the address, the current source and the reload count, so the
    // screen does not open the stream again.
    VaravirPlayerStreamReady next = *ready;
    next.servers = resultServers();
    // The loop may have asked the playing provider again after it was picked by hand, and
    // addResult then replaced its list; the shown sources follow that.
    if (next.currentServer)
        if (const ServerSourcesResult *own = resultFor(next.currentServer->id))
            next.sources = own->sources;
    next.seasonEpisodeCounts = m_seasonEpisodeCounts;
    emit(std::move(next));
}

QCoro::Task<> VaravirPlayerBloc::onChangeServerRequested(VaravirPlayerChangeServerRequested event, Emitter &emit)
{
    if (!m_request)
        co_return;
    // The number is read, not raised: changing the server leaves the background search of the same
    // start running, and only a new start outdates this request.
    const int operation = m_operation;
    const ScraperServer server = event.server;
    // A provider that already has sources is played from memory, with no request and no resolving
    // state in between.
    if (const ServerSourcesResult *loaded = resultFor(server.id); loaded && !loaded->sources.isEmpty()) {
        // Copied because the pointer looks into m_results, whose entries addResult can replace or
        // move.
        const ServerSourcesResult result = *loaded;
        emitReady(emit, result.sources, result.server, result.sources.first());
        co_return;
    }
    {
        // The old lists stay visible while the new server loads, but the current server is already
        // the new one. The reference points into the present state, so its use ends with the emit.
        const VaravirPlayerStateBase &now = base();
        VaravirPlayerResolvingStream resolving;
        resolving.statusKey = PlayerStatusKey::loadingServer;
        resolving.serverName = server.name;
        resolving.servers = now.servers;
        resolving.sources = now.sources;
        resolving.currentSource = now.currentSource;
        resolving.currentServer = server;
        resolving.seasonEpisodeCounts = m_seasonEpisodeCounts;
        emit(std::move(resolving));
    }
    // Stands for an absent or empty answer; the catch below swaps it for the other key when the
    // lookup throws.
    PlayerStatusKey failure = PlayerStatusKey::noSourcesFromServer;
    try {
        std::shared_ptr<VaravirStreamingRepository> repository = m_repository;
        auto lookup = repository->getSources(server.scraper, m_audioPreference, m_session);
        const std::optional<QList<ScraperSource>> sources = co_await std::move(lookup);
        // A newer start (next episode) has its own session and servers.
        if (!isCurrentOperation(operation))
            co_return;
        if (sources && !sources->isEmpty()) {
            addResult(ServerSourcesResult{server, *sources});
            emitReady(emit, *sources, server, sources->first());
            co_return;
        }
    } catch (const std::exception &) {
        if (!isCurrentOperation(operation))
            co_return;
        failure = PlayerStatusKey::couldNotResolveServer;
    }
    // No current source is set, so a playback failure reported in this state takes the branch that
    // looks for the first unfailed source of any provider.
    VaravirPlayerStreamError error;
    error.statusKey = failure;
    error.serverName = server.name;
    error.servers = base().servers;
    error.currentServer = server;
    error.seasonEpisodeCounts = m_seasonEpisodeCounts;
    emit(std::move(error));
}

QCoro::Task<> VaravirPlayerBloc::onChangeSourceRequested(VaravirPlayerChangeSourceRequested event, Emitter &emit)
{
    // Nothing is fetched here: the choice needs a current server whose result is already loaded,
    // and is otherwise ignored.
    if (!m_request || !base().currentServer)
        co_return;
    const ServerSourcesResult *result = resultFor(base().currentServer->id);
    if (!result)
        co_return;
    const ServerSourcesResult chosen = *result;
    // Picked by hand: it gets its chance again.
    m_failed.remove(sourceKey(chosen.server, event.source));
    emitReady(emit, chosen.sources, chosen.server, event.source);
}

QCoro::Task<> VaravirPlayerBloc::onPlaybackFailedRequested(VaravirPlayerPlaybackFailedRequested, Emitter &emit)
{
    if (!m_request)
        co_return;
    // A copy, since the emits below replace the state while the final error still needs its server
    // and sources.
    const VaravirPlayerStateBase now = base();
    // With orion holding A and B and vela holding C, failures lead from A to B to C and then to
    // the final error. This branch serves errors that have no source to move on from, such as a
    // failed start.
    if (!now.currentServer || !now.currentSource) {
        // An error with nothing playing: take the first unfailed source found so far, or
        // look everything up again.
        if (!stateIs<VaravirPlayerStreamError>())
            co_return;
        // Queuing the stored request runs a complete new start, which also clears m_failed, so
        // sources that failed before get another try.
        if (const auto first = findFirstPlayableSource())
            emitReady(emit, first->result.sources, first->server, first->source);
        else
            add(*m_request);
        co_return;
    }
    const QString key = sourceKey(*now.currentServer, *now.currentSource);
    // The final error below keeps its server and source, so further reports in that state produce
    // the same key and end here.
    if (m_failed.contains(key))
        co_return; // already handled
    // Marked before the search, because findNextPlayableSource can fall back to a search from the
    // top, which would otherwise return this very source.
    m_failed.insert(key);
    if (const auto next = findNextPlayableSource()) {
        emitReady(emit, next->result.sources, next->server, next->source);
        co_return;
    }
    VaravirPlayerStreamError error;
    error.statusKey = PlayerStatusKey::playbackFailedAllStreams;
    // Taken from m_results and not from the old state, so it includes providers that answered
    // since that state was emitted.
    error.servers = resultServers();
    error.currentServer = now.currentServer;
    error.currentSource = now.currentSource;
    error.sources = now.sources;
    error.seasonEpisodeCounts = m_seasonEpisodeCounts;
    emit(std::move(error));
}

// ---- steps ------------------------------------------------------------------------------

void VaravirPlayerBloc::emitReady(Emitter &emit, const QList<ScraperSource> &sources, const ScraperServer &server,
                                  const ScraperSource &source)
{
    // Needs m_request to be set; every handler that calls this has either just stored it or
    // checked it.
    VaravirPlayerStreamReady ready;
    ready.servers = resultServers();
    ready.currentServer = server;
    ready.sources = sources;
    ready.currentSource = source;
    ready.seasonEpisodeCounts = m_seasonEpisodeCounts;
    ready.url = source.url;
    ready.title = m_request->title;
    ready.subtitle = m_request->subtitle;
    ready.id = m_request->mediaId;
    ready.mediaType = m_request->mediaType;
    ready.seasonNumber = m_request->seasonNumber;
    ready.episodeNumber = m_request->episodeNumber;
    ready.startPositionMs = m_request->startPositionMs;
    ready.isContinuation = m_request->isContinuation;
    // The stream already playing, picked again, is not opened again.
    const auto *playing = stateAs<VaravirPlayerStreamReady>();
    // Compares with the state before the emit. While A plays with count 3, picking A again keeps 3
    // and picking B gives 4. After a resolving or error state even A gets a new count, since no
    // stream is ready then.
    const bool same = playing && playing->currentServer && playing->currentServer->id == server.id
        && playing->currentSource && sameSource(*playing->currentSource, source);
    ready.reloadCount = same ? m_reloadCount : ++m_reloadCount;
    emit(std::move(ready));
}

void VaravirPlayerBloc::emitStartError(Emitter &emit, PlayerStatusKey key)
{
    VaravirPlayerStreamError error;
    error.statusKey = key;
    error.seasonEpisodeCounts = m_seasonEpisodeCounts;
    emit(std::move(error));
}

void VaravirPlayerBloc::addResult(ServerSourcesResult result)
{
    // Replaced in place, so a provider asked twice keeps its position and the fallback order does
    // not shift. Only an unknown server id is appended.
    for (ServerSourcesResult &existing : m_results) {
        if (existing.server.id == result.server.id) {
            existing = std::move(result);
            return;
        }
    }
    m_results << std::move(result);
}

QList<ScraperServer> VaravirPlayerBloc::resultServers() const
{
    QList<ScraperServer> servers;
    for (const ServerSourcesResult &result : m_results)
        servers << result.server;
    return servers;
}

const ServerSourcesResult *VaravirPlayerBloc::resultFor(int serverId) const
{
    // The pointer holds only until m_results changes; callers copy the result before emitting or
    // waiting.
    for (const ServerSourcesResult &result : m_results)
        if (result.server.id == serverId)
            return &result;
    return nullptr;
}

QString VaravirPlayerBloc::sourceKey(const ScraperServer &server, const ScraperSource &source)
{
    // The server id is part of the key, so an address that fails at one provider stays untried at
    // another. Server 2 with a source that has no url and the id "b" gives "2::b".
    return QString::number(server.id) + QStringLiteral("::") + (source.url.isEmpty() ? source.id : source.url);
}

bool VaravirPlayerBloc::sameSource(const ScraperSource &a, const ScraperSource &b)
{
    // The address decides only when both have one; otherwise the ids are compared. The server
    // plays no part, so callers that span providers must compare it themselves.
    if (!a.url.isEmpty() && !b.url.isEmpty())
        return a.url == b.url;
    return a.id == b.id;
}

int VaravirPlayerBloc::indexOfSource(const QList<ScraperSource> &list, const ScraperSource &source)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (sameSource(list.at(i), source))
            return int(i);
    return -1;
}

std::optional<VaravirPlayerBloc::PlayableSource> VaravirPlayerBloc::findNextPlayableSource() const
{
    // Searches forward from the current source, first in its own provider and then in those after
    // it, and does not wrap around. Without a known position it searches from the top.
    const VaravirPlayerStateBase &now = base();
    if (!now.currentServer || !now.currentSource)
        return findFirstPlayableSource();
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_results.size(); ++i)
        if (m_results.at(i).server.id == now.currentServer->id) {
            at = i;
            break;
        }
    if (at < 0)
        return findFirstPlayableSource();
    const ServerSourcesResult &own = m_results.at(at);
    const int index = indexOfSource(own.sources, *now.currentSource);
    // With A, B and C in the list and B playing, only C is considered; A, though unfailed, is
    // passed over. A source no longer in a replaced list gives -1, and the search goes on with the
    // next provider.
    if (index >= 0)
        for (qsizetype k = index + 1; k < own.sources.size(); ++k)
            if (!m_failed.contains(sourceKey(own.server, own.sources.at(k))))
                return PlayableSource{own.server, own.sources.at(k), own};
    for (qsizetype i = at + 1; i < m_results.size(); ++i)
        for (const ScraperSource &source : m_results.at(i).sources)
            if (!m_failed.contains(sourceKey(m_results.at(i).server, source)))
                return PlayableSource{m_results.at(i).server, source, m_results.at(i)};
    return std::nullopt;
}

std::optional<VaravirPlayerBloc::PlayableSource> VaravirPlayerBloc::findFirstPlayableSource() const
{
    // Takes the earliest source in provider order that has not failed, whatever was playing
    // before.
    for (const ServerSourcesResult &result : m_results)
        for (const ScraperSource &source : result.sources)
            if (!m_failed.contains(sourceKey(result.server, source)))
                return PlayableSource{result.server, source, result};
    return std::nullopt;
}

// ---- what the screens read --------------------------------------------------------------

const VaravirPlayerStateBase &VaravirPlayerBloc::base() const
{
    // Each state derives from the base, so one lambda serves all; its explicit return type gives
    // visit the single type it requires and avoids a copy. The reference lasts only until the next
    // state.
    return std::visit([](const auto &s) -> const VaravirPlayerStateBase & { return s; }, state());
}

void VaravirPlayerBloc::changeServerRequested(const QString &providerKey)
{
    // A listed server is matched by its exact key. Otherwise the trimmed key makes a new one, so a
    // provider that has not answered yet can be picked; a blank key does nothing.
    for (const ScraperServer &server : base().servers)
        if (server.scraper == providerKey) {
            add(VaravirPlayerChangeServerRequested{server});
            return;
        }
    if (!providerKey.trimmed().isEmpty())
        add(VaravirPlayerChangeServerRequested{ScraperServer::forProvider(providerKey.trimmed())});
}

void VaravirPlayerBloc::changeSourceRequested(int index)
{
    // The index is turned into a source at once, so a list that changes before the event is
    // handled cannot shift the choice. An index out of range is ignored.
    const auto &sources = base().sources;
    if (index >= 0 && index < sources.size())
        add(VaravirPlayerChangeSourceRequested{sources.at(index)});
}

int VaravirPlayerBloc::statusKey() const
{
    if (const auto *resolving = stateAs<VaravirPlayerResolvingStream>())
        return int(resolving->statusKey);
    if (const auto *error = stateAs<VaravirPlayerStreamError>())
        return int(error->statusKey);
    return -1;
}

QString VaravirPlayerBloc::serverName() const
{
    if (const auto *resolving = stateAs<VaravirPlayerResolvingStream>())
        return resolving->serverName.value_or(QString());
    if (const auto *error = stateAs<VaravirPlayerStreamError>())
        return error->serverName.value_or(QString());
    return QString();
}

QString VaravirPlayerBloc::statusText() const
{
    // Built anew at each read from the catalogue in use, which is why a language change needs only
    // the signal and no new state.
    const AppLocalizations &messages = CurrentCatalogue::instance().messages();
    if (const auto *resolving = stateAs<VaravirPlayerResolvingStream>())
        return localizedPlayerStatus(messages, resolving->statusKey, resolving->serverName, resolving->failureCause);
    if (const auto *error = stateAs<VaravirPlayerStreamError>())
        return localizedPlayerStatus(messages, error->statusKey, error->serverName, error->failureCause);
    return QString();
}

QString VaravirPlayerBloc::url() const
{
    // Empty outside the ready state, so a server change that has to load takes the old address
    // away until the new stream is ready.
    const auto *ready = stateAs<VaravirPlayerStreamReady>();
    return ready ? ready->url : QString();
}

// Read from the request and not from the state, so the title and the fields below stay available
// while resolving and after an error.
QString VaravirPlayerBloc::title() const { return m_request ? m_request->title : QString(); }

QString VaravirPlayerBloc::subtitle() const { return m_request ? m_request->subtitle.value_or(QString()) : QString(); }

int VaravirPlayerBloc::mediaId() const { return m_request ? m_request->mediaId : 0; }

// Until the first start there is no request, and the type reads as "movie".
QString VaravirPlayerBloc::mediaType() const { return m_request ? m_request->mediaType : QStringLiteral("movie"); }

int VaravirPlayerBloc::seasonNumber() const { return m_request ? m_request->seasonNumber.value_or(0) : 0; }

int VaravirPlayerBloc::episodeNumber() const { return m_request ? m_request->episodeNumber.value_or(0) : 0; }

qint64 VaravirPlayerBloc::startPositionMs() const
{
    const auto *ready = stateAs<VaravirPlayerStreamReady>();
    return ready ? ready->startPositionMs.value_or(0) : 0;
}

int VaravirPlayerBloc::reloadCount() const
{
    // Reads 0 while resolving or after an error; the next ready state continues from
    // m_reloadCount, not from 0.
    const auto *ready = stateAs<VaravirPlayerStreamReady>();
    return ready ? ready->reloadCount : 0;
}

QVariantList VaravirPlayerBloc::serverList() const { return sourceVariantList(base().servers); }

QVariantMap VaravirPlayerBloc::currentServerMap() const
{
    const auto &server = base().currentServer;
    return server ? server->toVariantMap() : QVariantMap();
}

QVariantList VaravirPlayerBloc::sourceList() const { return sourceVariantList(base().sources); }

int VaravirPlayerBloc::currentSourceIndex() const
{
    // The position refers to the same list that changeSourceRequested indexes; -1 means no current
    // source, or one the list does not hold.
    const auto &now = base();
    return now.currentSource ? indexOfSource(now.sources, *now.currentSource) : -1;
}

QVariantMap VaravirPlayerBloc::currentSourceMap() const
{
    const auto &source = base().currentSource;
    return source ? source->toVariantMap() : QVariantMap();
}

// Reads the counts in the state, so freshly fetched ones show only once the next state carries
// them.
QVariantMap VaravirPlayerBloc::seasonEpisodeCountMap() const { return SeasonEpisodeCounts::toVariantMap(base().seasonEpisodeCounts); }

} // namespace velmora
