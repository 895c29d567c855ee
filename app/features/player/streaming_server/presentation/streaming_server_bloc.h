#pragma once

// The app-wide list of web players; each root adds FetchStreamingServers when it makes one.

#include "core/bloc/bloc.h"
#include "features/player/streaming_server/data/streaming_server_repository.h"

#include <QVariantList>
#include <qqmlregistration.h>

#include <memory>
#include <variant>

namespace velmora {

struct FetchStreamingServers {};
using StreamingServerEvent = std::variant<FetchStreamingServers>;

struct StreamingServerInitial {};
struct StreamingServerLoading {};
struct StreamingServerLoaded {
    QList<WebPlayer> players;
};
struct StreamingServerError {
    QString message;
};
using StreamingServerState =
    std::variant<StreamingServerInitial, StreamingServerLoading, StreamingServerLoaded, StreamingServerError>;

class StreamingServerBloc : public Bloc<StreamingServerEvent, StreamingServerState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the root")
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ isFailed NOTIFY stateChanged)
    Q_PROPERTY(QVariantList players READ playerList NOTIFY stateChanged)
public:
    explicit StreamingServerBloc(std::shared_ptr<StreamingServerRepository> repository, QObject *parent = nullptr);

    Q_INVOKABLE void fetch() { add(FetchStreamingServers{}); }

    bool isLoading() const { return stateIs<StreamingServerLoading>(); }
    bool isFailed() const { return stateIs<StreamingServerError>(); }
    QVariantList playerList() const;
    // The embed address of the named player for a title, or "".
    Q_INVOKABLE QString embedUrl(const QString &playerId, const QString &mediaType, int mediaId, int season,
                                 int episode) const;

private:
    QCoro::Task<> onFetch(FetchStreamingServers event, Emitter &emit);

    std::shared_ptr<StreamingServerRepository> m_repository;
    quint64 m_operation = 0;
};

} // namespace velmora
