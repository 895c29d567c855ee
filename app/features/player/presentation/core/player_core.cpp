#include "features/player/presentation/core/player_core.h"

#include "core/platform/keep_awake/screen_keep_awake.h"
#include "core/playback/hls_master_playlist.h"
#include "core/video/player_engine.h"
#include "core/widgets/haptics.h"
#include "features/player/intro_skip/presentation/intro_skip_bloc.h"
#include "features/player/presentation/core/hls_master_read_ahead.h"
#include "features/player/presentation/core/hls_variant_choice.h"
#include "core/library/library_bloc.h"
#include "l10n/current_catalogue.h"

#include <QCoroSignal>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora {

namespace {

constexpr double naturalAspectFallback = 16.0 / 9.0;
// The forced ratios, in the order the aspect button walks them; none (the video's own) first.
constexpr std::array<double, 4> aspectCycle{16.0 / 9.0, 4.0 / 3.0, 7.0 / 3.0, 1.0};

void lightHaptic()
{
    Haptics::instance().lightImpact();
}

const AppLocalizations &messages()
{
    return CurrentCatalogue::instance().messages();
}

} // namespace

PlayerCore::PlayerCore(PlayerTitle title, std::shared_ptr<PlayerEngine> engine, LibraryBloc &library,
                       std::unique_ptr<StreamSource> source, PlayerRules rules, PlayerEnvironment environment,
                       QObject *parent)
    : QObject(parent), m_title(std::move(title)), m_engine(std::move(engine)), m_library(library),
      m_source(std::move(source)), m_rules(std::move(rules)), m_env(std::move(environment)),
      m_keepAwake(m_env.keepAwake ? m_env.keepAwake : &ScreenKeepAwake::instance())
{
    if (!m_env.clock)
        m_env.clock = PlayerClock::system();
    PlayerClock &clock = *m_env.clock;
    m_currentTitle = m_title.title;
    m_currentYear = m_title.year;
    m_currentSubtitle = m_title.subtitle;
    m_currentSeason = m_title.seasonNumber;
    m_currentEpisode = m_title.episodeNumber;

    m_subtitles = std::make_unique<PlayerSubtitles>(
        m_env.clock, m_env.subtitleSelection, m_env.subtitleStyleBox,
        [this](const QString &fileUrl) { return m_source->subtitleFileHeaders(fileUrl, m_streamUrl); });
    m_subtitles->setTrackLabel([this](const SubtitleSource &track) { return m_source->subtitleLabel(track); });
    connect(m_subtitles.get(), &PlayerSubtitles::changed, this, [this] {
        Q_EMIT subtitlesChanged();
        Q_EMIT playbackChanged();
    });
    connect(this, &PlayerCore::playbackChanged, this, &PlayerCore::refreshSubtitleText);

    SeekCoordinator::Driver driver;
    driver.isPlaying = [this] { return m_playing; };
    driver.pause = [this] { m_engine->pause(); };
    driver.play = [this] { m_engine->play(); };
    driver.seek = [this](qint64 target) {
        if (!m_engine->isInitialized())
            return false;
        m_engine->seek(target);
        return true;
    };
    driver.mayResume = [this] { return !m_closed && !m_exiting; };
    m_seek = new SeekCoordinator(clock, std::move(driver), this);
    connect(m_seek, &SeekCoordinator::landed, this, &PlayerCore::onSeekLanded);

    m_controlsTimer = makePlayerTimer(clock, this, [this] { onControlsTimer(); });
    m_countdownTimer = makePlayerTimer(clock, this, [this] { onCountdownTick(); });
    m_seekBadgeTimer = makePlayerTimer(clock, this, [this] {
        m_showSeekBack = m_showSeekForward = false;
        Q_EMIT controlsChanged();
    });
    m_seekSafelyTimer = makePlayerTimer(clock, this, [this] { seekSafely(m_epoch, m_loadStartMs, m_seekSafelyAttempt); });
    m_watchdog = makePlayerTimer(clock, this, [this] { onWatchdog(); });
    m_skipSeekTimer = makePlayerTimer(clock, this, [this] { seekOnceKnown(m_skipTarget, m_skipAttempt); });
    m_backTimer = makePlayerTimer(clock, this, [this] {
        if (m_closed)
            return;
        if (m_backStage == 1) {
            // Orientation and system bars have no counterpart on these desktops.
            m_backStage = 2;
            m_backTimer->start(backPopMs);
            return;
        }
        Q_EMIT leaveRequested();
    });
    buildActions();
}

PlayerCore::~PlayerCore()
{
    close();
}

// ---- start and teardown ---------------------------------------------------------------------

void PlayerCore::start()
{
    if (m_started || m_closed)
        return;
    m_started = true;
    m_isTv = m_env.isTv ? m_env.isTv() : false;
    m_volume = std::clamp(m_engine->volume() / 100.0, 0.0, 1.0);
    m_volumeBeforeMute = m_volume > 0 ? m_volume : 0.5;

    PlayerEngine *engine = m_engine.get();
    for (auto signal : {&PlayerEngine::positionChanged, &PlayerEngine::durationChanged, &PlayerEngine::playingChanged,
                        &PlayerEngine::bufferingChanged, &PlayerEngine::bufferedPositionChanged,
                        &PlayerEngine::completedChanged})
        connect(engine, signal, this, &PlayerCore::onEngineChanged);
    connect(engine, &PlayerEngine::initializedChanged, this, [this] {
        onEngineInitialized();
        onEngineChanged();
    });
    connect(engine, &PlayerEngine::videoSizeChanged, this, &PlayerCore::preferencesChanged);
    connect(engine, &PlayerEngine::errorOccurred, this, &PlayerCore::onEngineError);
    connect(engine, &PlayerEngine::seekFinished, this, &PlayerCore::onSeekFinished);
    connect(engine, &PlayerEngine::positionChanged, this, [this] { settleResumeNotice(true); });

    connect(m_source.get(), &StreamSource::resolving, this, &PlayerCore::onSourceResolving);
    connect(m_source.get(), &StreamSource::ready, this, &PlayerCore::onSourceReady);
    connect(m_source.get(), &StreamSource::failed, this, &PlayerCore::onSourceFailed);
    connect(m_source.get(), &StreamSource::optionsChanged, this, &PlayerCore::optionsChanged);
    connect(m_source.get(), &StreamSource::notice, this, &PlayerCore::setNotice);

    m_subtitles->start();
    m_subtitles->loadStyle();
    startControlsTimer();
    updateKeepAwake();
    m_source->sync();
}

