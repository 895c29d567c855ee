// The subtitle service under SUBTITLE_URL: the track list of a title and the files.
//
//   GET /subtitles/movie/:id                      {"subtitles": [SubtitleSource...]}
//   GET /subtitles/tv/:id/:season/:episode
//   GET /subtitles/files/:name                    en.srt, es.vtt, broken.srt, moviebox_en.srt
//                                                 (the MovieBox tracks: CRLF line ends, italics,
//                                                 a cue every 2 s over the 30-second stream)
// Title id 404 answers status 404; id 204 answers an empty list; id 500 answers no list.

#include "stand_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Builds one track entry. Only the arguments vary between tracks; the other fields are constants,
// so two tracks differ just where the caller makes them differ. The QString wrappers are needed
// because two plain C strings cannot be joined with +.
QJsonObject track(const std::string &base, const char *id, const char *language, const char *languageName,
                  const char *file, const char *format, bool hearingImpaired)
{
    return QJsonObject{
        {"id", id},
        {"provider", "opensubs"},
        {"provider_id", QString("p-") + id},
        {"file_id", 9000},
        {"language", language},
        {"language_name", languageName},
        {"name", QString(languageName) + " (" + format + ")"},
        {"release", "Test.Pattern.2026.1080p"},
        {"format", format},
        {"url", QString::fromStdString(base + "/subtitles/files/" + file)},
        {"hearing_impaired", hearingImpaired},
        {"machine_translated", false},
        {"ai_translated", false},
        {"foreign_parts_only", false},
        {"trusted", true},
        {"score", 8.5},
        {"fps", 25},
        {"framerate", "25"},
        {"size", 1024},
        {"md5", "d41d8cd98f00b204e9800998ecf8427e"},
        {"download_count", 42},
    };
}

// Shared by the film and TV routes. An empty season marks a film; otherwise season and episode
// must already have passed isNumber, since they go to std::stoi.
standin::Response list(const std::string &id, const std::string &season, const std::string &episode,
                       standin::Context &context)
{
    if (id == "404")
        return standin::Response::json(R"({"error":"not found"})", 404);
    // This answer carries no error status: the body is valid JSON but lacks the "subtitles" key,
    // unlike id 204, which keeps the key with an empty array.
    if (id == "500")
        return standin::Response::json(R"({"message":"no list here"})");
    QJsonArray tracks;
    if (id != "204") {
        const std::string base = context.baseUrl();
        // The two English tracks share one file and differ only in id and the hearing-impaired
        // flag, so a client has to tell them apart by those.
        tracks.append(track(base, "en-hi", "en", "English", "en.srt", "srt", true));
        tracks.append(track(base, "en-1", "en", "English", "en.srt", "srt", false));
        tracks.append(track(base, "es-1", "es", "Spanish", "es.vtt", "vtt", false));
        tracks.append(track(base, "broken", "fr", "French", "broken.srt", "srt", false));
    }
    QJsonObject answer{{"subtitles", tracks}};
    // Film answers carry neither key; TV answers echo both as numbers, so "03" comes back as 3.
    if (!season.empty()) {
        answer.insert("season", std::stoi(season));
        answer.insert("episode", std::stoi(episode));
    }
    return standin::Response::json(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString());
}

bool isNumber(const std::string &text)
{
    // At most nine digits pass, so the largest value, 999999999, fits an int and std::stoi cannot
    // overflow. Signs, spaces and empty text are refused.
    return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

STAND_IN_SERVICE(subtitles)
{
    routes.env("SUBTITLE_URL", "{base}/subtitles");

    routes.get("/subtitles/movie/:id", [](const standin::Request &request, standin::Context &context) {
        // The id needs no number check here, because list() only compares it as text.
        return list(request.params.at("id"), "", "", context);
    });
    routes.get("/subtitles/tv/:id/:season/:episode", [](const standin::Request &request, standin::Context &context) {
        const auto &p = request.params;
        // Runs before list(), so a bad season or episode gives 400 even for the special title ids.
        if (!isNumber(p.at("season")) || !isNumber(p.at("episode")))
            return standin::Response::json(R"({"error":"bad episode"})", 400);
        return list(p.at("id"), p.at("season"), p.at("episode"), context);
    });
    routes.get("/subtitles/files/:name", [](const standin::Request &request, standin::Context &context) {
        const std::string name = request.params.at("name");
        // Only these four names go on to the fixture lookup, so a new subtitle file has to be
        // added here as well as to the fixtures.
        if (name != "en.srt" && name != "es.vtt" && name != "broken.srt" && name != "moviebox_en.srt")
            return standin::Response::notFound();
        // The suffix picks the content type: "es.vtt" is sent as text/vtt, the .srt files as
        // application/x-subrip.
        const bool vtt = name.size() > 4 && name.compare(name.size() - 4, 4, ".vtt") == 0;
        return standin::Response::text(context.fixture("subtitles/" + name), vtt ? "text/vtt" : "application/x-subrip");
    });
}
