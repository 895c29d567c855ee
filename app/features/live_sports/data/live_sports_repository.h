#pragma once

// The sports backend's event list (SPORTS_BASE_URL + "/api/live/events") through the shared client.

#include "core/api/api_client.h"
#include "features/live_sports/data/live_event_model.h"

#include <QCoroTask>

#include <memory>

namespace velmora {

class LiveSportsRequestError : public std::runtime_error {
public:
    explicit LiveSportsRequestError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class LiveSportsRepository {
public:
    explicit LiveSportsRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

    // The events in the answer's order; throws LiveSportsRequestError, LiveSportsFormatError or ApiError.
    // Bound to the context when one is given.
    QCoro::Task<QList<LiveEventModel>> getEvents(QObject *context = nullptr);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