void PlayerCore::close()
{
    if (m_closed)
        return;
    if (!m_loadingNextEpisode && !m_switchingEngine && m_duration > 0 && m_position > 0)
        sendProgress(true);
    m_closed = true;
    disconnect(m_engine.get(), nullptr, this, nullptr);
    disconnect(m_source.get(), nullptr, this, nullptr);
    m_source->close();
    for (PlayerTimer *timer : {m_controlsTimer, m_countdownTimer, m_seekBadgeTimer, m_backTimer})
        timer->stop();
    m_subtitles->close();
    m_playedMaster.close();
    if (!m_switchingEngine)
        m_window.restore();
    updateKeepAwake();
    disposeDriver();
}

void PlayerCore::disposeDriver()
{
    ++m_epoch;
    m_loadRunning.reset();
    m_resumeSeekTarget.reset();
    m_seekSafelyTimer->stop();
    m_skipSeekTimer->stop();
    m_watchdog->stop();
    m_seek->cancel();
    m_engine->stop();
}

// ---- the lookup's states ---------------------------------------------------------------------

void PlayerCore::onSourceResolving(const QString &statusText)
{
    if (m_closed || m_exiting)
        return;
    m_statusText = statusText;
    m_loading = true;
    m_resolving = true;
    Q_EMIT playbackChanged();
    updateKeepAwake();
}

void PlayerCore::onSourceReady(const PlayableStream &stream)
{
    if (m_closed || m_exiting)
        return;
    if (stream.subtitles)
        m_subtitles->setTracks(*stream.subtitles);
    m_seasonEpisodeCounts = stream.seasonEpisodeCounts;

    const bool sameAddress = stream.url == m_streamUrl;
    const bool sameEpisode = stream.seasonNumber == m_currentSeason && stream.episodeNumber == m_currentEpisode;
    const bool sameLoad = stream.reloadCount == m_reloadCount;
    if (sameAddress && sameEpisode && sameLoad && !m_loadingNextEpisode) {
        // Late tracks or counts for the stream that plays: it is not opened again.
        m_stream.headers = stream.headers;
        m_currentTitle = stream.title;
        m_currentSubtitle = stream.subtitle;
        m_stream.seasonEpisodeCounts = stream.seasonEpisodeCounts;
        Q_EMIT titleChanged();
        m_subtitles->sync();
        return;
    }

    qint64 start = 0;
    if (!m_loadingNextEpisode && sameEpisode)
        start = m_position >= 1 ? m_position : stream.startPositionMs.value_or(m_title.startPositionMs.value_or(0));

    const bool episodeChanged = !sameEpisode;
    m_stream = stream;
    m_streamUrl = stream.url;
    m_reloadCount = stream.reloadCount;
    m_currentTitle = stream.title;
    m_currentSubtitle = stream.subtitle;
    m_currentSeason = stream.seasonNumber;
    m_currentEpisode = stream.episodeNumber;
    m_lastProgressReportMs = start;
    m_trackingEnabled = false; // until the stream is positioned
    m_hasPlaybackError = false;
    m_pendingFailure.reset();
    m_pendingEngineError = false;
    m_loading = true;
    m_loadingNextEpisode = false;
    if (episodeChanged)
        m_countdownDismissed = false;
    m_resolving = false;
    m_statusText.clear();
    if (!stream.subtitles)
        m_subtitles->beginStream(sameEpisode);
    Q_EMIT titleChanged();
    Q_EMIT controlsChanged();
    Q_EMIT playbackChanged();
    loadStream(start);
}

void PlayerCore::onSourceFailed(const StreamFailure &failure)
{
    if (m_closed || m_exiting)
        return;
    if (m_pausedByFocusLoss) {
        // Shown when the user is back, not lost.
        m_pendingFailure = failure;
        return;
    }
    m_countdownTimer->stop();
    m_loadingNextEpisode = false;
    m_resolving = false;
    if (failure.shown == StreamFailure::Shown::ErrorView) {
        m_statusText = failure.statusText; // the error view says what failed
        m_loading = false;
        m_hasPlaybackError = true;
    } else {
        setNotice(failure.statusText);
        m_showCountdown = false;
        m_countdownDismissed = true;
        m_buffering = false;
        // Nothing opens any more: no endless loading indicator (a stream that plays stays).
        if (m_loading && !m_loadRunning) {
            m_loading = false;
            m_statusText.clear();
        }
    }
    Q_EMIT controlsChanged();
    Q_EMIT playbackChanged();
    updateKeepAwake();
}

// ---- stream loading ---------------------------------------------------------------------

HttpHeaders PlayerCore::requestHeaders() const
{
    return openingHeaders(m_stream);
}

