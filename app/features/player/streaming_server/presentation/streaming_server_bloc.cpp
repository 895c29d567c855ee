#include "features/player/streaming_server/presentation/streaming_server_bloc.h"

#include <QVariantMap>

namespace velmora {

StreamingServerBloc::StreamingServerBloc(std::shared_ptr<StreamingServerRepository> repository, QObject *parent)
    : Bloc(StreamingServerInitial{}, parent), m_repository(std::move(repository))
{
    on<FetchStreamingServers>(&StreamingServerBloc::onFetch);
}

QCoro::Task<> StreamingServerBloc::onFetch(FetchStreamingServers, Emitter &emit)
{
    const quint64 operation = ++m_operation;
    emit(StreamingServerLoading{});
    std::shared_ptr<StreamingServerRepository> repository = m_repository;
    try {
        auto players = co_await repository->getWebPlayers();
        if (operation == m_operation)
            emit(StreamingServerLoaded{std::move(players)});
    } catch (const std::exception &error) {
        if (operation == m_operation)
            emit(StreamingServerError{QString::fromUtf8(error.what())});
    }
}

QVariantList StreamingServerBloc::playerList() const
{
    QVariantList out;
    if (const auto *loaded = stateAs<StreamingServerLoaded>())
        for (const auto &p : loaded->players)
            out << QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("name"), p.name}};
    return out;
}

QString StreamingServerBloc::embedUrl(const QString &playerId, const QString &mediaType, int mediaId, int season,
                                      int episode) const
{
    if (const auto *loaded = stateAs<StreamingServerLoaded>())
        for (const auto &p : loaded->players)
            if (p.id == playerId)
                return p.embedUrl(mediaType, mediaId, season > 0 ? std::optional<int>(season) : std::nullopt,
                                  episode > 0 ? std::optional<int>(episode) : std::nullopt);
    return {};
}

} // namespace velmora
