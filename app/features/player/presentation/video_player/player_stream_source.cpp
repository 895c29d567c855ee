#include "features/player/presentation/video_player/player_stream_source.h"

#include "core/playback/audio_language_utils.h"
#include "core/playback/server_name_helper.h"
#include "l10n/current_catalogue.h"

namespace velmora {

namespace {

const AppLocalizations &messages()
{
    return CurrentCatalogue::instance().messages();
}

} // namespace

PlayerStreamSource::PlayerStreamSource(std::shared_ptr<PlayerBloc> bloc, QObject *parent)
    : StreamSource(parent), m_bloc(std::move(bloc))
{
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &PlayerStreamSource::onStateChanged);
    connect(&m_hls, &HlsVariantChoice::changed, this, &PlayerStreamSource::refreshOptions);
    connect(&m_hls, &HlsVariantChoice::reopen, this, &PlayerStreamSource::reopen);
    connect(&m_hls, &HlsVariantChoice::failed, this, [this] { Q_EMIT notice(messages().streamChoiceFailed()); });
}

PlayableStream PlayerStreamSource::playable(const PlayerReady &ready)
{
    PlayableStream stream;
    stream.url = ready.url;
    for (auto it = ready.headers.cbegin(); it != ready.headers.cend(); ++it)
        stream.headers.emplace_back(it.key().toUtf8(), it.value().toUtf8());
    stream.hls = ready.hls;
    stream.localFile = ready.isOffline;
    stream.subtitles = ready.subtitles;
    stream.reloadCount = ready.reloadCount;
    copyTitleFields(stream, ready);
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
    if (const auto *state = m_bloc->stateAs<PlayerReady>()) {
        // A new opening asked for by the bloc starts the choice over; a ready state that only
        // brings tracks, counts or lists keeps the stream, and the quality picked for it.
        const QPair<QString, int> opening{state->url, state->reloadCount};
        if (m_opening != opening) {
            m_opening = opening;
            m_playingUrl = state->url;
            ++m_reload;
            m_hls.reset();
        }
        refreshOptions();
        Q_EMIT ready(current(*state));
        return;
    }
    refreshOptions();
    if (m_bloc->isResolving())
        Q_EMIT resolving(m_bloc->statusText());
    else if (m_bloc->isFailed())
        Q_EMIT failed(StreamFailure{m_bloc->statusText(), StreamFailure::Shown::ErrorView});
}

void PlayerStreamSource::refreshOptions()
{
    const PlayerStateBase &state = m_bloc->base();
    const bool handedOver = m_bloc->isReady() && !state.currentSource;
    m_entries.clear();
    QList<PlayerChoice> sources;
    for (int server = 0; server < state.servers.size(); ++server) {
        const PlayerServerEntry &entry = state.servers.at(server);
        for (int source = 0; source < entry.sources.size(); ++source) {
            m_entries << qMakePair(server, source);
            const bool current = !handedOver && state.currentServer == server && state.currentSource == source;
            sources << PlayerChoice{sourceLabel(entry.server, entry.sources.at(source)), current};
        }
    }
    // Nothing to choose between without two variants: no quality list.
    QList<PlayerChoice> qualities;
    if (m_hls.variants().size() > 1) {
        qualities << PlayerChoice{messages().autoLabel(), !m_hls.quality()};
        for (const HlsVariant &variant : m_hls.variants())
            qualities << PlayerChoice{variant.label, m_hls.quality() == variant.label};
    }
    QList<PlayerChoice> audio;
    for (const HlsAudioRendition &rendition : m_hls.audioRenditions())
        audio << PlayerChoice{ServerNameHelper::friendlyLabel(rendition.name),
                              m_hls.audio() && m_hls.audio()->name == rendition.name};
    m_sourceModel.setItems(sources);
    m_qualityModel.setItems(qualities);
    m_audioModel.setItems(audio);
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

void PlayerStreamSource::close()
{
    m_hls.close();
}

PlayableStream PlayerStreamSource::current(const PlayerReady &ready) const
{
    PlayableStream stream = playable(ready);
    stream.url = m_playingUrl;
    stream.reloadCount = m_reload;
    return stream;
}

void PlayerStreamSource::reopen(const QString &url)
{
    const auto *state = m_bloc->stateAs<PlayerReady>();
    if (!state)
        return;
    m_playingUrl = url;
    ++m_reload;
    Q_EMIT ready(current(*state));
}

void PlayerStreamSource::opened(const PlayableStream &stream, const HttpHeaders &headers)
{
    // A downloaded file has no variants to look for.
    if (stream.hls && !stream.localFile && !m_hls.hasMaster())
        m_hls.read(stream.url, headers);
}

// ---- the controls' lists ----------------------------------------------------------------------

PlayerChoiceModel *PlayerStreamSource::options(Choice choice)
{
    switch (choice) {
    case Choice::Source:
        return &m_sourceModel;
    case Choice::Quality:
        return &m_qualityModel;
    case Choice::Audio:
        return &m_audioModel;
    case Choice::Server:
        return nullptr;
    }
    return nullptr;
}

QString PlayerStreamSource::currentLabel(Choice choice) const
{
    if (choice == Choice::Quality)
        return m_hls.variants().size() > 1 ? m_hls.quality().value_or(messages().autoLabel()) : QString();
    if (choice == Choice::Audio)
        return m_hls.audio() ? ServerNameHelper::friendlyLabel(m_hls.audio()->name) : QString();
    if (choice != Choice::Source)
        return {};
    const PlayerStateBase &state = m_bloc->base();
    if (!state.currentServer || *state.currentServer >= state.servers.size())
        return {};
    const PlayerServerEntry &entry = state.servers.at(*state.currentServer);
    if (!state.currentSource || *state.currentSource >= entry.sources.size())
        return ServerNameHelper::getName(&entry.server);
    return sourceLabel(entry.server, entry.sources.at(*state.currentSource));
}

std::optional<QString> PlayerStreamSource::choose(Choice choice, int index, qint64 positionMs)
{
    switch (choice) {
    case Choice::Quality:
        // Entry 0 is Auto (the master itself); the others are its variants.
        if (index >= 0 && index <= m_hls.variants().size())
            m_hls.chooseQuality(index == 0 ? std::nullopt : std::optional(m_hls.variants().at(index - 1).label));
        return std::nullopt;
    case Choice::Audio: {
        if (index < 0 || index >= m_hls.audioRenditions().size())
            return std::nullopt;
        const HlsAudioRendition rendition = m_hls.audioRenditions().at(index);
        if (!m_hls.chooseAudio(rendition))
            return std::nullopt;
        return AudioLanguageUtils::detectLanguage(rendition.name.isEmpty() ? rendition.language : rendition.name);
    }
    case Choice::Source: {
        if (index < 0 || index >= m_entries.size())
            return std::nullopt;
        const auto [server, source] = m_entries.at(index);
        const QString label = m_bloc->base().servers.at(server).sources.at(source).label;
        m_bloc->add(PlayerChangeSourceRequested{server, source, positionMs});
        return AudioLanguageUtils::detectLanguage(label);
    }
    case Choice::Server:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace velmora