void PlayerCore::loadStream(qint64 startPositionMs)
{
    const int epoch = ++m_epoch;
    m_loadRunning = epoch;
    m_loadStartMs = startPositionMs;
    m_introSkipAsked = false;
    m_failureReported = false;
    m_resumeSeekTarget.reset();
    m_resumeLanding.reset();
    m_masterText.reset();
    m_resumeToastMs = 0; // the notice belongs to the stream it resumed
    m_seekSafelyTimer->stop();
    m_skipSeekTimer->stop();
    m_seek->cancel();
    m_playing = false;
    m_ended = false;
    m_buffering = true;
    m_hasPlaybackError = false;
    m_loading = true;
    Q_EMIT playbackChanged();
    if (m_rules.loadWatchdogMs)
        m_watchdog->start(*m_rules.loadWatchdogMs);
    else
        m_watchdog->stop();

    if (m_stream.hls && !m_stream.localFile)
        openHls(epoch, startPositionMs);
    else
        openEngine(epoch, startPositionMs, m_streamUrl);
}

QCoro::Task<> PlayerCore::openHls(int epoch, qint64 startPositionMs)
{
    QPointer<PlayerCore> self = this;
    const QString master = m_streamUrl;
    std::optional<QString> text;
    // Read ahead by the lookup: often done by now, and then the engine opens it at once.
    if (const std::shared_ptr<HlsMasterReading> reading = HlsMasterReadAhead::take(master, requestHeaders())) {
        if (!reading->isDone())
            co_await qCoro(reading.get(), &HlsMasterReading::done);
        text = reading->text();
    } else {
        text = co_await fetchHlsPlaylist(master, requestHeaders(), playedMasterTimeoutMs);
    }
    if (!self || !self->isCurrentLoad(epoch))
        co_return;
    // Unread, or nothing to leave out: the master as it is.
    QString address = master;
    if (!text) {
        qCWarning(lcHlsPlaylist, "The engine reads the whole master: the page could not read it first");
    } else if (const std::optional<QString> played = HlsMasterPlaylist::played(*text, master)) {
        if (const QUrl served = m_playedMaster.serve(played->toUtf8()); !served.isEmpty())
            address = served.toString();
        else
            qCWarning(lcHlsPlaylist, "The engine reads the whole master: no loopback port to serve its copy from");
    }
    m_masterText = text;
    openEngine(epoch, startPositionMs, address);
}

void PlayerCore::openEngine(int epoch, qint64 startPositionMs, const QString &address)
{
    const bool opened = m_stream.localFile
                            ? m_engine->openFile(address)
                            : m_engine->open(address, requestHeaders(), m_stream.hls ? QStringLiteral("hls") : QString());
    if (!opened) {
        failLoad(epoch);
        return;
    }
    // A resumed title is positioned before it plays.
    if (startPositionMs > 0 && isCurrentLoad(epoch))
        m_engine->pause();
    if (m_engine->isInitialized())
        onEngineInitialized();
}

void PlayerCore::onEngineInitialized()
{
    if (!m_engine->isInitialized() || !m_loadRunning || !isCurrentLoad(*m_loadRunning))
        return;
    const int epoch = *m_loadRunning;
    m_loadRunning.reset();
    m_watchdog->stop();
    if (m_loadStartMs > 0)
        seekSafely(epoch, m_loadStartMs, 0);
    else
        finishLoad(epoch);
}

void PlayerCore::seekSafely(int epoch, qint64 startPositionMs, int attempt)
{
    if (!isCurrentLoad(epoch))
        return;
    const qint64 duration = m_engine->duration();
    if (duration > 0) {
        const qint64 target = std::min(startPositionMs, duration);
        m_resumeSeekTarget = target;
        m_engine->seek(target);
    } else if (attempt + 1 < seekSafelyAttempts) {
        m_seekSafelyAttempt = attempt + 1;
        m_seekSafelyTimer->start(seekSafelyStepMs);
        return;
    }
    // The notice waits for the seek to land (onSeekFinished); without a duration to seek in
    // the title plays from its start, and no notice says otherwise.
    finishLoad(epoch);
}

void PlayerCore::finishLoad(int epoch)
{
    if (!isCurrentLoad(epoch))
        return;
    m_engine->setSpeed(m_speed);
    m_engine->play();
    m_playing = true;
    m_loading = false;
    if (!m_resumeSeekTarget)
        enableTracking(m_engine->position());
    // The controls hide once the picture plays, also after a load longer than their delay.
    startControlsTimer();
    Q_EMIT playbackChanged();
    updateKeepAwake();
    afterOpen();
    m_source->opened(m_stream, requestHeaders(), std::exchange(m_masterText, std::nullopt));
}

void PlayerCore::afterOpen()
{
    // Sources that point at track lists: loaded once the stream is open, whether it opened or not.
    if (m_stream.subtitles)
        return;
    if (!m_stream.subtitleListUrl.trimmed().isEmpty())
        m_subtitles->loadTrackList(m_stream.subtitleListUrl, m_source->subtitleListHeaders(),
                                   m_source->subtitleListOrigin(), m_currentSeason, m_currentEpisode);
    else
        m_subtitles->offerKept();
}

void PlayerCore::failLoad(int epoch)
{
    if (!isCurrentLoad(epoch) || m_loadRunning != epoch)
        return;
    m_loadRunning.reset();
    m_watchdog->stop();
    afterOpen();
    reportLoadFailure();
}

