// The media made by ffmpeg (media_maker.h) and streams that never open or fail at once:
//
//   /media/hls/master.m3u8         the 30-second stream's master playlist (relative addresses)
//   /media/hls/<rendition files>   media playlists and segments
//   /media/sample.mp4              the MP4; ?slow=MS pauses before every 16 KiB piece (a
//                                  download that can be watched, cancelled and resumed)
//   /media/stalled/master.m3u8     a stream that never opens: the answer is held back for
//                                  35 s (longer than a player waits), then 504
//   /media/broken/master.m3u8      a stream that fails at once: 404
//   /media/clock/master.m3u8       12 s whose frames show their own number (25 per second)
//                                  as ten blocks, bit 0 leftmost, white for 1: two video
//                                  variants (64p, 32p) and two audio renditions, laid out
//                                  as /media/hls/ is
//   /media/clock/video/64/index.m3u8  its 64p variant alone (no audio)
//   /media/clock/clock.mp4         the same clock with sound in one MP4

#include "media_maker.h"
#include "stand_in.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string contentTypeOf(const fs::path &file)
{
    const std::string ext = file.extension().string();
    if (ext == ".m3u8") return "application/vnd.apple.mpegurl";
    if (ext == ".ts") return "video/mp2t";
    if (ext == ".vtt") return "text/vtt";
    if (ext == ".mp4") return "video/mp4";
    return "application/octet-stream";
}

standin::Response serveFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return standin::Response::notFound();
    std::ostringstream body;
    body << in.rdbuf();
    return standin::Response::text(body.str(), contentTypeOf(file));
}

// A file of the media folder, made first if missing; nothing outside it.
standin::Response serveMediaFile(const standin::Context &context, const std::string &path)
{
    const fs::path root = context.mediaDir();
    if (!standin::ensureMedia(root))
        return standin::Response::text("ffmpeg failed", "text/plain", 500);
    const fs::path relative = fs::path(path).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        return standin::Response::notFound();
    return serveFile(root / relative);
}

} // namespace

STAND_IN_SERVICE(media)
{
    routes.get("/media/stalled/*", [](const standin::Request &, standin::Context &) {
        std::this_thread::sleep_for(std::chrono::seconds(35));
        return standin::Response::text("held back", "text/plain", 504);
    });
    routes.get("/media/broken/*", [](const standin::Request &, standin::Context &) {
        return standin::Response::text("no such stream", "text/plain", 404);
    });
    routes.get("/media/hls/*", [](const standin::Request &request, standin::Context &context) {
        return serveMediaFile(context, "hls/" + request.params.at("*"));
    });
    routes.get("/media/clock/*", [](const standin::Request &request, standin::Context &context) {
        return serveMediaFile(context, "clock/" + request.params.at("*"));
    });
    routes.get("/media/sample.mp4", [](const standin::Request &request, standin::Context &context) {
        standin::Response response = serveMediaFile(context, "sample.mp4");
        const std::string slow = request.queryValue("slow");
        if (response.status != 200 || slow.empty() || slow.size() > 6 || slow.find_first_not_of("0123456789") != std::string::npos)
            return response;
        auto bytes = std::make_shared<std::string>(std::move(response.body));
        const auto pause = std::chrono::milliseconds(std::stoi(slow));
        response.body.clear();
        response.stream = std::make_shared<standin::Response::Stream>();
        response.stream->length = bytes->size();
        response.stream->read = [bytes, pause](std::size_t offset, char *buffer, std::size_t capacity) {
            std::this_thread::sleep_for(pause);
            const std::size_t count = std::min({capacity, std::size_t(16 * 1024), bytes->size() - offset});
            std::memcpy(buffer, bytes->data() + offset, count);
            return count;
        };
        return response;
    });
}
