// The scraper backend under QORBI_URL: its server list and, per server, the playable sources
// of a title. Server 1 gives the stand-in's HLS stream and MP4, server 2 the MP4 alone,
// server 4 nothing (an empty list); an unknown server is 404.
//
//   GET /qorbi/servers
//   GET /qorbi/sources/:serverId?tmdb_id=&type=movie|tv[&season=&episode=]

#include "stand_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject source(const std::string &base, const char *path, const char *quality, const char *type, const char *label)
{
    return QJsonObject{
        {"url", QString::fromStdString(base + path)},
        {"quality", quality},
        {"type", type},
        {"label", label},
        {"headers", QJsonObject{{"Referer", QString::fromStdString(base + "/")}}},
    };
}

} // namespace

STAND_IN_SERVICE(scraper)
{
    routes.env("QORBI_URL", "{base}/qorbi");

    routes.get("/qorbi/servers", [](const standin::Request &, standin::Context &context) {
        return standin::Response::json(context.fixture("scraper/servers.json"));
    });

    routes.get("/qorbi/sources/:serverId", [](const standin::Request &request, standin::Context &context) {
        const std::string server = request.params.at("serverId");
        const std::string tmdbId = request.queryValue("tmdb_id");
        if (tmdbId.empty())
            return standin::Response::json(R"({"error":"tmdb_id is required"})", 400);
        const std::string base = context.baseUrl();
        QJsonArray sources;
        if (server == "1") {
            sources.append(source(base, "/media/hls/master.m3u8", "auto", "hls", "Original Audio"));
            sources.append(source(base, "/media/sample.mp4", "240p", "mp4", "English"));
        } else if (server == "2") {
            sources.append(source(base, "/media/sample.mp4", "240p", "mp4", "Hindi"));
        } else if (server != "4") {
            return standin::Response::notFound();
        }
        const QJsonObject answer{
            {"server_id", QString::fromStdString(server)},
            {"tmdb_id", QString::fromStdString(tmdbId)},
            {"sources", sources},
        };
        return standin::Response::json(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString());
    });
}
