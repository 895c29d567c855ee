// The application's own backend: the list of web players whose embed pages the player
// chooser offers. Signed like every /backend request.

#include "stand_in.h"

namespace {

std::string withBase(std::string text, const std::string &base)
{
    for (size_t at = text.find("{base}"); at != std::string::npos; at = text.find("{base}", at + base.size()))
        text.replace(at, 6, base);
    return text;
}

} // namespace

STAND_IN_SERVICE(backend_players)
{
    routes.get("/backend/api/app/web-players", [](const standin::Request &request, standin::Context &context) {
        if (!standin::hasValidSignature(request, context))
            return standin::unauthorized();
        auto response = standin::Response::json(withBase(context.fixture("backend_players/web_players.json"), context.baseUrl()));
        response.headers["Cache-Control"] = "public, max-age=3600";
        return response;
    });
}
