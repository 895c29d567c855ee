// The backend's personal recommendations: POST BACKEND_URL/api/app/recommendations/movie|tv
// with {installationId, watchHistory, searchHistory}; signed like every /backend request.
// The answer is fixtures/backend_recommendations/<type>.json unless a test chose another:
//   POST /backend-control/recommendations {"movie": "<file>", "tv": "<file>"}   (either key)
//   DELETE /backend-control/recommendations                                    back to the defaults

#include "stand_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <mutex>

namespace {

struct RecommendationState {
    std::mutex mutex;
    std::map<std::string, std::string> fixtures;  // media type -> file under fixtures/backend_recommendations/
};

RecommendationState &state()
{
    static RecommendationState value;
    return value;
}

standin::Response failure(const char *message, int status)
{
    const QJsonObject body{{"success", false}, {"message", message}};
    return standin::Response::json(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), status);
}

bool validFixtureName(const std::string &name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

} // namespace

STAND_IN_SERVICE(backend_recommendations)
{
    routes.post("/backend/api/app/recommendations/:type", [](const standin::Request &request, standin::Context &context) {
        if (!standin::hasValidSignature(request, context))
            return standin::unauthorized();
        const std::string type = request.params.at("type");
        if (type != "movie" && type != "tv")
            return failure("Unsupported media type", 404);
        QJsonParseError parseError{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return failure("expected a JSON object", 400);
        const QJsonObject body = document.object();
        if (body.value("installationId").toString().trimmed().isEmpty())
            return failure("installationId is required", 400);
        if (!body.value("watchHistory").isArray() || !body.value("searchHistory").isArray())
            return failure("watchHistory and searchHistory must be lists", 400);
        for (const QJsonValue &entry : body.value("watchHistory").toArray())
            if (entry.toObject().value("mediaType").toString().toStdString() != type)
                return failure("watchHistory holds another media type", 400);

        std::string fixture = type + ".json";
        {
            std::lock_guard lock(state().mutex);
            if (const auto chosen = state().fixtures.find(type); chosen != state().fixtures.end())
                fixture = chosen->second;
        }
        return standin::Response::json(context.fixture("backend_recommendations/" + fixture));
    });

    routes.post("/backend-control/recommendations", [](const standin::Request &request, standin::Context &context) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        std::lock_guard lock(state().mutex);
        for (const char *type : {"movie", "tv"}) {
            if (!body.contains(type))
                continue;
            const std::string name = body.value(type).toString().toStdString();
            if (!validFixtureName(name) || !context.hasFixture("backend_recommendations/" + name))
                return failure("unknown fixture", 400);
            state().fixtures[type] = name;
        }
        return standin::Response::json(R"({"ok":true})");
    });

    routes.add("DELETE", "/backend-control/recommendations", [](const standin::Request &, standin::Context &) {
        std::lock_guard lock(state().mutex);
        state().fixtures.clear();
        return standin::Response::json(R"({"ok":true})");
    });
}
