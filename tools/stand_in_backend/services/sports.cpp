// The live sports backend: GET SPORTS_BASE_URL/api/live/events answers the envelope
// {success, data, error} from fixtures/sports/events.json unless a test chose another file:
//   POST /sports-control/fixture {"fixture": "<file under fixtures/sports/>"}
//   DELETE /sports-control/fixture                                   back to events.json

#include "stand_in.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace {

// The chosen events file outlives a single request, so the mutex must be held for each read or
// write of `fixture`.
struct SportsState {
    std::mutex mutex;
    std::string fixture = "events.json";
};

// A function-local static is built once, on first use, even when several threads get here
// together.
SportsState &state()
{
    static SportsState value;
    return value;
}

} // namespace

STAND_IN_SERVICE(sports)
{
    routes.env("SPORTS_BASE_URL", "{base}/sports");

    routes.get("/sports/api/live/events", [](const standin::Request &, standin::Context &context) {
        // The name is copied under the lock and the lock is released before the file is read, so a
        // slow read never holds up a switch.
        std::string fixture;
        {
            std::lock_guard lock(state().mutex);
            fixture = state().fixture;
        }
        return standin::Response::json(context.fixture("sports/" + fixture));
    });

    routes.post("/sports-control/fixture", [](const standin::Request &request, standin::Context &context) {
        // A malformed body parses to an empty object, so the name comes out empty and is refused
        // below.
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        const std::string name = body.value("fixture").toString().toStdString();
        // A refused name leaves the earlier choice in force, because the state is written only
        // after this check.
        if (name.empty() || name.find('/') != std::string::npos || !context.hasFixture("sports/" + name))
            return standin::Response::json(R"({"ok":false,"message":"unknown fixture"})", 400);
        std::lock_guard lock(state().mutex);
        state().fixture = name;
        return standin::Response::json(R"({"ok":true})");
    });

    routes.add("DELETE", "/sports-control/fixture", [](const standin::Request &, standin::Context &) {
        std::lock_guard lock(state().mutex);
        // Must stay equal to the initial value in SportsState.
        state().fixture = "events.json";
        return standin::Response::json(R"({"ok":true})");
    });
}
