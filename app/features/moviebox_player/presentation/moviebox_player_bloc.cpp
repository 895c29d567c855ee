/*
 * Keeps the working lists in members and copies them into a new state object for each ready state;
 * the getters at the end read that state or the current request. A start clears the lists and
 * launches the subtitle and season lookups beside the stream lookup, and the extras come back
 * later as MovieBoxMetadataLoaded events. Results may arrive in either order, so a late extra only
 * refreshes the ready state without reopening the stream. After a wait, the operation number must
 * be checked before members are touched.
 */
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"

#include "core/playback/audio_language_utils.h"
#include "core/playback/source_player_support.h"
#include "l10n/current_catalogue.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace velmora {

namespace {

// Trimming and lower-casing make " EN " and "en" one key. The name is used only when the language
// is blank, so a track known only as "English" gets the key "english" and does not match "en".
// Tracks with neither share the empty key.
QString languageKey(const SubtitleSource &track)
{
    const QString language = track.language.trimmed().toLower();
    return language.isEmpty() ? track.languageName.trimmed().toLower() : language;
}

} // namespace

MovieBoxPlayerInitializeRequested MovieBoxPlayerInitializeRequested::fromMap(const QVariantMap &arguments)
{
    MovieBoxPlayerInitializeRequested event;
    event.readFrom(arguments);
    event.year = arguments.value(QStringLiteral("year")).toString();
    return event;
}

MovieBoxPlayerBloc::MovieBoxPlayerBloc(std::shared_ptr<MovieBoxStreamingRepository> repository, QObject *parent)
    : Bloc(MovieBoxPlayerInitial{}, parent), m_repository(std::move(repository))
{
    on<MovieBoxPlayerInitializeRequested>(&MovieBoxPlayerBloc::onInitialize);
    on<MovieBoxMetadataLoaded>(&MovieBoxPlayerBloc::onMetadataLoaded);
    on<MovieBoxPlayerChangeSourceRequested>(&MovieBoxPlayerBloc::onChangeSource);
    on<MovieBoxPlayerPlaybackFailedRequested>(&MovieBoxPlayerBloc::onPlaybackFailed);

    // A closed player has no use for the tracks still being fetched.
    connect(this, &BlocBase::closedChanged, this, [this] { m_extras.cancel(); });
    // The status text depends on the state and on the chosen language, so its own signal is raised
    // by either change.
    connect(this, &BlocBase::stateChanged, this, &MovieBoxPlayerBloc::statusTextChanged);
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this,
            &MovieBoxPlayerBloc::statusTextChanged);
}

// ---- handlers ---------------------------------------------------------------------------

