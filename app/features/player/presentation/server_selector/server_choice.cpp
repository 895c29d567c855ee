#include "features/player/presentation/server_selector/server_choice.h"

#include "features/player/streaming_server/presentation/streaming_server_bloc.h"
#include "l10n/current_catalogue.h"

#include <QVariantMap>

namespace velmora {

namespace {

QVariantMap describe(PlaybackPlayer player, bool tv)
{
    const AppLocalizations &messages = CurrentCatalogue::instance().messages();
    QString name;
    QString description;
    switch (player) {
    case PlaybackPlayer::Native:
        name = messages.nativePlayer();
        description = tv ? messages.multiQualitySubtitlesFastStable() : messages.multiQualityFastStableRecommended();
        break;
    case PlaybackPlayer::Server2:
        name = messages.server2();
        description = messages.multiServerMultiQualityMultiLang();
        break;
    case PlaybackPlayer::Server3:
        name = messages.server3();
        description = messages.multiQualityMultiLangAnime();
        break;
    }
    return {{QStringLiteral("kind"), QString::fromLatin1(PlaybackPlayerInfo::of(player).serverId)},
            {QStringLiteral("name"), name},
            {QStringLiteral("description"), description},
            {QStringLiteral("beta"), player == PlaybackPlayer::Server3}};
}

} // namespace

ServerChoice::ServerChoice(QPointer<QObject> context, MediaListModel item, std::optional<int> seasonNumber,
                           std::optional<int> episodeNumber, bool tv, QList<PlaybackPlayer> players,
                           StreamingServerBloc *webPlayers, QObject *parent)
    : QObject(parent), m_context(std::move(context)), m_item(std::move(item)), m_seasonNumber(seasonNumber),
      m_episodeNumber(episodeNumber), m_tv(tv), m_players(std::move(players)), m_webPlayers(webPlayers)
{
    if (m_webPlayers)
        connect(m_webPlayers, &BlocBase::stateChanged, this, &ServerChoice::refreshWebPlayers);
    refreshWebPlayers();
    QStringList routes;
    for (const PlaybackPlayer player : m_players)
        routes << QString::fromLatin1(PlaybackPlayerInfo::of(player).route);
    m_lookups = std::make_unique<EarlyLookups>(
        routes, ServerSelectorHelper::routeArguments(m_item, m_seasonNumber, m_episodeNumber));
}

QVariantList ServerChoice::players() const
{
    QVariantList out;
    for (const PlaybackPlayer player : m_players)
        out << describe(player, m_tv);
    return out;
}

QVariantList ServerChoice::webPlayers() const
{
    QVariantList out;
    for (const WebChoice &web : m_web)
        out << QVariantMap{{QStringLiteral("name"), web.name}, {QStringLiteral("url"), web.url}};
    return out;
}

bool ServerChoice::webPlayersLoading() const
{
    return m_webPlayers && (m_webPlayers->isLoading() || m_webPlayers->stateIs<StreamingServerInitial>());
}

void ServerChoice::refreshWebPlayers()
{
    m_web.clear();
    if (m_webPlayers)
        if (const auto *loaded = m_webPlayers->stateAs<StreamingServerLoaded>())
            for (const WebPlayer &player : loaded->players) {
                const QString url = player.embedUrl(m_item.mediaType, m_item.id, m_seasonNumber, m_episodeNumber);
                if (!url.isEmpty())
                    m_web << WebChoice{player.name, url};
            }
    Q_EMIT webPlayersChanged();
}

bool ServerChoice::takePick()
{
    if (m_picked)
        return false;
    m_picked = true;
    Q_EMIT closeRequested();
    return true;
}

void ServerChoice::pickPlayer(int index)
{
    if (index < 0 || index >= m_players.size() || !takePick())
        return;
    m_lookups->handOver(QString::fromLatin1(PlaybackPlayerInfo::of(m_players.at(index)).route));
    ServerSelectorHelper::startPlayer(m_context, m_players.at(index), m_item, m_seasonNumber, m_episodeNumber);
}

void ServerChoice::pickWebPlayer(int index)
{
    if (index < 0 || index >= m_web.size() || !takePick())
        return;
    m_lookups.reset();
    const WebChoice web = m_web.at(index);
    // The TV dialog's web choice passes the advertising gate; the sheet's does not.
    ServerSelectorHelper::startWebPlayer(m_context, web.name, web.url, m_tv);
}

} // namespace velmora