void PlayerCore::reportLoadFailure()
{
    // The watchdog and the engine may both give up on one opening: it is reported once.
    if (std::exchange(m_failureReported, true))
        return;
    if (m_rules.onLoadFailure == PlayerRules::LoadFailure::TryNext) {
        setNotice(m_rules.loadFailureNotice ? m_rules.loadFailureNotice() : QString());
        m_buffering = false;
        Q_EMIT playbackChanged();
        m_source->tryNext();
        return;
    }
    showOrKeepPlaybackError();
}

void PlayerCore::onWatchdog()
{
    if (m_loadRunning && !m_exiting)
        failLoad(*m_loadRunning);
}

void PlayerCore::onEngineError()
{
    if (m_closed || m_exiting || !hasStream())
        return;
    if (m_loadRunning) {
        failLoad(*m_loadRunning);
        return;
    }
    if (m_rules.engineErrorIsLoadFailure) {
        m_watchdog->stop();
        m_buffering = m_playing = false;
        Q_EMIT playbackChanged();
        reportLoadFailure();
        return;
    }
    if (!m_rules.engineErrorShowsError) {
        m_watchdog->stop();
        m_buffering = m_playing = false;
        Q_EMIT playbackChanged();
        return;
    }
    showOrKeepPlaybackError();
}

void PlayerCore::showOrKeepPlaybackError()
{
    // While the window is away the error waits for the user's return.
    if (m_pausedByFocusLoss)
        m_pendingEngineError = true;
    else
        showPlaybackError();
}

void PlayerCore::showPlaybackError()
{
    m_hasPlaybackError = true;
    m_loading = m_buffering = m_playing = false;
    Q_EMIT playbackChanged();
    updateKeepAwake();
}

// ---- the engine listener -------------------------------------------------------------------

void PlayerCore::onEngineChanged()
{
    if (m_closed || m_exiting || !hasStream())
        return;
    const PlayerEngine &engine = *m_engine;
    if (!m_introSkipAsked && engine.isInitialized() && engine.duration() > 0 && !m_loadRunning) {
        m_introSkipAsked = true;
        if (m_env.introSkip)
            m_env.introSkip->add(IntroSkipLoadRequested{m_title.mediaId, m_title.mediaType, m_currentSeason,
                                                        m_currentEpisode, engine.duration()});
    }
    if (m_pausedByFocusLoss && engine.position() == 0)
        return;
    const bool seekActive = m_seek->isActive();
    const bool ready = engine.isInitialized() && !(engine.position() <= 0 && !engine.isPlaying()) && !engine.isBuffering();
    const bool buffering = seekActive || engine.isBuffering();
    // At the end the engine holds the last frame without always pausing: that is not playing.
    const bool ended = engine.isCompleted() && !seekActive;
    const bool playing = engine.isPlaying() && !ended;
    const qint64 now = m_env.clock->nowMs();
    if (ended && !std::exchange(m_ended, true))
        revealControls(); // and they stay: the auto-hide acts only while playing
    else if (!ended)
        m_ended = false;
    if (playing != m_playing || buffering != m_buffering || now - m_lastListenerRefreshMs >= listenerRefreshMs) {
        m_lastListenerRefreshMs = now;
        m_playing = playing;
        m_buffering = buffering;
        if (!seekActive)
            m_position = engine.position();
        if (engine.duration() > 0 && engine.duration() < maxDurationMs)
            m_duration = engine.duration();
        m_bufferedPosition = engine.bufferedPosition();
        if (ready && !seekActive && !m_loadRunning)
            m_loading = false;
        m_subtitles->sync();
        Q_EMIT playbackChanged();
        updateKeepAwake();
    } else if (!seekActive) {
        m_position = engine.position();
    }
    handleProgressUpdate();
}

void PlayerCore::onSeekFinished()
{
    if (m_closed)
        return;
    if (const std::optional<qint64> target = m_resumeSeekTarget) {
        enableTracking(*target);
        // The engine may report the landed position just after the seek ends: the notice
        // waits for its next report when the one it has is not there yet.
        m_resumeLanding = *target;
        settleResumeNotice(false);
    }
    m_seek->engineSeekFinished();
}

void PlayerCore::settleResumeNotice(bool lastLook)
{
    if (!m_resumeLanding)
        return;
    // Where the picture now is: a seek the engine dropped leaves it where it played.
    if (std::abs(m_engine->position() - *m_resumeLanding) <= resumeLandingMs) {
        m_resumeToastMs = *m_resumeLanding;
        m_resumeLanding.reset();
        Q_EMIT controlsChanged();
    } else if (lastLook) {
        m_resumeLanding.reset();
    }
}

void PlayerCore::onSeekLanded(qint64 targetMs)
{
    // A seek of the user's own also positions a stream whose resume seek never landed.
    if (!m_trackingEnabled)
        enableTracking(targetMs);
    m_lastListenerRefreshMs = 0;
    onEngineChanged();
}

void PlayerCore::enableTracking(qint64 fromPositionMs)
{
    m_trackingEnabled = true;
    m_lastProgressReportMs = fromPositionMs;
    m_resumeSeekTarget.reset();
}

void PlayerCore::handleProgressUpdate()
{
    if (m_duration <= 0 || m_pausedByFocusLoss)
        return;
    if (m_title.isEpisode() && m_currentSeason && m_currentEpisode) {
        const qint64 remaining = m_duration - m_position;
        if (remaining > 0 && remaining <= countdownWindowMs && m_position > countdownWindowMs && !m_showCountdown
            && !m_countdownDismissed && nextEpisode())
            startNextEpisodeCountdown();
        else if (m_rules.seekBackCancelsCountdown && remaining > countdownWindowMs && m_showCountdown)
            cancelNextEpisodeCountdown(); // seeked back: not again for this episode
    }
    if (m_trackingEnabled && std::abs(m_position - m_lastProgressReportMs) > progressStepMs) {
        m_lastProgressReportMs = m_position;
        sendProgress(false);
    }
}

