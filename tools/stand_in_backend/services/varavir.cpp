// The Varavir API under VARAVIR_URL: a session per title, then per provider the streams of
// that title, pointing at the media this backend serves and tagged with the session's title
// ("title=<tmdbId>-<season>-<episode>&p=<provider>") so a test can tell whose they are.
// Every API call must carry "Authorization: Bearer <VARAVIR_BEARER_TOKEN>" (else 401).
//
//   POST /varavir/api/varavir/session                {type, tmdbId, season, episode, parentOrigin}
//        -> 201 {"sessionId": "vs-<n>"}
//   GET  /varavir/api/varavir/sources/:session/:provider   -> {"streams": [...]}; unknown session 404
//   GET  /varavir/api/varavir/subtitles/:session/:provider -> {"tracks": [...]} (no token needed)
//
// Providers orion, vela, titan, atlas, lyra, anime and animedub have streams, most of them the
// two-variant HLS stream with English and Spanish audio. Provider "stalled" has one stream that
// never opens (its answer is held back longer than a player waits) and "broken" one that fails
// at once (404), both named as original audio so that they rank with Orion's first. Others are 404.
// Test controls (outside /varavir):
//   POST /varavir-control/providers {"<key>": {"delayMs": n, "status": n, "empty": bool,
//                                              "streams": [raw entries],
//                                              "prepend": ["<provider>", ...]}, ...}  merged per key
//        "prepend" puts those providers' streams before this one's own (indexes renumbered),
//        e.g. {"orion": {"prepend": ["stalled", "broken"]}} to see a player fall back twice.
//   POST /varavir-control/session   {"status": n, "sessionId": <any JSON>}   the next answers
//   GET  /varavir-control/sessions  the sessions made so far: [{"sessionId", "body"}]
//   POST /varavir-control/reset     back to the defaults (sessions kept)

#include "stand_in.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Nothing here removes a session, so an id stays valid for the whole run. `body` is the raw
// request text, kept so that listSessions can show what the application sent.
struct Session {
    std::string id;
    std::string body;
    // createSession fills this from whole numbers, so a request with tmdbId 603 and no season or
    // episode gives "603-0-0".
    std::string title; // "<tmdbId>-<season>-<episode>"
};

// Overrides for one provider. The default values change nothing, so a provider with a fresh entry
// behaves like one with no entry at all.
struct ProviderControl {
    int delayMs = 0;
    // 0 means no forced status, and sources treats 200 the same way.
    int status = 0;
    bool empty = false;
    // Unset leaves the choice to defaultStreams. An empty array counts as set and gives a known
    // provider without streams, not a 404.
    std::optional<QJsonArray> streams;
    std::vector<std::string> prepend;
};

struct SessionControl {
    int status = 0;
    // The optional separates "answer with JSON null" from "answer with the real id", since null is
    // itself a value a test may ask for.
    std::optional<QJsonValue> sessionId;
};

// Shared by the handlers, which can run on several server threads at once, so `mutex` must be held
// for every access to the other members.
struct VaravirState {
    std::mutex mutex;
    int nextSession = 1;
    std::map<std::string, Session> sessions;
    // Ids in the order they were made. The map cannot give that, because it sorts them as text and
    // puts "vs-10" before "vs-2".
    std::vector<std::string> order;
    std::map<std::string, ProviderControl> providers;
    SessionControl session;
};

VaravirState &state()
{
    static VaravirState value;
    return value;
}

std::string compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// The empty check matters: without it, an unset token would let a bare "Bearer " header through.
// The comparison is exact, including case and the single space.
bool authorised(const standin::Request &request, const standin::Context &context)
{
    const std::string token = context.env("VARAVIR_BEARER_TOKEN");
    return !token.empty() && request.header("Authorization") == "Bearer " + token;
}

standin::Response unauthorised()
{
    return standin::Response::json(R"({"error":"missing or wrong bearer token"})", 401);
}

// Builds one entry in either of two shapes: proxied entries carry the working address in
// `proxyUrl`, the others carry it in `url` with `proxyUrl` null. `index` and `subtitleListUrl` are
// left out altogether when not given.
QJsonObject stream(const std::string &address, std::optional<int> index, const char *name, bool proxied,
                   const std::string &subtitles = "")
{
    QJsonObject entry{{"name", name}};
    if (index)
        entry.insert("index", *index);
    if (proxied) {
        entry.insert("proxyUrl", QString::fromStdString(address));
        // The .invalid domain is reserved and never resolves, so a player that takes `url`
        // although `proxyUrl` is set fails instead of playing by luck.
        entry.insert("url", "https://origin.invalid/direct.m3u8");
    } else {
        entry.insert("url", QString::fromStdString(address));
        entry.insert("proxyUrl", QJsonValue::Null);
    }
    if (!subtitles.empty())
        entry.insert("subtitleListUrl", QString::fromStdString(subtitles));
    return entry;
}

