#include "features/varavir_player/presentation/varavir_stream_source.h"

#include "core/playback/audio_language_utils.h"
#include "core/playback/server_name_helper.h"
#include "l10n/current_catalogue.h"

namespace velmora {

using varavir::ScraperServer;
using varavir::ScraperSource;

namespace {

// A source as the lists name it: its quality (else its label) with the servers' display names.
QString sourceLabel(const ScraperSource &source)
{
    return ServerNameHelper::friendlyLabel(source.quality.isEmpty() ? source.label : source.quality);
}

const AppLocalizations &messages()
{
    return CurrentCatalogue::instance().messages();
}

// The quality option that stands for the master with every variant.
const QString autoQuality = QStringLiteral("Auto");

QByteArray embedOrigin()
{
    return VaravirStreamingRepository::embedOrigin().toUtf8();
}

QByteArray embedOriginWithoutSlash()
{
    return VaravirStreamingRepository::embedOriginWithoutSlash().toUtf8();
}

} // namespace

VaravirStreamSource::VaravirStreamSource(std::shared_ptr<VaravirPlayerBloc> bloc, QObject *parent)
    : HlsStreamSource(QualityList::Always, parent), m_bloc(std::move(bloc))
{
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &VaravirStreamSource::onStateChanged);
}

HttpHeaders VaravirStreamSource::streamHeaders(const QString &url)
{
    HttpHeaders headers{
        {"User-Agent", "Mozilla/5.0 (X11; Linux x86_64; rv:158.0) Gecko/20100101 Firefox/158.0"},
        {"Accept", "*/*"},
        {"Accept-Language", "en-US,en;q=0.9"},
        {"Referer", embedOrigin()},
        {"Origin", embedOriginWithoutSlash()},
        {"Connection", "keep-alive"},
    };
    const QString lower = url.toLower();
    if (lower.contains(QLatin1String(".mp4")) || lower.contains(QLatin1String(".mkv")))
        headers.emplace_back("Accept-Encoding", "identity");
    return headers;
}

bool VaravirStreamSource::isHlsAddress(const QString &url)
{
    const QString lower = url.toLower();
    return lower.contains(QLatin1String(".m3u8")) || lower.contains(QLatin1String("proxy"));
}

std::optional<PlayableStream> VaravirStreamSource::playingStream() const
{
    if (!m_ready)
        return std::nullopt;
    PlayableStream stream;
    stream.url = playingUrl();
    stream.headers = streamHeaders(playingUrl());
    stream.onlyOwnHeaders = true;
    stream.hls = isHlsAddress(playingUrl());
    copyTitleFields(stream, *m_ready);
    stream.subtitleListUrl = m_ready->currentSource ? m_ready->currentSource->subtitleListUrl : QString();
    stream.reloadCount = reloadCount();
    return stream;
}

void VaravirStreamSource::sync()
{
    onStateChanged();
}

void VaravirStreamSource::onStateChanged()
{
    if (const auto *state = m_bloc->stateAs<VaravirPlayerStreamReady>()) {
        // A new opening asked for by the state machine starts the choice over; a ready state
        // that only brings more servers keeps the stream, and the quality picked for it.
        if (!m_ready || state->reloadCount != m_ready->reloadCount)
            openAt(state->url);
        m_ready = *state;
        refreshOptions();
        Q_EMIT ready(*playingStream());
        return;
    }
    reportLookup(*m_bloc, StreamFailure::Shown::Notice);
}

void VaravirStreamSource::refreshOptions()
{
    const VaravirPlayerStateBase &state = m_bloc->base();
    QList<PlayerChoice> servers;
    for (const ScraperServer &server : state.servers)
        servers << PlayerChoice{server.name, state.currentServer && state.currentServer->id == server.id};
    QList<PlayerChoice> sources;
    for (const ScraperSource &source : state.sources)
        sources << PlayerChoice{sourceLabel(source),
                                state.currentSource && VaravirPlayerBloc::sameSource(source, *state.currentSource)};
    m_serverModel.setItems(servers);
    m_sourceModel.setItems(sources);
    setHlsOptions();
    Q_EMIT optionsChanged();
}