void PlayerCore::sendProgress(bool final)
{
    LibraryProgressReport report;
    report.id = m_title.mediaId;
    report.progress = m_duration > 0 ? std::clamp(double(m_position) / double(m_duration), 0.0, 1.0) : 0.0;
    report.positionMs = m_position;
    report.durationMs = m_duration;
    report.seasonNumber = m_currentSeason;
    report.episodeNumber = m_currentEpisode;
    try {
        if (final)
            m_library.add(LibraryProgressFinalized{report});
        else
            m_library.add(LibraryProgressTick{report});
    } catch (const std::exception &) {
        // A report that cannot be delivered is dropped.
    }
}

// ---- next episode -------------------------------------------------------------------------

PlayerTitle PlayerCore::playingTitle() const
{
    PlayerTitle title = m_title;
    title.title = m_currentTitle;
    title.year = m_currentYear;
    title.subtitle = m_currentSubtitle;
    title.seasonNumber = m_currentSeason;
    title.episodeNumber = m_currentEpisode;
    return title;
}

std::optional<EpisodeRef> PlayerCore::nextEpisode() const
{
    return nextEpisodeTarget(m_title.isEpisode(), m_currentSeason, m_currentEpisode, m_seasonEpisodeCounts);
}

void PlayerCore::startNextEpisodeCountdown()
{
    m_showCountdown = true;
    m_countdown = countdownSeconds;
    m_countdownTimer->start(1000, true);
    Q_EMIT controlsChanged();
}

void PlayerCore::onCountdownTick()
{
    if (m_countdown <= 1) {
        m_countdownTimer->stop();
        playNextEpisode();
        return;
    }
    --m_countdown;
    Q_EMIT controlsChanged();
}

void PlayerCore::cancelNextEpisodeCountdown()
{
    m_countdownTimer->stop();
    m_showCountdown = false;
    m_countdownDismissed = true;
    Q_EMIT controlsChanged();
}

void PlayerCore::playNextEpisode()
{
    if (m_closed || m_loadingNextEpisode || m_nextEpisodeStarting)
        return;
    const std::optional<EpisodeRef> target = nextEpisode();
    if (!target) {
        cancelNextEpisodeCountdown();
        return;
    }
    runNextEpisode(*target);
}

QCoro::Task<> PlayerCore::runNextEpisode(EpisodeRef target)
{
    m_nextEpisodeStarting = true;
    if (m_playing)
        m_engine->pause();
    startControlsTimer();
    m_countdownTimer->stop();
    if (m_rules.beforeNextEpisode) {
        QPointer<PlayerCore> self = this;
        try {
            co_await m_rules.beforeNextEpisode();
        } catch (const std::exception &) {
            // The gate's answer, or its failure, does not stop the next episode.
        }
        if (!self || self->m_closed)
            co_return;
    }
    m_nextEpisodeStarting = false;
    m_showCountdown = false;
    m_countdownDismissed = true;
    m_loadingNextEpisode = true;
    m_position = m_duration = m_bufferedPosition = 0;
    m_trackingEnabled = false;
    PlayerTitle next = playingTitle();
    next.subtitle = m_title.isEpisode() ? std::optional(messages().seasonEpisodeLine(target.season, target.episode))
                                        : m_currentSubtitle;
    next.seasonNumber = target.season;
    next.episodeNumber = target.episode;
    Q_EMIT controlsChanged();
    Q_EMIT playbackChanged();
    restartLookup(next, 0);
}

void PlayerCore::restartLookup(PlayerTitle title, qint64 startPositionMs)
{
    StreamRequest request;
    title.startPositionMs = startPositionMs;
    request.title = std::move(title);
    request.isContinuation = true;
    request.audio = m_env.settings ? m_env.settings->audioPreferences() : AudioPreferences{};
    m_source->start(request);
}

void PlayerCore::skipEndSegment()
{
    if (m_loadingNextEpisode)
        return;
    if (nextEpisode()) {
        playNextEpisode();
        return;
    }
    if (m_duration > 2000)
        skipTo(m_duration - 1000);
    startControlsTimer();
}

// ---- controls ---------------------------------------------------------------------------------

void PlayerCore::startControlsTimer()
{
    m_controlsTimer->stop();
    if (!m_settingsOpen && !m_closed)
        m_controlsTimer->start(controlsHideMs);
}

void PlayerCore::onControlsTimer()
{
    if (m_playing && !m_exiting && !m_loadingNextEpisode && !m_settingsOpen && m_showControls) {
        m_showControls = false;
        Q_EMIT controlsChanged();
    }
}

void PlayerCore::toggleControls()
{
    if (!mayActOnPlayback())
        return;
    m_showControls = !m_showControls;
    Q_EMIT controlsChanged();
    if (m_showControls)
        startControlsTimer();
}

void PlayerCore::revealControls()
{
    if (m_exiting)
        return;
    if (!m_showControls) {
        m_showControls = true;
        Q_EMIT controlsChanged();
    }
    startControlsTimer();
}

void PlayerCore::keepControlsAlive()
{
    if (m_isTv)
        startControlsTimer();
}

void PlayerCore::setSettingsOpen(bool open)
{
    if (open == m_settingsOpen)
        return;
    m_settingsOpen = open;
    Q_EMIT controlsChanged();
    if (open)
        m_controlsTimer->stop();
    else
        startControlsTimer();
}

