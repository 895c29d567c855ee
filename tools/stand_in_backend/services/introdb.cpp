// The intro-segment service (INTRODB_URL): skip segments of a title, in milliseconds.
//
//   GET /introdb/v4/media?tmdb_id=&type=movie|tv[&season=&episode=]
//   -> {"tmdb_id": 1, "type": "tv", "season": 1, "episode": 2,
//       "segments": [{"type": "intro"|"recap"|"credits"|"preview", "start_ms": 0, "end_ms": 5000|null}]}
// A title without segments answers an empty list; tmdb_id 404 answers status 404.

#include "stand_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

STAND_IN_SERVICE(introdb)
{
    routes.env("INTRODB_URL", "{base}/introdb");

    routes.get("/introdb/v4/media", [](const standin::Request &request, standin::Context &) {
        const std::string id = request.queryValue("tmdb_id");
        const std::string type = request.queryValue("type", "movie");
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
            return standin::Response::json(R"({"error":"tmdb_id is required"})", 400);
        if (id == "404")
            return standin::Response::json(R"({"error":"unknown title"})", 404);
        QJsonArray segments;
        const auto segment = [](const char *kind, int start, const QJsonValue &end) {
            return QJsonObject{{"type", kind}, {"start_ms", start}, {"end_ms", end}};
        };
        if (id != "204") {
            if (type == "tv") {
                segments.append(segment("recap", 0, 4000));
                segments.append(segment("intro", 5000, 12000));
                segments.append(segment("credits", 24000, 28000));
                segments.append(segment("preview", 28000, QJsonValue::Null));
            } else {
                segments.append(segment("intro", 1000, 9000));
                segments.append(segment("credits", 25000, QJsonValue::Null));
            }
        }
        QJsonObject answer{{"tmdb_id", std::stoi(id)}, {"type", QString::fromStdString(type)}, {"segments", segments}};
        const std::string season = request.queryValue("season");
        const std::string episode = request.queryValue("episode");
        if (!season.empty())
            answer.insert("season", QString::fromStdString(season).toInt());
        if (!episode.empty())
            answer.insert("episode", QString::fromStdString(episode).toInt());
        return standin::Response::json(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString());
    });
}