QCoro::Task<> MovieBoxPlayerBloc::onInitialize(MovieBoxPlayerInitializeRequested event, Emitter &emit)
{
    // Raising the number first makes older work stale at once: if start 1 is still waiting when
    // start 2 runs, its check compares 1 with 2 and it stops.
    const int operation = ++m_operation;
    m_sources.clear();
    m_embeddedSubtitles.clear();
    m_serverSubtitles.clear();
    m_mergedSubtitles.clear();
    m_seasonEpisodeCounts.clear();
    m_failedUrls.clear();
    m_retriedUrls.clear();
    // m_reloadCount is not cleared with the rest. It keeps growing across starts, so a new start's
    // first stream does not repeat an earlier count.
    m_request = event;
    m_audioPreference = AudioLanguageUtils::resolvePreference(event.lastSelectedAudioLanguage,
                                                              event.preferredAudioLanguage);
    // This state has no current source, so a playback failure reported during the lookup is
    // ignored by onPlaybackFailed.
    emit(MovieBoxPlayerResolving{});

    // The extras are started before the stream lookup is awaited, so they need not wait for it.
    // They carry this operation number, by which onMetadataLoaded recognises them.
    track(m_extras.subtitles<MovieBoxMetadataLoaded>(this, m_repository, operation, event));
    if (event.mediaType == QLatin1String("tv"))
        track(TitleExtrasLoader::seasonCounts<MovieBoxMetadataLoaded>(this, m_repository, operation, event.mediaId));

    try {
        std::shared_ptr<MovieBoxStreamingRepository> repository = m_repository;
        auto lookup = repository->getStreams(event.mediaId, event.mediaType, event.title, event.year,
                                             event.seasonNumber, event.episodeNumber);
        const MovieBoxStreamsResult result = co_await std::move(lookup);
        // A newer start may have filled the members during the wait, or the player may have
        // closed; writing here would mix two titles.
        if (!isCurrentOperation(operation))
            co_return;
        m_embeddedSubtitles = result.subtitles;
        // Server tracks may already have arrived, so the merge is made again from both lists.
        refreshSubtitles();
        QList<MovieBoxSource> playable;
        for (const MovieBoxSource &source : result.streams)
            if (!source.url.trimmed().isEmpty())
                playable << source;
        m_sources = orderSources(std::move(playable), m_audioPreference);
        // Finding nothing is no exception: the error keeps the cause none, and errorMessage()
        // stays empty.
        if (m_sources.isEmpty()) {
            emit(MovieBoxPlayerError{});
            co_return;
        }
        emitReady(emit, m_sources.first(), event.startPositionMs, true);
    } catch (const std::exception &failure) {
        // The lookup can also fail after a newer start, and that old failure must not replace the
        // newer state.
        if (!isCurrentOperation(operation))
            co_return;
        MovieBoxPlayerError error;
        error.sources = m_sources;
        error.failureCause = playerFailureCauseOf(failure);
        qWarning("The MovieBox streams could not be looked up: %s", failure.what());
        emit(std::move(error));
    }
}

QCoro::Task<> MovieBoxPlayerBloc::onMetadataLoaded(MovieBoxMetadataLoaded event, Emitter &emit)
{
    if (!isCurrentOperation(event.operationId))
        co_return;
    // An absent value leaves the earlier data alone, while a present but empty list replaces it.
    if (event.subtitles) {
        m_serverSubtitles = *event.subtitles;
        refreshSubtitles();
    }
    if (event.seasonEpisodeCounts)
        m_seasonEpisodeCounts = *event.seasonEpisodeCounts;
    // Before the ready state the data just waits in the members, and the next emitReady picks it
    // up.
    if (const auto *ready = stateAs<MovieBoxPlayerReady>(); ready && ready->currentSource) {
        // The pointer refers to the state that emitReady is about to replace, so source and
        // position are copied first. Passing false keeps the reload count, and playback is not
        // restarted for new extras.
        const MovieBoxSource current = *ready->currentSource;
        const std::optional<qint64> start = ready->startPositionMs;
        emitReady(emit, current, start, false);
    }
}

QCoro::Task<> MovieBoxPlayerBloc::onChangeSource(MovieBoxPlayerChangeSourceRequested event, Emitter &emit)
{
    if (!m_request)
        co_return;
    // The pick is matched against the present list, so one made from an earlier title's list is
    // ignored if it no longer occurs.
    const auto listed = std::find_if(m_sources.cbegin(), m_sources.cend(),
                                     [&](const MovieBoxSource &s) { return sameSource(s, event.source); });
    if (listed == m_sources.cend())
        co_return;
    const MovieBoxSource source = *listed;
    // Picked by hand: it gets its chance again (one more failure gives it up, as it was retried).
    m_failedUrls.remove(source.url);
    // The source already playing is not opened again.
    const auto &current = base().currentSource;
    // An error state can name a current source too. Testing for ready as well means that picking
    // that source again reopens it.
    const bool playing = current && sameSource(*current, source) && stateIs<MovieBoxPlayerReady>();
    emitReady(emit, source, event.startPositionMs, !playing);
}

