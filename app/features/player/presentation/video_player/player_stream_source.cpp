#include "features/player/presentation/video_player/player_stream_source.h"

#include "core/playback/audio_language_utils.h"
#include "core/playback/server_name_helper.h"
#include "l10n/current_catalogue.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace velmora {

namespace {

constexpr qint64 maxMasterBytes = 1024 * 1024;
constexpr int masterTimeoutMs = 10000;

QString autoLabel()
{
    return CurrentCatalogue::instance().messages().autoLabel();
}

} // namespace

PlayerStreamSource::PlayerStreamSource(std::shared_ptr<PlayerBloc> bloc, QObject *parent)
    : StreamSource(parent), m_bloc(std::move(bloc)), m_network(new QNetworkAccessManager(this))
{
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &PlayerStreamSource::onStateChanged);
}

PlayableStream PlayerStreamSource::playable(const PlayerReady &ready)
{
    PlayableStream stream;
    stream.url = ready.url;
    for (auto it = ready.headers.cbegin(); it != ready.headers.cend(); ++it)
        stream.headers.emplace_back(it.key().toUtf8(), it.value().toUtf8());
    stream.hls = ready.hls;
    stream.localFile = ready.isOffline;
    stream.startPositionMs = ready.startPositionMs;
    stream.subtitles = ready.subtitles;
    stream.reloadCount = ready.reloadCount;
    stream.title = ready.title;
    stream.subtitle = ready.subtitle;
    stream.seasonNumber = ready.seasonNumber;
    stream.episodeNumber = ready.episodeNumber;
    stream.seasonEpisodeCounts = ready.seasonEpisodeCounts;
    return stream;
}

QString PlayerStreamSource::sourceLabel(const ScraperServer &server, const ScraperSource &source)
{
    const QString detail = source.label.trimmed().isEmpty() ? source.quality.trimmed() : source.label.trimmed();
    const QString name = ServerNameHelper::getName(&server);
    return detail.isEmpty() ? name : name + QStringLiteral(" • ") + ServerNameHelper::friendlyLabel(detail);
}

void PlayerStreamSource::sync()
{
    onStateChanged();
}

void PlayerStreamSource::onStateChanged()
{
    refreshOptions();
    if (m_bloc->isResolving())
        Q_EMIT resolving(m_bloc->statusText());
    else if (const auto *state = m_bloc->stateAs<PlayerReady>())
        Q_EMIT ready(current(*state));
    else if (m_bloc->isFailed())
        Q_EMIT failed(StreamFailure{m_bloc->statusText(), StreamFailure::Shown::ErrorView});
}

void PlayerStreamSource::refreshOptions()
{
    const PlayerStateBase &state = m_bloc->base();
    const bool handedOver = m_bloc->isReady() && !state.currentSource;
    m_entries.clear();
    QList<PlayerChoice> choices;
    for (int server = 0; server < state.servers.size(); ++server) {
        const PlayerServerEntry &entry = state.servers.at(server);
        for (int source = 0; source < entry.sources.size(); ++source) {
            m_entries << qMakePair(server, source);
            const bool current = !handedOver && state.currentServer == server && state.currentSource == source;
            choices << PlayerChoice{sourceLabel(entry.server, entry.sources.at(source)), current};
        }
    }
    m_sourceModel.setItems(choices);
    Q_EMIT optionsChanged();
}

void PlayerStreamSource::start(const StreamRequest &request)
{
    PlayerInitializeRequested event;
    event.mediaId = request.title.mediaId;
    event.mediaType = request.title.mediaType;
    event.title = request.title.title;
    event.subtitle = request.title.subtitle;
    event.seasonNumber = request.title.seasonNumber;
    event.episodeNumber = request.title.episodeNumber;
    event.startPositionMs = request.title.startPositionMs;
    event.preferredAudioLanguage = request.audio.preferred;
    event.lastSelectedAudioLanguage = request.audio.lastSelected;
    m_bloc->add(std::move(event));
}

void PlayerStreamSource::tryNext()
{
    m_bloc->add(PlayerPlaybackFailed{});
}

PlayableStream PlayerStreamSource::current(const PlayerReady &ready) const
{
    PlayableStream stream = playable(ready);
    if (m_master && m_master->chosen && m_master->url == ready.url && m_master->reloadCount == ready.reloadCount)
        stream.url = m_master->servedUrl;
    return stream;
}

// ---- quality: the variants of an HLS master ---------------------------------------------------