void PlayerCore::togglePlayPause()
{
    if (hasStream()) {
        if (m_playing) {
            m_engine->pause();
        } else {
            // Play at the end plays the title again from its start.
            if (m_engine->isCompleted())
                m_engine->seek(0);
            m_engine->play();
        }
    }
    startControlsTimer();
}

// ---- seeking -----------------------------------------------------------------------------------

void PlayerCore::seekTo(qint64 positionMs)
{
    if (!mayActOnPlayback())
        return;
    startControlsTimer();
    qint64 target = std::max<qint64>(0, positionMs);
    if (m_duration > 0)
        target = std::min(target, m_duration);
    m_position = target;
    m_buffering = true;
    m_seek->choose(target, m_rules.sliderSeekDebounceMs);
    Q_EMIT playbackChanged();
}

void PlayerCore::seekBy(int seconds)
{
    if (!mayActOnPlayback())
        return;
    lightHaptic();
    qint64 target = m_seek->pendingTarget().value_or(m_position) + qint64(seconds) * 1000;
    target = std::max<qint64>(0, target);
    if (m_duration > 0)
        target = std::min(target, m_duration);
    m_position = target;
    m_buffering = true;
    m_seek->choose(target, m_rules.stepSeekDebounceMs);
    showSeekBadge(seconds < 1);
    Q_EMIT playbackChanged();
}

void PlayerCore::skipTo(qint64 positionMs)
{
    if (!m_rules.skipSeeksDirectly) {
        seekTo(positionMs);
        return;
    }
    if (!mayActOnPlayback() || !hasStream())
        return;
    m_skipTarget = std::max<qint64>(0, positionMs);
    seekOnceKnown(m_skipTarget, 0);
    startControlsTimer();
}

void PlayerCore::seekOnceKnown(qint64 targetMs, int attempt)
{
    // As the resume seek: once the engine knows the duration, at most 40 x 50 ms later.
    if (m_closed || m_exiting)
        return;
    const qint64 duration = m_engine->duration();
    if (m_engine->isInitialized() && duration > 0) {
        m_position = std::min(targetMs, duration);
        m_engine->seek(m_position);
        Q_EMIT playbackChanged();
    } else if (attempt + 1 < seekSafelyAttempts) {
        m_skipAttempt = attempt + 1;
        m_skipSeekTimer->start(seekSafelyStepMs);
    }
}

void PlayerCore::showSeekBadge(bool back)
{
    m_showSeekBack = back;
    m_showSeekForward = !back;
    m_seekBadgeTimer->start(seekBadgeMs);
    Q_EMIT controlsChanged();
}

void PlayerCore::startOver()
{
    m_resumeLanding.reset();
    m_resumeToastMs = 0;
    Q_EMIT controlsChanged();
    if (m_engine->isInitialized()) {
        m_engine->seek(0);
        m_position = 0;
        Q_EMIT playbackChanged();
    }
    startControlsTimer();
}

// ---- volume, speed, picture ---------------------------------------------------------------------

void PlayerCore::setVolume(double volume)
{
    if (!std::isfinite(volume))
        return;
    m_volume = std::clamp(volume, 0.0, 1.0);
    m_engine->setVolume(m_volume * 100.0);
    Q_EMIT preferencesChanged();
}

void PlayerCore::increaseVolume()
{
    if (!mayActOnPlayback())
        return;
    setVolume(m_volume + volumeStep);
    lightHaptic();
}

void PlayerCore::decreaseVolume()
{
    if (!mayActOnPlayback())
        return;
    setVolume(m_volume - volumeStep);
    lightHaptic();
}

void PlayerCore::toggleMute()
{
    if (m_volume > 0) {
        m_volumeBeforeMute = m_volume;
        setVolume(0);
    } else {
        setVolume(m_volumeBeforeMute);
    }
}

void PlayerCore::setVolumeBoost(double factor)
{
    if (!std::isfinite(factor))
        return;
    // Shown by the controls; the engine's volume stays within 0..1.
    m_volumeBoost = std::clamp(factor, 1.0, 3.0);
    Q_EMIT preferencesChanged();
}

void PlayerCore::setPlaybackSpeed(double speed)
{
    lightHaptic();
    if (!std::isfinite(speed) || speed <= 0)
        return;
    m_speed = speed;
    if (hasStream())
        m_engine->setSpeed(speed);
    Q_EMIT preferencesChanged();
    startControlsTimer();
}

void PlayerCore::cycleAspectRatio()
{
    // none -> 16:9 -> 4:3 -> 7:3 -> 1:1 -> none; a ratio outside the cycle leads to none.
    if (!m_aspectOverride) {
        m_aspectOverride = aspectCycle.front();
    } else {
        const auto at = std::find(aspectCycle.begin(), aspectCycle.end(), *m_aspectOverride);
        if (at == aspectCycle.end() || std::next(at) == aspectCycle.end())
            m_aspectOverride.reset();
        else
            m_aspectOverride = *std::next(at);
    }
    Q_EMIT preferencesChanged();
}

double PlayerCore::pictureAspect() const
{
    if (m_aspectOverride)
        return *m_aspectOverride;
    const int w = m_engine->videoWidth();
    const int h = m_engine->videoHeight();
    return w > 0 && h > 0 ? double(w) / double(h) : naturalAspectFallback;
}

// ---- subtitles and choices --------------------------------------------------------------------

void PlayerCore::setPictureTime(double ms)
{
    if (!std::isfinite(ms) || ms == m_pictureTime)
        return;
    m_pictureTime = ms;
    refreshSubtitleText();
}

