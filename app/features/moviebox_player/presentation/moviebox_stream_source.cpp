#include "features/moviebox_player/presentation/moviebox_stream_source.h"

#include "core/playback/audio_language_utils.h"
#include "features/moviebox_player/presentation/moviebox_source_options.h"
#include "l10n/current_catalogue.h"

namespace velmora {

namespace {

QString autoLabel()
{
    return CurrentCatalogue::instance().messages().autoLabel();
}

// A playlist by its format or its address: opened as HLS, the engine gets its HLS options and
// only the variant and audio that play.
bool isHls(const MovieBoxSource &source)
{
    const QString format = source.format.toLower();
    return format.contains(QLatin1String("hls")) || format.contains(QLatin1String("m3u8"))
        || source.url.toLower().contains(QLatin1String(".m3u8"));
}

} // namespace

MovieBoxStreamSource::MovieBoxStreamSource(std::shared_ptr<MovieBoxPlayerBloc> bloc, QObject *parent)
    : StreamSource(parent), m_bloc(std::move(bloc))
{
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &MovieBoxStreamSource::onStateChanged);
}

PlayableStream MovieBoxStreamSource::playable(const MovieBoxPlayerReady &ready)
{
    PlayableStream stream;
    stream.url = ready.url;
    stream.hls = ready.currentSource && isHls(*ready.currentSource);
    for (auto it = ready.headers.cbegin(); it != ready.headers.cend(); ++it)
        stream.headers.emplace_back(it.key().toUtf8(), it.value().toUtf8());
    copyTitleFields(stream, ready);
    stream.subtitles = ready.subtitles;
    stream.reloadCount = ready.reloadCount;
    return stream;
}

void MovieBoxStreamSource::sync()
{
    onStateChanged();
}

void MovieBoxStreamSource::onStateChanged()
{
    refreshOptions();
    if (m_bloc->isResolving()) {
        Q_EMIT resolving(m_bloc->statusText());
    } else if (const auto *state = m_bloc->stateAs<MovieBoxPlayerReady>()) {
        Q_EMIT ready(playable(*state));
    } else if (m_bloc->isFailed()) {
        Q_EMIT failed(StreamFailure{m_bloc->errorMessage(), StreamFailure::Shown::ErrorView});
    }
}

void MovieBoxStreamSource::refreshOptions()
{
    const MovieBoxPlayerStateBase &state = m_bloc->base();
    m_sourceOptions = MovieBoxSourceOptions::sourceOptions(state.sources);
    m_qualityOptions = MovieBoxSourceOptions::qualityOptions(state.sources, state.currentSource);
    const QString currentLabel = state.currentSource ? MovieBoxSourceOptions::sourceLabel(*state.currentSource) : QString();
    QList<PlayerChoice> sources;
    for (const MovieBoxSource &option : m_sourceOptions) {
        const QString label = MovieBoxSourceOptions::sourceLabel(option);
        sources << PlayerChoice{label, label == currentLabel};
    }
    QList<PlayerChoice> qualities;
    for (const MovieBoxSource &option : m_qualityOptions)
        qualities << PlayerChoice{MovieBoxSourceOptions::qualityLabel(option, m_qualityOptions, autoLabel()),
                                  state.currentSource && MovieBoxPlayerBloc::sameSource(option, *state.currentSource)};
    m_sourceModel.setItems(sources);
    m_qualityModel.setItems(qualities);
    Q_EMIT optionsChanged();
}

void MovieBoxStreamSource::start(const StreamRequest &request)
{
    MovieBoxPlayerInitializeRequested event;
    static_cast<SourcePlayerStartArguments &>(event) = request.startArguments();
    event.year = request.title.year;
    m_bloc->add(std::move(event));
}

void MovieBoxStreamSource::tryNext()
{
    m_bloc->add(MovieBoxPlayerPlaybackFailedRequested{});
}

PlayerChoiceModel *MovieBoxStreamSource::options(Choice choice)
{
    return choice == Choice::Source ? &m_sourceModel : &m_qualityModel;
}

QString MovieBoxStreamSource::currentLabel(Choice choice) const
{
    const auto &current = m_bloc->base().currentSource;
    if (choice == Choice::Source)
        return current ? MovieBoxSourceOptions::sourceLabel(*current) : QString();
    return current ? MovieBoxSourceOptions::qualityLabel(*current, m_qualityOptions, autoLabel()) : autoLabel();
}

std::optional<QString> MovieBoxStreamSource::choose(Choice choice, int index, qint64 positionMs)
{
    const QList<MovieBoxSource> &list = choice == Choice::Source ? m_sourceOptions : m_qualityOptions;
    if (index < 0 || index >= list.size())
        return std::nullopt;
    const MovieBoxSource source = list.at(index);
    std::optional<QString> language = AudioLanguageUtils::detectLanguage(source.provider);
    if (!language)
        language = AudioLanguageUtils::detectLanguage(source.languageLabel());
    m_bloc->add(MovieBoxPlayerChangeSourceRequested{source, positionMs});
    return language;
}

QString MovieBoxStreamSource::subtitleLabel(const SubtitleSource &track) const
{
    return MovieBoxSourceOptions::subtitleLabel(track, autoLabel());
}

} // namespace velmora