void PlayerStreamSource::opened(const PlayableStream &stream, const HttpHeaders &headers)
{
    // The master whose variants are known is open again (a variant picked, or Auto).
    if (m_master && (stream.url == m_master->servedUrl || (stream.url == m_master->url && stream.reloadCount == m_master->reloadCount)))
        return;
    m_master.reset();
    m_variants.clear();
    m_loopback.close();
    refreshQualities();
    // A downloaded file has no variants to look for.
    if (stream.hls && !stream.localFile)
        readVariants(stream, headers);
}

QCoro::Task<> PlayerStreamSource::readVariants(PlayableStream stream, HttpHeaders headers)
{
    const int epoch = ++m_readEpoch;
    QPointer<PlayerStreamSource> self(this);
    QNetworkRequest request{QUrl(stream.url)};
    request.setTransferTimeout(masterTimeoutMs);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(m_network->get(request),
                                                                   [](QNetworkReply *r) { r->deleteLater(); });
    co_await qCoro(reply.get()).waitForFinished();
    if (!self || epoch != m_readEpoch)
        co_return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200 || reply->bytesAvailable() > maxMasterBytes)
        co_return;
    const QString text = QString::fromUtf8(reply->readAll());
    const HlsMasterInfo info = HlsMasterPlaylist::parse(text, stream.url);
    if (info.variants.size() < 2)
        co_return; // nothing to choose between
    m_master = Master{stream.url, text, stream.reloadCount, std::nullopt, {}, info.selectedAudio};
    m_variants = info.variants;
    refreshQualities();
}

void PlayerStreamSource::refreshQualities()
{
    QList<PlayerChoice> choices;
    if (!m_variants.isEmpty()) {
        const int chosen = m_master && m_master->chosen ? *m_master->chosen : -1;
        choices << PlayerChoice{autoLabel(), chosen < 0};
        for (int i = 0; i < m_variants.size(); ++i)
            choices << PlayerChoice{m_variants.at(i).label, chosen == i};
    }
    m_qualityModel.setItems(choices);
    Q_EMIT optionsChanged();
}

// ---- the controls' lists ----------------------------------------------------------------------

PlayerChoiceModel *PlayerStreamSource::options(Choice choice)
{
    return choice == Choice::Source ? &m_sourceModel : &m_qualityModel;
}

QString PlayerStreamSource::currentLabel(Choice choice) const
{
    if (choice == Choice::Quality) {
        if (m_variants.isEmpty())
            return {};
        return m_master && m_master->chosen ? m_variants.at(*m_master->chosen).label : autoLabel();
    }
    const PlayerStateBase &state = m_bloc->base();
    if (!state.currentServer || !state.currentSource || *state.currentServer >= state.servers.size())
        return state.currentServer && *state.currentServer < state.servers.size()
                   ? ServerNameHelper::getName(&state.servers.at(*state.currentServer).server)
                   : QString();
    const PlayerServerEntry &entry = state.servers.at(*state.currentServer);
    if (*state.currentSource >= entry.sources.size())
        return {};
    return sourceLabel(entry.server, entry.sources.at(*state.currentSource));
}

std::optional<QString> PlayerStreamSource::choose(Choice choice, int index, qint64 positionMs)
{
    if (choice == Choice::Quality) {
        // Entry 0 is Auto (the master itself); the others are its variants.
        if (!m_master || index < 0 || index > m_variants.size())
            return std::nullopt;
        if (index == 0) {
            m_master->chosen.reset();
            m_master->servedUrl.clear();
            m_loopback.close();
        } else {
            const QString text = HlsMasterPlaylist::rewrite(m_master->text, m_master->url, m_variants.at(index - 1).url,
                                                            m_master->selectedAudio);
            const QUrl served = m_loopback.serve(text.toUtf8());
            if (served.isEmpty())
                return std::nullopt;
            m_master->chosen = index - 1;
            m_master->servedUrl = served.toString();
        }
        refreshQualities();
        if (const auto *state = m_bloc->stateAs<PlayerReady>()) {
            PlayableStream stream = current(*state);
            stream.startPositionMs = positionMs;
            Q_EMIT ready(stream);
        }
        return std::nullopt;
    }
    if (index < 0 || index >= m_entries.size())
        return std::nullopt;
    const auto [server, source] = m_entries.at(index);
    const PlayerStateBase &state = m_bloc->base();
    const QString label = state.servers.at(server).sources.at(source).label;
    m_bloc->add(PlayerChangeSourceRequested{server, source, positionMs});
    return AudioLanguageUtils::detectLanguage(label);
}

} // namespace velmora
