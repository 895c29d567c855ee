// The web players' embed pages that the backend's list points at: one small HTML page per
// address, naming the player and the title it was opened for, with a moving test pattern so a
// screenshot shows the page alive. No script reaches outside the page.
//
//   GET /embed/movie/:id, /embed/tv/:id/:season/:episode   (Aurora Web)
//   GET /embed2/movie?tmdb=, /embed2/tv?tmdb=&s=&e=        (Cinder Web)

#include "stand_in.h"

#include <string>

namespace {

std::string escaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

standin::Response page(const std::string &player, const std::string &what)
{
    const std::string title = escaped(player + " · " + what);
    std::string html = R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>)" + title + R"(</title>
<style>
  html, body { margin: 0; height: 100%; background: #0d1012; color: #e6efe9; font-family: sans-serif; }
  body { display: flex; flex-direction: column; align-items: center; justify-content: center; gap: 18px; }
  .screen { width: 640px; max-width: 90vw; aspect-ratio: 16 / 9; border-radius: 12px; overflow: hidden;
            background: linear-gradient(90deg, #c0c0c0 0 14%, #c0c000 14% 28%, #00c0c0 28% 42%, #00c000 42% 57%,
                                        #c000c0 57% 71%, #c00000 71% 85%, #0000c0 85%);
            position: relative; }
  .bar { position: absolute; top: 0; bottom: 0; width: 6px; background: #fff; animation: sweep 2s linear infinite; }
  @keyframes sweep { from { left: 0; } to { left: 100%; } }
  h1 { font-size: 22px; margin: 0; }
  p { margin: 0; opacity: 0.7; }
</style></head>
<body>
  <div class="screen" id="player"><div class="bar"></div></div>
  <h1 id="name">)" + escaped(player) + R"(</h1>
  <p id="what">)" + escaped(what) + R"(</p>
</body></html>
)";
    return standin::Response::text(html, "text/html; charset=utf-8");
}

std::string episode(const std::string &id, const std::string &season, const std::string &number)
{
    return "tv " + id + " S" + season + " E" + number;
}

} // namespace

STAND_IN_SERVICE(embed_pages)
{
    routes.get("/embed/movie/:id", [](const standin::Request &request, standin::Context &) {
        return page("Aurora Web", "movie " + request.params.at("id"));
    });
    routes.get("/embed/tv/:id/:season/:episode", [](const standin::Request &request, standin::Context &) {
        return page("Aurora Web", episode(request.params.at("id"), request.params.at("season"), request.params.at("episode")));
    });
    routes.get("/embed2/movie", [](const standin::Request &request, standin::Context &) {
        return page("Cinder Web", "movie " + request.queryValue("tmdb"));
    });
    routes.get("/embed2/tv", [](const standin::Request &request, standin::Context &) {
        return page("Cinder Web", episode(request.queryValue("tmdb"), request.queryValue("s"), request.queryValue("e")));
    });
}
