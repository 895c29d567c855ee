// The MovieBox streams service under MOVIE_URL: the playable files of a film or episode,
// with request headers of their own and the subtitle tracks that come with them. They point
// at the media this backend serves (HLS master and MP4), tagged with the title in the query.
//
//   GET /moviebox/api/moviebox/streams?tmdbId=&type=movie|tv[&season=&episode=]
//
// The answer is fixtures/moviebox/streams_<tmdbId>.json when it exists, else streams.json,
// with {base}, {tmdbId}, {season} and {episode} filled in. A missing tmdbId is 400.

#include "stand_in.h"

#include <string>

namespace {

void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool isNumber(const std::string &text)
{
    return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

STAND_IN_SERVICE(moviebox)
{
    routes.env("MOVIE_URL", "{base}/moviebox");

    routes.get("/moviebox/api/moviebox/streams", [](const standin::Request &request, standin::Context &context) {
        const std::string tmdbId = request.queryValue("tmdbId");
        if (!isNumber(tmdbId))
            return standin::Response::json(R"({"error":"tmdbId is required"})", 400);
        const std::string season = request.queryValue("season");
        const std::string episode = request.queryValue("episode");
        if ((!season.empty() && !isNumber(season)) || (!episode.empty() && !isNumber(episode)))
            return standin::Response::json(R"({"error":"bad episode"})", 400);
        const std::string own = "moviebox/streams_" + tmdbId + ".json";
        std::string body = context.fixture(context.hasFixture(own) ? own : "moviebox/streams.json");
        replaceAll(body, "{base}", context.baseUrl());
        replaceAll(body, "{tmdbId}", tmdbId);
        replaceAll(body, "{season}", season.empty() ? "0" : season);
        replaceAll(body, "{episode}", episode.empty() ? "0" : episode);
        return standin::Response::json(body);
    });
}