// Returns nullopt for an unknown provider, which sources turns into a 404. "&i=" repeats the
// entry's position among the provider's own streams, so the media request shows which one was
// opened even after withPrepended has renumbered the indexes.
std::optional<QJsonArray> defaultStreams(const std::string &provider, const std::string &base, const Session &session)
{
    const std::string tag = "title=" + session.title + "&p=" + provider;
    const std::string hls = base + "/media/hls/master.m3u8?" + tag;
    const std::string mp4 = base + "/media/sample.mp4?" + tag;
    const std::string subtitles = "/varavir/api/varavir/subtitles/" + session.id + "/" + provider;
    // Orion's subtitle address is relative and Vela's below is absolute, so a client has to cope
    // with both forms.
    if (provider == "orion")
        return QJsonArray{stream(hls + "&i=0", 0, "Original Audio", false, subtitles),
                          stream(mp4 + "&i=1", 1, "Hindi", false)};
    // The second entry has neither an index nor a name, which exercises a client's handling of
    // missing details.
    if (provider == "vela")
        return QJsonArray{stream(hls + "&i=0", 0, "English 1080p", true, base + subtitles),
                          stream(mp4 + "&i=1", std::nullopt, "", false)};
    if (provider == "titan")
        return QJsonArray{stream(hls + "&i=0", 0, "Spanish", false)};
    if (provider == "atlas")
        return QJsonArray{stream(mp4 + "&i=0", 0, "Atlas Hindi", false)};
    // The first entry has only spaces as its address. A client has to skip it and use the second,
    // whose index is 1.
    if (provider == "lyra")
        return QJsonArray{QJsonObject{{"index", 0}, {"name", "Lyra"}, {"url", "   "}}, stream(mp4 + "&i=1", 1, "Lyra", false)};
    if (provider == "anime")
        return QJsonArray{stream(hls + "&i=0", 0, "Japanese", false)};
    if (provider == "animedub")
        return QJsonArray{stream(mp4 + "&i=0", 0, "English Dub", false)};
    if (provider == "stalled")
        return QJsonArray{stream(base + "/media/stalled/master.m3u8?" + tag, 0, "Stalled Original Audio", false)};
    if (provider == "broken")
        return QJsonArray{stream(base + "/media/broken/master.m3u8?" + tag, 0, "Broken Original Audio", false)};
    return std::nullopt;
}

// The streams of `providers` first, then `own`, numbered again in that order.
QJsonArray withPrepended(const std::vector<std::string> &providers, const QJsonArray &own, const std::string &base,
                         const Session &session)
{
    // Only the default streams of the named providers are taken: overrides set for those providers
    // are not looked at, and an unknown name adds nothing.
    QJsonArray all;
    for (const std::string &provider : providers)
        if (const auto streams = defaultStreams(provider, base, session))
            for (const QJsonValue &entry : *streams)
                all.append(entry);
    for (const QJsonValue &entry : own)
        all.append(entry);
    // Each index becomes the entry's position in the joined list. With "stalled" and "broken"
    // before Orion's two streams, the indexes 0, 0, 0, 1 become 0, 1, 2, 3.
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject entry = all.at(i).toObject();
        // An entry without an index stays without one but still takes up a position. A raw entry
        // that is not an object reads as an empty object here and is left as it was.
        if (entry.contains("index")) {
            entry.insert("index", int(i));
            all.replace(i, entry);
        }
    }
    return all;
}

standin::Response createSession(const standin::Request &request, standin::Context &context)
{
    if (!authorised(request, context))
        return unauthorised();
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    // A body that is not valid JSON reads as an empty object and ends here too, as does a tmdbId
    // sent as a string.
    if (!body.value("tmdbId").isDouble())
        return standin::Response::json(R"({"error":"tmdbId is required"})", 400);
    auto &s = state();
    std::lock_guard lock(s.mutex);
    Session session;
    session.id = "vs-" + std::to_string(s.nextSession++);
    session.body = request.body;
    session.title = std::to_string(body.value("tmdbId").toInt()) + "-" + std::to_string(body.value("season").toInt())
        + "-" + std::to_string(body.value("episode").toInt());
    // The session is stored under its real id even when a test control changes the status or id in
    // the answer, so listSessions still shows the attempt.
    s.sessions[session.id] = session;
    s.order.push_back(session.id);
    const int status = s.session.status != 0 ? s.session.status : 201;
    const QJsonValue id = s.session.sessionId ? *s.session.sessionId : QJsonValue(QString::fromStdString(session.id));
    return standin::Response::json(compact(QJsonObject{{"sessionId", id}}), status);
}