PlayerChoiceModel *VaravirStreamSource::options(Choice choice)
{
    switch (choice) {
    case Choice::Server:
        return &m_serverModel;
    case Choice::Source:
        return &m_sourceModel;
    case Choice::Quality:
    case Choice::Audio:
        return HlsStreamSource::options(choice);
    }
    return nullptr;
}

QString VaravirStreamSource::currentLabel(Choice choice) const
{
    const VaravirPlayerStateBase &state = m_bloc->base();
    switch (choice) {
    case Choice::Server:
        return state.currentServer ? state.currentServer->name : QString();
    case Choice::Source:
        return state.currentSource ? sourceLabel(*state.currentSource) : QString();
    case Choice::Quality:
        return HlsStreamSource::currentLabel(choice);
    case Choice::Audio:
        return hls().audio() ? HlsStreamSource::currentLabel(choice)
                             : ServerNameHelper::friendlyLabel(messages().defaultQuality());
    }
    return QString();
}

std::optional<QString> VaravirStreamSource::choose(Choice choice, int index, qint64 positionMs)
{
    const VaravirPlayerStateBase &state = m_bloc->base();
    switch (choice) {
    case Choice::Server:
        if (index >= 0 && index < state.servers.size())
            m_bloc->add(VaravirPlayerChangeServerRequested{state.servers.at(index)});
        return std::nullopt;
    case Choice::Source:
        if (index < 0 || index >= state.sources.size())
            return std::nullopt;
        return chooseSource(state.sources.at(index));
    case Choice::Quality:
        // Without variants the only entry, "Auto", asks for the source again.
        if (index == 0 && hls().variants().isEmpty())
            return chooseSourceByQuality(autoQuality);
        return HlsStreamSource::choose(choice, index, positionMs);
    case Choice::Audio:
        return HlsStreamSource::choose(choice, index, positionMs);
    }
    return std::nullopt;
}

std::optional<QString> VaravirStreamSource::chooseSourceByQuality(const QString &label)
{
    const VaravirPlayerStateBase &state = m_bloc->base();
    if (state.sources.isEmpty() && !state.currentSource)
        return std::nullopt;
    for (const ScraperSource &source : state.sources)
        if ((source.quality.isEmpty() ? source.label : source.quality) == label)
            return chooseSource(source);
    return chooseSource(state.currentSource ? *state.currentSource : state.sources.first());
}

std::optional<QString> VaravirStreamSource::chooseSource(const ScraperSource &source)
{
    const std::optional<QString> language = AudioLanguageUtils::detectLanguage(source.label);
    m_bloc->add(VaravirPlayerChangeSourceRequested{source});
    return language;
}

void VaravirStreamSource::start(const StreamRequest &request)
{
    VaravirPlayerInitializeRequested event;
    static_cast<SourcePlayerStartArguments &>(event) = request.startArguments();
    // Genre 16 is animation: the anime providers are asked too.
    event.isAnime = request.title.genreIds.contains(16);
    event.genreIds = request.title.genreIds;
    m_bloc->add(std::move(event));
}

void VaravirStreamSource::tryNext()
{
    m_bloc->add(VaravirPlayerPlaybackFailedRequested{});
}

HttpHeaders VaravirStreamSource::subtitleFileHeaders(const QString &fileUrl, const QString &streamUrl) const
{
    HttpHeaders headers{{"Accept", "*/*"}, {"User-Agent", browserUserAgent()}};
    if (fileUrl.toLower().contains(QLatin1String("varavir")) || streamUrl.toLower().contains(QLatin1String("varavir"))) {
        headers.emplace_back("Referer", embedOrigin());
        headers.emplace_back("Origin", embedOriginWithoutSlash());
    }
    return headers;
}

HttpHeaders VaravirStreamSource::subtitleListHeaders() const
{
    return {{"Accept", "application/json"}, {"Referer", embedOrigin()}};
}

QString VaravirStreamSource::subtitleListOrigin() const
{
    return VaravirStreamingRepository::embedOriginWithoutSlash();
}

} // namespace velmora
