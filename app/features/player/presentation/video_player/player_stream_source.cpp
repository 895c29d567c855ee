#include "features/player/presentation/video_player/player_stream_source.h"

#include "core/playback/audio_language_utils.h"
#include "core/playback/server_name_helper.h"

namespace velmora {

PlayerStreamSource::PlayerStreamSource(std::shared_ptr<PlayerBloc> bloc, QObject *parent)
    : HlsStreamSource(QualityList::FromTwoVariants, parent), m_bloc(std::move(bloc))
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
            openAt(state->url);
        }
        refreshOptions();
        Q_EMIT ready(*playingStream());
        return;
    }
    reportLookup(*m_bloc, StreamFailure::Shown::ErrorView);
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
    m_sourceModel.setItems(sources);
    setHlsOptions();
    Q_EMIT optionsChanged();
}

void PlayerStreamSource::start(const StreamRequest &request)
{
    PlayerInitializeRequested event;
    static_cast<SourcePlayerStartArguments &>(event) = request.startArguments();
    m_bloc->add(std::move(event));
}

void PlayerStreamSource::tryNext()
{
    m_bloc->add(PlayerPlaybackFailed{});
}

std::optional<PlayableStream> PlayerStreamSource::playingStream() const
{
    const auto *state = m_bloc->stateAs<PlayerReady>();
    if (!state)
        return std::nullopt;
    PlayableStream stream = playable(*state);
    stream.url = playingUrl();
    stream.reloadCount = reloadCount();
    return stream;
}

// ---- the controls' lists ----------------------------------------------------------------------

PlayerChoiceModel *PlayerStreamSource::options(Choice choice)
{
    return choice == Choice::Source ? &m_sourceModel : HlsStreamSource::options(choice);
}

QString PlayerStreamSource::currentLabel(Choice choice) const
{
    if (choice != Choice::Source)
        return HlsStreamSource::currentLabel(choice);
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
    if (choice != Choice::Source)
        return HlsStreamSource::choose(choice, index, positionMs);
    if (index < 0 || index >= m_entries.size())
        return std::nullopt;
    const auto [server, source] = m_entries.at(index);
    const QString label = m_bloc->base().servers.at(server).sources.at(source).label;
    m_bloc->add(PlayerChangeSourceRequested{server, source, positionMs});
    return AudioLanguageUtils::detectLanguage(label);
}

} // namespace velmora