// Checks run in a fixed order: token, session, delay, forced status, provider. An unknown session
// is therefore refused at once, while a forced failure still waits out its delay first.
standin::Response sources(const standin::Request &request, standin::Context &context)
{
    if (!authorised(request, context))
        return unauthorised();
    const std::string provider = request.params.at("provider");
    Session session;
    ProviderControl control;
    {
        // Session and control are copied inside this block so that the lock is released before the
        // sleep. Holding it longer would make one slow provider block every other request that
        // needs the state.
        auto &s = state();
        std::lock_guard lock(s.mutex);
        const auto found = s.sessions.find(request.params.at("session"));
        if (found == s.sessions.end())
            return standin::Response::json(R"({"error":"unknown session"})", 404);
        session = found->second;
        if (const auto c = s.providers.find(provider); c != s.providers.end())
            control = c->second;
    }
    if (control.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(control.delayMs));
    if (control.status != 0 && control.status != 200)
        return standin::Response::json(R"({"error":"provider failed"})", control.status);
    // Streams set by a test replace the defaults and also make an otherwise unknown provider
    // exist. `empty` and `prepend` do not, because the 404 below comes before them.
    std::optional<QJsonArray> streams = control.streams ? control.streams : defaultStreams(provider, context.baseUrl(), session);
    if (!streams)
        return standin::Response::json(R"({"error":"unknown provider"})", 404);
    // `empty` wins over `prepend`: with both set, the answer has no streams.
    if (control.empty)
        streams = QJsonArray{};
    else if (!control.prepend.empty())
        streams = withPrepended(control.prepend, *streams, context.baseUrl(), session);
    return standin::Response::json(compact(QJsonObject{{"provider", QString::fromStdString(provider)},
                                                       {"streams", *streams}}));
}

// The session in the path is not looked up, so the same two tracks come back for any session and
// provider.
standin::Response subtitleList(const standin::Request &request, standin::Context &)
{
    const std::string provider = request.params.at("provider");
    QJsonArray tracks{
        QJsonObject{{"code", "en"}, {"label", "English"}, {"lang", "en"}, {"url", "/subtitles/files/en.srt"}},
        QJsonObject{{"code", "es"}, {"label", "Spanish"}, {"lang", "es"}, {"url", "/subtitles/files/es.vtt"}},
    };
    return standin::Response::json(compact(QJsonObject{{"provider", QString::fromStdString(provider)}, {"tracks", tracks}}));
}

standin::Response controlProviders(const standin::Request &request, standin::Context &)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
    if (!document.isObject())
        return standin::Response::json(R"({"error":"an object of providers is expected"})", 400);
    const QJsonObject body = document.object();
    auto &s = state();
    std::lock_guard lock(s.mutex);
    // Only keys present in an entry change that provider's control, so separate calls add up. A
    // present `status` or `delayMs` that is not a number becomes 0, which switches it off.
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        ProviderControl &control = s.providers[it.key().toStdString()];
        if (entry.contains("delayMs"))
            control.delayMs = std::clamp(entry.value("delayMs").toInt(), 0, 60000);
        if (entry.contains("status"))
            control.status = entry.value("status").toInt();
        if (entry.contains("empty"))
            control.empty = entry.value("empty").toBool();
        // A value that is not an array is ignored, so once set, `streams` can be replaced here but
        // only reset removes it.
        if (entry.value("streams").isArray())
            control.streams = entry.value("streams").toArray();
        if (entry.value("prepend").isArray()) {
            control.prepend.clear();
            for (const QJsonValue &key : entry.value("prepend").toArray())
                control.prepend.push_back(key.toString().toStdString());
        }
    }
    return standin::Response::json(R"({"ok":true})");
}

standin::Response controlSession(const standin::Request &request, standin::Context &)
{
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    auto &s = state();
    std::lock_guard lock(s.mutex);
    // Unlike the provider controls this replaces everything: a body without `status` or
    // `sessionId` puts that part back to its default. The setting then holds for each new session
    // until changed or reset.
    s.session.status = body.value("status").toInt();
    if (body.contains("sessionId"))
        s.session.sessionId = body.value("sessionId");
    else
        s.session.sessionId.reset();
    return standin::Response::json(R"({"ok":true})");
}

standin::Response listSessions(const standin::Request &, standin::Context &)
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    QJsonArray list;
    for (const std::string &id : s.order)
        list.append(QJsonObject{{"sessionId", QString::fromStdString(id)},
                                {"body", QString::fromStdString(s.sessions[id].body)}});
    return standin::Response::json(QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString());
}

standin::Response reset(const standin::Request &, standin::Context &)
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    // Sessions and the id counter stay, so ids handed out before a reset still work and are never
    // given out twice.
    s.providers.clear();
    s.session = SessionControl{};
    return standin::Response::json(R"({"ok":true})");
}

} // namespace

STAND_IN_SERVICE(varavir)
{
    // "{base}" is filled in by Server::bind, because the port is not known when services register.
    routes.env("VARAVIR_URL", "{base}/varavir");
    routes.env("VARAVIR_BEARER_TOKEN", "stand-in-varavir-token");
    routes.env("VARAVIR_EMBED_ORIGIN", "{base}/");

    routes.post("/varavir/api/varavir/session", createSession);
    routes.get("/varavir/api/varavir/sources/:session/:provider", sources);
    routes.get("/varavir/api/varavir/subtitles/:session/:provider", subtitleList);
    routes.post("/varavir-control/providers", controlProviders);
    routes.post("/varavir-control/session", controlSession);
    routes.get("/varavir-control/sessions", listSessions);
    routes.post("/varavir-control/reset", reset);
}
