// The application's own backend: published versions and advertising links under BACKEND_URL
// (BACKEND_URL itself is written by backend_flags). Every /backend request must be signed.
// Test control (unsigned, outside /backend):
//   POST /backend-control/app-versions {"fixture": "<file under fixtures/backend_app/>"}
//   POST /backend-control/ad-links     {"fixture": "<file under fixtures/backend_app/>"}

#include "stand_in.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace {

struct AppState {
    std::mutex mutex;
    std::string versions = "backend_app/versions_current.json"; // nothing newer: no dialog on a plain run
    std::string adLinks = "backend_app/ad_links.json";
};

AppState &state()
{
    static AppState value;
    return value;
}

standin::Handler serve(std::string AppState::*which)
{
    return [which](const standin::Request &request, standin::Context &context) {
        if (!standin::hasValidSignature(request, context))
            return standin::unauthorized();
        std::string fixture;
        {
            std::lock_guard lock(state().mutex);
            fixture = state().*which;
        }
        return standin::Response::json(context.fixture(fixture));
    };
}

standin::Handler choose(std::string AppState::*which)
{
    return [which](const standin::Request &request, standin::Context &context) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        const std::string name = body.value("fixture").toString().toStdString();
        if (name.empty() || name.find('/') != std::string::npos || !context.hasFixture("backend_app/" + name))
            return standin::Response::json(R"({"success":false,"message":"unknown fixture"})", 400);
        std::lock_guard lock(state().mutex);
        state().*which = "backend_app/" + name;
        return standin::Response::json(R"({"ok":true})");
    };
}

} // namespace

STAND_IN_SERVICE(backend_app)
{
    routes.get("/backend/api/app/versions", serve(&AppState::versions));
    routes.get("/backend/api/app/ad-links", serve(&AppState::adLinks));
    routes.post("/backend-control/app-versions", choose(&AppState::versions));
    routes.post("/backend-control/ad-links", choose(&AppState::adLinks));
}