void PlayerCore::refreshSubtitleText()
{
    // The shown position is refreshed at most every 250 ms; the surface's frame time follows
    // every picture, so the cue changes with the frame it belongs to.
    const qint64 at = m_pictureTime >= 0 ? qint64(m_pictureTime) : m_position;
    const QString text = m_subtitles->textAt(at);
    if (text == m_subtitleText)
        return;
    m_subtitleText = text;
    Q_EMIT subtitleTextChanged();
}

QString PlayerCore::selectedSubtitleLabel() const
{
    const auto &selected = m_subtitles->selected();
    return selected ? selected->languageName : QString();
}

void PlayerCore::selectSubtitle(int index)
{
    m_subtitles->select(index);
}

void PlayerCore::updateSubtitleStyle(const QVariantMap &changes)
{
    SubtitleStyleSettings::Changes c;
    const auto number = [&](const char *key) -> std::optional<double> {
        const QVariant v = changes.value(QString::fromLatin1(key));
        bool ok = false;
        const double d = v.toDouble(&ok);
        return v.isValid() && ok ? std::optional(d) : std::nullopt;
    };
    c.fontSize = number("fontSize");
    c.bottomOffset = number("bottomOffset");
    c.backgroundOpacity = number("backgroundOpacity");
    if (const auto offset = number("offsetMs"))
        c.offsetMs = int(*offset);
    if (const auto color = number("colorValue"))
        c.colorValue = quint32(qint64(*color));
    setSubtitleStyle(m_subtitles->style().copyWith(c));
}

void PlayerCore::setSubtitleStyle(const SubtitleStyleSettings &style)
{
    m_subtitles->updateStyle(style);
}

void PlayerCore::selectServer(int index)
{
    selectChoice(StreamSource::Choice::Server, index);
}

void PlayerCore::selectSource(int index)
{
    selectChoice(StreamSource::Choice::Source, index);
}

void PlayerCore::selectQuality(int index)
{
    selectChoice(StreamSource::Choice::Quality, index);
}

void PlayerCore::selectAudio(int index)
{
    selectChoice(StreamSource::Choice::Audio, index);
}

void PlayerCore::selectChoice(StreamSource::Choice choice, int index)
{
    lightHaptic();
    if (const auto language = m_source->choose(choice, index, m_position); language && m_env.settings)
        m_env.settings->rememberAudioLanguage(*language);
}

void PlayerCore::tryAnotherSource()
{
    m_hasPlaybackError = false;
    m_loading = true;
    m_statusText.clear();
    Q_EMIT playbackChanged();
    m_source->tryNext();
}

// ---- window, back, focus ---------------------------------------------------------------------

void PlayerCore::setWindow(QWindow *window)
{
    // A page keeps the window it was shown in: letting go of it as the page goes changes
    // nothing, so teardown can still give the window back as it was.
    if (!window || window == m_window.window())
        return;
    if (QWindow *old = m_window.window())
        disconnect(old, nullptr, this, nullptr);
    m_window.attach(window);
    if (window) {
        connect(window, &QWindow::windowStateChanged, this, &PlayerCore::controlsChanged);
        connect(window, &QWindow::activeChanged, this, [this, window] { setApplicationActive(window->isActive()); });
    }
    Q_EMIT windowChanged();
}

void PlayerCore::toggleFullScreen()
{
    m_window.toggleFullScreen();
    Q_EMIT controlsChanged();
}

void PlayerCore::back()
{
    if (m_settingsOpen) {
        setSettingsOpen(false);
        return;
    }
    if (m_exiting || m_closed)
        return;
    lightHaptic();
    m_exiting = true;
    m_showControls = false;
    m_controlsTimer->stop();
    m_countdownTimer->stop();
    m_seekBadgeTimer->stop();
    m_seek->cancel();
    m_engine->pause();
    Q_EMIT controlsChanged();
    updateKeepAwake();
    m_backStage = 1;
    m_backTimer->start(backFadeMs);
}

void PlayerCore::beginEngineSwitch()
{
    setSettingsOpen(false);
    m_switchingEngine = true;
    m_engine->pause();
    Q_EMIT controlsChanged();
}

void PlayerCore::setApplicationActive(bool active)
{
    if (!m_rules.followsFocusLoss || m_closed || !m_started)
        return;
    if (!active) {
        if (m_pausedByFocusLoss || (m_env.settings && !m_env.settings->pauseOnFocusLoss()))
            return;
        m_pausedByFocusLoss = true;
        m_backgroundedAt = m_env.clock->nowMs();
        m_engine->pause();
        Q_EMIT playbackChanged();
        updateKeepAwake();
        return;
    }
    if (!m_backgroundedAt)
        return;
    m_pausedByFocusLoss = false;
    const bool stale = (m_env.clock->nowMs() - *m_backgroundedAt) / 60000 >= stalePauseMs / 60000;
    m_backgroundedAt.reset();
    if (stale) {
        m_pendingFailure.reset();
        m_pendingEngineError = false;
        recoverStalePlayer();
        return;
    }
    if (!m_loadRunning)
        m_loading = false;
    m_hasPlaybackError = false;
    Q_EMIT playbackChanged();
    if (const std::optional<StreamFailure> failure = std::exchange(m_pendingFailure, std::nullopt))
        onSourceFailed(*failure);
    else if (std::exchange(m_pendingEngineError, false))
        showPlaybackError();
    updateKeepAwake();
}

void PlayerCore::recoverStalePlayer()
{
    const qint64 position = m_position;
    m_loading = true;
    m_hasPlaybackError = false;
    m_statusText = messages().reconnectingStream();
    Q_EMIT playbackChanged();
    disposeDriver();
    restartLookup(playingTitle(), position);
}

