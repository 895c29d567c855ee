/*
 * Turns a list of offered tracks into the cues drawn at a position. A list comes in through
 * setTracks(), beginStream() or loadTrackList(); offer() resolves the remembered choice against it
 * and rebuilds the model, and sync() fetches the selected file into m_cues. setTracks() and
 * beginStream() do not call sync(), so the file is fetched only once something else does. Late
 * results are dropped by two guards: m_generation for list loads and m_loadedUrl for file fetches,
 * with m_closed ending both.
 */
#include "features/player/presentation/core/player_subtitles.h"

#include "core/playback/subtitle_fetch_retry.h"
#include "core/playback/subtitle_file_loader.h"
#include "features/player/presentation/core/subtitle_track_list.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <stdexcept>

namespace velmora {

namespace {

constexpr int listTimeoutMs = 15000;

// Shared by every player of the process, so a fetch still running when its page closes ends
// on its own (and its text still reaches the file cache).
SubtitleFileLoader &fileLoader()
{
    // Never deleted, so no static destructor takes it away from a load still running at exit.
    static SubtitleFileLoader *loader = new SubtitleFileLoader;
    return *loader;
}

QNetworkAccessManager &listNetwork()
{
    // A reply is a child of its manager, so this must outlive each list request, also one whose
    // player is gone.
    static QNetworkAccessManager *network = new QNetworkAccessManager;
    return *network;
}

} // namespace

PlayerSubtitles::PlayerSubtitles(std::shared_ptr<PlayerClock> clock, std::shared_ptr<SubtitleSelectionService> selection,
                                 PlaybackBoxOpener styleBox, FileHeaders fileHeaders, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_selection(std::move(selection)), m_styleBox(std::move(styleBox)),
      m_fileHeaders(std::move(fileHeaders))
{
    m_saveTimer = makePlayerTimer(*m_clock, this, [this] {
        // Not awaited: the write runs on its own, also when the page has gone meanwhile.
        m_style.save(m_styleBox);
    });
}

PlayerSubtitles::~PlayerSubtitles()
{
    // A player deleted without close() still writes its pending style save here.
    close();
}

void PlayerSubtitles::start()
{
    if (!m_selection || m_selection->isLoaded())
        return;
    QPointer<PlayerSubtitles> self = this;
    // Captures nothing and takes parameters instead: a coroutine copies its parameters into its
    // frame, while captures would die with the lambda object when start() returns. The shared
    // pointer keeps the service alive during the wait.
    auto run = [](QPointer<PlayerSubtitles> self, std::shared_ptr<SubtitleSelectionService> selection) -> QCoro::Task<> {
        co_await selection->ensureLoaded();
        // A choice made meanwhile stands; otherwise the remembered one is looked up again.
        if (self && !self->m_closed && !self->m_userChose)
            self->offer(self->m_tracks);
    };
    run(self, m_selection);
}

int PlayerSubtitles::selectedIndex() const
{
    if (!m_selected)
        return -1;
    // Found by equality, so this is -1 as well when the selected track is not in the list.
    return int(m_tracks.indexOf(*m_selected));
}

QString PlayerSubtitles::defaultTrackLabel(const SubtitleSource &track)
{
    return track.languageName.isEmpty() ? track.name : track.languageName;
}

QString PlayerSubtitles::textAt(qint64 positionMs) const
{
    return subtitleTextAt(m_cues, positionMs, m_style.offsetMs);
}

void PlayerSubtitles::offer(const SubtitleSourceList &tracks)
{
    m_tracks = tracks;
    // Resolved again for each list, which carries the choice over to a new stream. Without a
    // service nothing is selected and subtitles are off.
    m_selected = m_selection ? m_selection->resolve(tracks) : std::nullopt;
    QList<PlayerChoice> items;
    for (const SubtitleSource &track : m_tracks)
        items << PlayerChoice{m_trackLabel ? m_trackLabel(track) : defaultTrackLabel(track), m_selected && *m_selected == track};
    m_model.setItems(items);
    Q_EMIT changed();
}

void PlayerSubtitles::setTracks(const SubtitleSourceList &tracks)
{
    offer(tracks);
}

void PlayerSubtitles::beginStream(bool sameEpisode)
{
    // Makes a list load of the previous stream stale, also when the episode stays the same.
    ++m_generation;
    if (!sameEpisode)
        m_kept.clear();
    m_cues.clear();
    // With no loaded address the next sync() fetches even an unchanged address. m_failedAt is
    // kept, so the wait after a failure still applies.
    m_loadedUrl.reset();
    offer(SubtitleTrackList::consolidate(m_kept));
}

void PlayerSubtitles::offerKept()
{
    // Numbered from the raw m_kept each time, so numbers never pile up: one "English" stays as it
    // is, and when a second arrives they become "English 1" and "English 2".
    offer(SubtitleTrackList::consolidate(m_kept));
    sync();
}

void PlayerSubtitles::select(int index)
{
    // Never reset, so a remembered choice that finishes loading later in start() cannot replace
    // this one.
    m_userChose = true;
    m_selected = index >= 0 && index < m_tracks.size() ? std::optional(m_tracks.at(index)) : std::nullopt;
    // The rows are changed in place because offer() would resolve the remembered choice again. Row
    // numbers match m_tracks, since offer() builds both in one order; an index of -1 marks no row.
    QList<PlayerChoice> items = m_model.items();
    for (qsizetype row = 0; row < items.size(); ++row)
        items[row].current = row == index;
    m_model.setItems(items);
    if (m_selection)
        m_selection->remember(m_selected); // not awaited; a storage failure keeps the choice in memory
    Q_EMIT changed();
    sync();
}

void PlayerSubtitles::setCues(QList<SubtitleCue> cues, std::optional<QString> loadedUrl)
{
    // Both members change before the signal, so a listener sees cues and address that belong
    // together.
    m_cues = std::move(cues);
    m_loadedUrl = std::move(loadedUrl);
    Q_EMIT changed();
}

void PlayerSubtitles::sync()
{
    if (m_closed)
        return;
    const QString address = m_selected ? m_selected->url : QString();
    if (address.trimmed().isEmpty()) {
        // Signals only when there is something to clear, so repeated calls stay quiet. Resetting
        // m_loadedUrl also makes a fetch still running drop its result.
        if (!m_cues.isEmpty() || m_loadedUrl)
            setCues({}, std::nullopt);
        return;
    }
    // True for a file already loaded and for one still being fetched.
    if (m_loadedUrl == address)
        return;
    // A failure at 10000 ms blocks calls up to 11999 ms; at 12000 the difference is 2000 and the
    // fetch may start. No timer does this: it takes another call of sync().
    if (const auto failed = m_failedAt.constFind(address);
        failed != m_failedAt.constEnd() && m_clock->nowMs() - *failed < refetchAfterMs)
        return;
    // Set before anything is awaited: overlapping calls start one fetch.
    m_loadedUrl = address;
    // The old cues stay in place until this fetch ends.
    fetchFile(*m_selected, m_fileHeaders ? m_fileHeaders(address) : HttpHeaders{});
}

QCoro::Task<> PlayerSubtitles::fetchFile(SubtitleSource track, HttpHeaders headers)
{
    QPointer<PlayerSubtitles> self = this;
    // Copied first, because track is moved into the load on the next line.
    const QString address = track.url;
    auto load = fileLoader().load(std::move(track), std::move(headers));
    const std::optional<QString> text = co_await std::move(load);
    // The player may be deleted during the wait, so only self is used from here on. A different
    // m_loadedUrl means another track or stream took over.
    if (!self || self->m_closed || self->m_loadedUrl != address)
        co_return;
    if (!text) {
        // Recorded before setCues(), whose signal may lead a listener to call sync(): with the
        // address cleared and no failure time, that would fetch again at once.
        self->m_failedAt.insert(address, self->m_clock->nowMs());
        self->setCues({}, std::nullopt);
        co_return;
    }
    self->m_failedAt.remove(address);
    // The address is kept even when the text gives no cues, so such a file is not fetched again
    // and again.
    self->setCues(parseSubtitleFile(*text), address);
}

void PlayerSubtitles::loadTrackList(const QString &url, HttpHeaders headers, const QString &origin,
                                    std::optional<int> season, std::optional<int> episode)
{
    if (m_closed)
        return;
    // The new generation also makes an earlier list load stale, so only the latest one adds
    // tracks.
    runListLoad(++m_generation, url, std::move(headers), origin, season, episode);
}

QCoro::Task<> PlayerSubtitles::runListLoad(int generation, QString url, HttpHeaders headers, QString origin,
                                           std::optional<int> season, std::optional<int> episode)
{
    QPointer<PlayerSubtitles> self = this;
    // Holds its own QPointer and tests it first, since isStale() reads members of the player.
    const auto stale = [self, generation] { return !self || self->isStale(generation); };
    // Captures copies, so each try builds its request without touching the player.
    const auto fetch = [=]() -> QCoro::Task<SubtitleSourceList> {
        if (stale())
            co_return {};
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(listTimeoutMs);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        // Deleted through the event loop, because the coroutine may resume from inside the reply's
        // own finished signal.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(listNetwork().get(request),
                                                                       [](QNetworkReply *r) { r->deleteLater(); });
        co_await qCoro(reply.get()).waitForFinished();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A reply without an HTTP status reads as 0 and fails here too.
        if (stale() || reply->error() != QNetworkReply::NoError || status != 200)
            co_return {};
        const QByteArray body = reply->readAll();
        if (body.isEmpty())
            co_return {};
        const QJsonDocument document = QJsonDocument::fromJson(body);
        // Invalid JSON gives a null document, so it ends here as well, unlike the empty body
        // above, which counts as no tracks.
        if (!document.isObject())
            throw std::runtime_error("the track list is not an object");
        co_return SubtitleTrackList::parse(document.object(), origin, season, episode);
    };
    // The pauses hold the clock themselves, so they do not depend on the player still existing.
    const std::shared_ptr<PlayerClock> clock = m_clock;
    auto retry = SubtitleFetchRetry::run(fetch, std::nullopt, stale,
                                         [clock](std::chrono::milliseconds pause) { return sleep(clock, pause); });
    const SubtitleSourceList loaded = co_await std::move(retry);
    if (stale())
        co_return;
    SubtitleSourceList added;
    // Loading the same list again within an episode adds nothing, as its tracks are already kept
    // under the same id and provider.
    for (const SubtitleSource &track : loaded) {
        const bool known = std::any_of(self->m_kept.cbegin(), self->m_kept.cend(), [&](const SubtitleSource &k) {
            return k.id == track.id && k.provider == track.provider;
        });
        if (!known)
            added << track;
    }
    self->m_kept += added;
    self->offerKept();
}

QCoro::Task<> PlayerSubtitles::sleep(std::shared_ptr<PlayerClock> clock, std::chrono::milliseconds duration)
{
    // Made without a parent: the coroutine frame owns the timer and frees it when the wait ends.
    std::unique_ptr<PlayerTimer> timer(clock->makeTimer(nullptr));
    timer->start(int(duration.count()));
    co_await qCoro(timer.get(), &PlayerTimer::fired);
}

void PlayerSubtitles::updateStyle(const SubtitleStyleSettings &style)
{
    m_style = style;
    // Stops a loadStyle() still running from putting the stored style over this one.
    m_styleChanged = true;
    // Changes at 0, 100 and 300 ms give one save at 700 ms.
    m_saveTimer->start(styleSaveDelayMs);
    Q_EMIT changed();
}

void PlayerSubtitles::loadStyle()
{
    QPointer<PlayerSubtitles> self = this;
    auto run = [](QPointer<PlayerSubtitles> self, PlaybackBoxOpener box) -> QCoro::Task<> {
        // What is stored, else the TV defaults on every device.
        const SubtitleStyleSettings loaded = co_await SubtitleStyleSettings::load(true, box);
        if (self && !self->m_closed && !self->m_styleChanged && loaded != self->m_style) {
            self->m_style = loaded;
            Q_EMIT self->changed();
        }
    };
    run(self, m_styleBox);
}

void PlayerSubtitles::close()
{
    if (m_closed)
        return;
    // Set first, so a later sync() or loadTrackList() does nothing and a second close() returns
    // early.
    m_closed = true;
    ++m_generation;
    if (m_saveTimer->isActive()) {
        // A change made just before closing is kept, not lost with the page.
        m_saveTimer->stop();
        m_style.save(m_styleBox);
    }
}

} // namespace velmora