QCoro::Task<> MovieBoxPlayerBloc::onPlaybackFailed(MovieBoxPlayerPlaybackFailedRequested, Emitter &emit)
{
    if (!m_request)
        co_return;
    // A copy, because the emits below replace the state it comes from.
    const std::optional<MovieBoxSource> current = base().currentSource;
    if (!current) {
        // An error with nothing playing (no streams, a failed lookup): look them up again.
        if (stateIs<MovieBoxPlayerError>())
            add(*m_request);
        co_return;
    }
    // The failure event carries no position, so both the retry and the next source begin at the
    // position of the original start.
    const std::optional<qint64> start = m_request->startPositionMs;
    // With two sources, the first failure of the first one reopens it and the second failure moves
    // on to the second source. When that one has failed twice as well, nothing follows it and the
    // error is emitted. Entries with the same url share this count.
    if (!m_retriedUrls.contains(current->url)) {
        m_retriedUrls.insert(current->url);
        emitReady(emit, *current, start, true);
        co_return;
    }
    m_failedUrls.insert(current->url);
    if (const auto next = findNextPlayableSource()) {
        emitReady(emit, *next, start, true);
        co_return;
    }
    // changeSourceRequested takes its entry from the state's list, so the error carries the list
    // and a source can still be picked.
    MovieBoxPlayerError error;
    error.sources = m_sources;
    error.currentSource = current;
    emit(std::move(error));
}

// ---- steps ------------------------------------------------------------------------------

void MovieBoxPlayerBloc::emitReady(Emitter &emit, const MovieBoxSource &source, std::optional<qint64> startPositionMs,
                                   bool reopen)
{
    // m_request must be set, as it is dereferenced below; the handlers set it or check for it
    // first.
    MovieBoxPlayerReady ready;
    ready.sources = m_sources;
    ready.currentSource = source;
    ready.seasonEpisodeCounts = m_seasonEpisodeCounts;
    ready.url = source.url;
    ready.headers = source.headers;
    ready.takeTitle(*m_request, startPositionMs, m_mergedSubtitles);
    // A retry has the same url as before, so only the count shows that the stream must be opened
    // again: from 3 a reopen gives 4, while a refresh repeats 3.
    ready.reloadCount = reopen ? ++m_reloadCount : m_reloadCount;
    emit(std::move(ready));
}

// Must follow each change to either list, since emitReady reads only the merged one.
void MovieBoxPlayerBloc::refreshSubtitles() { m_mergedSubtitles = mergeSubtitles(m_embeddedSubtitles, m_serverSubtitles); }

SubtitleSourceList MovieBoxPlayerBloc::mergeSubtitles(const SubtitleSourceList &embedded,
                                                     const SubtitleSourceList &server)
{
    const SubtitleSourceList joined = embedded + server;
    if (joined.isEmpty())
        return {};
    QSet<QString> embeddedKeys;
    for (const SubtitleSource &track : embedded)
        embeddedKeys.insert(languageKey(track));
    // Only languages found on both sides are numbered; two server tracks of a language without an
    // embedded one keep their names.
    QSet<QString> shared;
    for (const SubtitleSource &track : server)
        if (embeddedKeys.contains(languageKey(track)))
            shared.insert(languageKey(track));

    QHash<QString, int> counters;
    QStringList keyOrder;
    QHash<QString, SubtitleSourceList> groups;
    for (const SubtitleSource &track : joined) {
        const QString key = languageKey(track);
        SubtitleSource walked = track;
        if (shared.contains(key)) {
            // One embedded "English" and two server tracks of the same language become "English
            // (1)", "English (2)" and "English (3)". Embedded tracks come first in the joined
            // list, so they get the lowest numbers.
            const int n = ++counters[key];
            QString base = track.languageName.trimmed();
            if (base.isEmpty())
                base = track.name.trimmed();
            if (base.isEmpty())
                base = track.language.trimmed();
            const QString label = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
            walked.languageName = label;
            walked.name = label;
        }
        // QHash has no fixed order, so the keys are noted as they first appear. Tracks in the
        // order en, fr, en come out as en, en, fr.
        if (!groups.contains(key))
            keyOrder << key;
        groups[key] << walked;
    }
    SubtitleSourceList merged;
    for (const QString &key : keyOrder)
        merged += groups.value(key);
    return merged;
}