void PlayerCore::setNotice(const QString &text)
{
    m_notice = text;
    Q_EMIT noticeChanged();
}

void PlayerCore::updateKeepAwake()
{
    const bool wanted = !m_closed && !m_exiting && !m_pausedByFocusLoss && !m_hasPlaybackError
                        && (m_playing || m_loading);
    if (wanted == m_holdingAwake)
        return;
    m_holdingAwake = wanted;
    if (wanted)
        m_keepAwake->acquire();
    else
        m_keepAwake->release();
}

// ---- the action table ---------------------------------------------------------------------------

void PlayerCore::buildActions()
{
    const auto plain = [this](void (PlayerCore::*method)()) {
        return [this, method](const QVariant &) { (this->*method)(); };
    };
    m_actions = {
        {QStringLiteral("playPause"), plain(&PlayerCore::togglePlayPause)},
        {QStringLiteral("seekBy"), [this](const QVariant &seconds) { seekBy(seconds.toInt()); }},
        {QStringLiteral("seekTo"), [this](const QVariant &ms) { seekTo(ms.toLongLong()); }},
        {QStringLiteral("skipTo"), [this](const QVariant &ms) { skipTo(ms.toLongLong()); }},
        {QStringLiteral("volumeUp"), plain(&PlayerCore::increaseVolume)},
        {QStringLiteral("volumeDown"), plain(&PlayerCore::decreaseVolume)},
        {QStringLiteral("setVolume"), [this](const QVariant &v) { setVolume(v.toDouble()); }},
        {QStringLiteral("toggleMute"), plain(&PlayerCore::toggleMute)},
        {QStringLiteral("setVolumeBoost"), [this](const QVariant &v) { setVolumeBoost(v.toDouble()); }},
        {QStringLiteral("setSpeed"), [this](const QVariant &v) { setPlaybackSpeed(v.toDouble()); }},
        {QStringLiteral("cycleAspectRatio"), plain(&PlayerCore::cycleAspectRatio)},
        {QStringLiteral("toggleFullScreen"), plain(&PlayerCore::toggleFullScreen)},
        {QStringLiteral("back"), plain(&PlayerCore::back)},
        {QStringLiteral("toggleControls"), plain(&PlayerCore::toggleControls)},
        {QStringLiteral("revealControls"), plain(&PlayerCore::revealControls)},
        {QStringLiteral("keepAlive"), plain(&PlayerCore::keepControlsAlive)},
        {QStringLiteral("nextEpisode"), plain(&PlayerCore::playNextEpisode)},
        {QStringLiteral("cancelNextEpisode"), plain(&PlayerCore::cancelNextEpisodeCountdown)},
        {QStringLiteral("skipEndSegment"), plain(&PlayerCore::skipEndSegment)},
        {QStringLiteral("startOver"), plain(&PlayerCore::startOver)},
        {QStringLiteral("tryAnotherSource"), plain(&PlayerCore::tryAnotherSource)},
        {QStringLiteral("selectSubtitle"), [this](const QVariant &i) { selectSubtitle(i.isValid() ? i.toInt() : -1); }},
        {QStringLiteral("selectServer"), [this](const QVariant &i) { selectServer(i.toInt()); }},
        {QStringLiteral("selectSource"), [this](const QVariant &i) { selectSource(i.toInt()); }},
        {QStringLiteral("selectQuality"), [this](const QVariant &i) { selectQuality(i.toInt()); }},
        {QStringLiteral("selectAudio"), [this](const QVariant &i) { selectAudio(i.toInt()); }},
        {QStringLiteral("openSettings"), [this](const QVariant &) { setSettingsOpen(true); }},
        {QStringLiteral("closeSettings"), [this](const QVariant &) { setSettingsOpen(false); }},
        // Pointer gestures over the picture.
        {QStringLiteral("tap"), plain(&PlayerCore::toggleControls)},
        {QStringLiteral("doubleTap"), plain(&PlayerCore::toggleFullScreen)},
        {QStringLiteral("pointerMoved"), plain(&PlayerCore::revealControls)},
    };
}

QStringList PlayerCore::actionNames() const
{
    QStringList names = m_actions.keys();
    names.sort();
    return names;
}

bool PlayerCore::trigger(const QString &action, const QVariant &argument)
{
    const auto found = m_actions.constFind(action);
    if (found == m_actions.constEnd() || m_closed)
        return false;
    (*found)(argument);
    return true;
}

const QList<PlayerCore::KeyBinding> &PlayerCore::desktopKeyMap()
{
    static const QList<KeyBinding> map = {
        {Qt::Key_Space, QStringLiteral("playPause"), {}},
        {Qt::Key_MediaPlay, QStringLiteral("playPause"), {}},
        {Qt::Key_MediaPause, QStringLiteral("playPause"), {}},
        {Qt::Key_F, QStringLiteral("toggleFullScreen"), {}},
        {Qt::Key_Left, QStringLiteral("seekBy"), -10},
        {Qt::Key_Right, QStringLiteral("seekBy"), 10},
        {Qt::Key_Up, QStringLiteral("volumeUp"), {}},
        {Qt::Key_Down, QStringLiteral("volumeDown"), {}},
        {Qt::Key_M, QStringLiteral("toggleMute"), {}},
        {Qt::Key_Escape, QStringLiteral("back"), {}},
    };
    return map;
}

bool PlayerCore::handleKey(int key)
{
    // Every key counts as activity; only the mapped ones act.
    revealControls();
    for (const KeyBinding &binding : desktopKeyMap())
        if (binding.key == key)
            return trigger(binding.action, binding.argument);
    return false;
}

} // namespace velmora
