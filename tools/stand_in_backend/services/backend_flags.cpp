// The application's own backend: feature flags and usage events under BACKEND_URL.
// Every /backend request must be signed; a wrong or missing signature gets 401.
// Test control (unsigned, outside /backend):
//   POST   /backend-control/feature-flags {"fixture": "<file under fixtures/backend/>"}
//   GET    /backend-control/analytics     the accepted events, oldest first
//   DELETE /backend-control/analytics

#include "stand_in.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace {

struct BackendState {
    std::mutex mutex;
    std::string flagsFixture = "backend/feature_flags.json";
    QJsonArray events;
};

BackendState &state()
{
    static BackendState value;
    return value;
}

std::string compact(const QJsonValue &value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return document.toJson(QJsonDocument::Compact).toStdString();
}

standin::Response error(const char *message, int status)
{
    return standin::Response::json(compact(QJsonObject{{"success", false}, {"message", message}}), status);
}

} // namespace

STAND_IN_SERVICE(backend_flags)
{
    routes.env("BACKEND_URL", "{base}/backend");

    routes.get("/backend/api/app/feature-flags", [](const standin::Request &request, standin::Context &context) {
        if (!standin::hasValidSignature(request, context))
            return standin::unauthorized();
        std::string fixture;
        {
            std::lock_guard lock(state().mutex);
            fixture = state().flagsFixture;
        }
        return standin::Response::json(context.fixture(fixture));
    });

    routes.post("/backend/api/app/analytics", [](const standin::Request &request, standin::Context &context) {
        if (!standin::hasValidSignature(request, context))
            return standin::unauthorized();
        QJsonParseError parseError{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return error("expected a JSON object", 400);
        const QJsonObject event = document.object();
        for (auto it = event.begin(); it != event.end(); ++it)
            if (!it.value().isString())
                return error("every value must be a text", 400);
        if (event.value("installationId").toString().isEmpty() || event.value("event").toString().isEmpty())
            return error("installationId and event are required", 400);
        // The raw body goes along: tests read the key order as sent.
        QJsonObject recorded = event;
        recorded.insert("__body", QString::fromStdString(request.body));
        {
            std::lock_guard lock(state().mutex);
            state().events.append(recorded);
        }
        return standin::Response::json(R"({"success":true})");
    });

    routes.post("/backend-control/feature-flags", [](const standin::Request &request, standin::Context &context) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        const std::string name = body.value("fixture").toString().toStdString();
        if (name.empty() || name.find('/') != std::string::npos || !context.hasFixture("backend/" + name))
            return error("unknown fixture", 400);
        std::lock_guard lock(state().mutex);
        state().flagsFixture = "backend/" + name;
        return standin::Response::json(R"({"ok":true})");
    });

    routes.get("/backend-control/analytics", [](const standin::Request &, standin::Context &) {
        std::lock_guard lock(state().mutex);
        return standin::Response::json(compact(state().events));
    });

    routes.add("DELETE", "/backend-control/analytics", [](const standin::Request &, standin::Context &) {
        std::lock_guard lock(state().mutex);
        state().events = QJsonArray();
        return standin::Response::json(R"({"ok":true})");
    });
}