int MovieBoxPlayerBloc::qualityNumber(const QString &quality)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch match = digits.match(quality);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    // "1080p" gives 1080. A run of digits too long for int fails the conversion and counts as 0,
    // like a text without digits.
    const int number = match.captured(0).toInt(&ok);
    return ok ? number : 0;
}

QList<MovieBoxSource> MovieBoxPlayerBloc::orderSources(QList<MovieBoxSource> sources, const QString &audioPreference)
{
    struct Keyed {
        int rank;
        int quality;
        MovieBoxSource source;
    };
    const std::function<bool(const MovieBoxSource &)> isOriginal = [](const MovieBoxSource &s) {
        return AudioLanguageUtils::isOriginalLabel(s.provider) || AudioLanguageUtils::isOriginalLabel(s.languageLabel());
    };
    std::vector<Keyed> keyed;
    keyed.reserve(sources.size());
    for (MovieBoxSource &source : sources) {
        // The rank needs the whole source, so it is computed before the source is moved. In the
        // braces below, evaluation runs left to right, so the quality is also read before the
        // move.
        const int rank = AudioLanguageUtils::preferenceRank(source, audioPreference, source.provider, isOriginal);
        keyed.push_back({rank, qualityNumber(source.quality), std::move(source)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        // Rank outweighs quality: a 720 source of rank 0 comes before a 1080 source of rank 1.
        // Equal pairs keep the service's order.
        return a.rank != b.rank ? a.rank < b.rank : a.quality > b.quality;
    });
    QList<MovieBoxSource> ordered;
    ordered.reserve(qsizetype(keyed.size()));
    for (Keyed &entry : keyed)
        ordered << std::move(entry.source);
    return ordered;
}

std::optional<MovieBoxSource> MovieBoxPlayerBloc::findNextPlayableSource() const
{
    const auto &current = base().currentSource;
    if (current) {
        const auto at = std::find_if(m_sources.cbegin(), m_sources.cend(),
                                     [&](const MovieBoxSource &s) { return sameSource(s, *current); });
        if (at != m_sources.cend()) {
            // The search only goes forward. If the third of four sources is given up, only the
            // fourth is tried, even when the first two have not failed.
            for (auto it = std::next(at); it != m_sources.cend(); ++it)
                if (!m_failedUrls.contains(it->url))
                    return *it;
            return std::nullopt;
        }
    }
    // Reached only when there is no current source or it is not in the list.
    return findFirstPlayable();
}

std::optional<MovieBoxSource> MovieBoxPlayerBloc::findFirstPlayable() const
{
    for (const MovieBoxSource &source : m_sources)
        if (!m_failedUrls.contains(source.url))
            return source;
    return std::nullopt;
}

bool MovieBoxPlayerBloc::sameSource(const MovieBoxSource &a, const MovieBoxSource &b)
{
    // Format and headers are not compared, so entries differing only in those count as the same
    // source.
    return a.url == b.url && a.provider == b.provider && a.quality == b.quality;
}

// ---- what the screens read --------------------------------------------------------------

const MovieBoxPlayerStateBase &MovieBoxPlayerBloc::base() const
{
    // Each state derives from the base, and the explicit return type avoids a copy. The reference
    // points into the current state, so it must not be used after the next emit.
    return std::visit([](const auto &s) -> const MovieBoxPlayerStateBase & { return s; }, state());
}

void MovieBoxPlayerBloc::changeSourceRequested(int index, qint64 startPositionMs)
{
    // The index belongs to the list in the emitted state, which is the one the screens show. An
    // index outside it is ignored, and the event gets its own copy of the entry.
    const auto &sources = base().sources;
    if (index >= 0 && index < sources.size())
        add(MovieBoxPlayerChangeSourceRequested{sources.at(index), startPositionMs});
}

int MovieBoxPlayerBloc::statusKey() const
{
    const auto *resolving = stateAs<MovieBoxPlayerResolving>();
    return resolving ? int(resolving->statusKey) : -1;
}

QString MovieBoxPlayerBloc::serverName() const
{
    const auto *resolving = stateAs<MovieBoxPlayerResolving>();
    return resolving ? resolving->serverName : QString();
}

QString MovieBoxPlayerBloc::statusText() const
{
    const auto *resolving = stateAs<MovieBoxPlayerResolving>();
    if (!resolving)
        return QString();
    // The text is built on each call from the current catalogue, so rereading it after a language
    // change gives the new language.
    return localizedPlayerStatus(CurrentCatalogue::instance().messages(), resolving->statusKey, resolving->serverName,
                                 resolving->failureCause);
}

QString MovieBoxPlayerBloc::errorMessage() const
{
    const auto *error = stateAs<MovieBoxPlayerError>();
    if (!error || error->failureCause == PlayerFailureCause::none)
        return QString();
    return localizedPlayerStatus(CurrentCatalogue::instance().messages(), PlayerStatusKey::failedToInitialize,
                                 std::nullopt, error->failureCause);
}

QString MovieBoxPlayerBloc::url() const
{
    const auto *ready = stateAs<MovieBoxPlayerReady>();
    return ready ? ready->url : QString();
}

QVariantMap MovieBoxPlayerBloc::headers() const
{
    QVariantMap map;
    if (const auto *ready = stateAs<MovieBoxPlayerReady>())
        for (auto it = ready->headers.begin(); it != ready->headers.end(); ++it)
            map.insert(it.key(), it.value());
    return map;
}

QString MovieBoxPlayerBloc::title() const
{
    const auto *ready = stateAs<MovieBoxPlayerReady>();
    // Until a stream is ready, the request supplies the title, so a heading can be shown while
    // resolving or after an error.
    return ready ? ready->title : (m_request ? m_request->title : QString());
}

QString MovieBoxPlayerBloc::subtitle() const
{
    if (const auto *ready = stateAs<MovieBoxPlayerReady>())
        return ready->subtitle.value_or(QString());
    return m_request ? m_request->subtitle.value_or(QString()) : QString();
}

int MovieBoxPlayerBloc::mediaId() const { return m_request ? m_request->mediaId : 0; }

int MovieBoxPlayerBloc::seasonNumber() const { return m_request ? m_request->seasonNumber.value_or(0) : 0; }

int MovieBoxPlayerBloc::episodeNumber() const { return m_request ? m_request->episodeNumber.value_or(0) : 0; }

qint64 MovieBoxPlayerBloc::startPositionMs() const
{
    const auto *ready = stateAs<MovieBoxPlayerReady>();
    return ready ? ready->startPositionMs.value_or(0) : 0;
}

int MovieBoxPlayerBloc::reloadCount() const
{
    const auto *ready = stateAs<MovieBoxPlayerReady>();
    return ready ? ready->reloadCount : 0;
}

QVariantList MovieBoxPlayerBloc::sourceList() const { return sourceVariantList(base().sources); }

int MovieBoxPlayerBloc::currentSourceIndex() const
{
    const auto &b = base();
    if (!b.currentSource)
        return -1;
    // With duplicate entries the first match gives the index.
    for (qsizetype i = 0; i < b.sources.size(); ++i)
        if (sameSource(b.sources.at(i), *b.currentSource))
            return int(i);
    return -1;
}

QVariantList MovieBoxPlayerBloc::subtitleList() const
{
    QVariantList list;
    if (const auto *ready = stateAs<MovieBoxPlayerReady>())
        for (const SubtitleSource &track : ready->subtitles)
            list << track.toJson().toVariantMap();
    return list;
}

// Only emitReady fills these counts in a state, so the map is empty while resolving and after an
// error, even if the counts have already arrived.
QVariantMap MovieBoxPlayerBloc::seasonEpisodeCountMap() const { return SeasonEpisodeCounts::toVariantMap(base().seasonEpisodeCounts); }

} // namespace velmora
