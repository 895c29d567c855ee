// Real media made by ffmpeg on first request into the work folder: a 30-second HLS stream
// with two video variants (360p, 180p), two audio renditions (English 440 Hz, Spanish
// 880 Hz) and a WebVTT subtitle rendition, and a 4-second MP4. Test patterns only.
//
//   /media/hls/master.m3u8         the master playlist (relative addresses)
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

#include "stand_in.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

const char *kMaster =
    "#EXTM3U\n"
    "#EXT-X-VERSION:3\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,AUTOSELECT=YES,URI=\"audio/en/index.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Spanish\",LANGUAGE=\"es\",DEFAULT=NO,AUTOSELECT=YES,URI=\"audio/es/index.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=NO,AUTOSELECT=NO,URI=\"subs/en.m3u8\"\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=640x360,CODECS=\"avc1.64001e,mp4a.40.2\",AUDIO=\"aud\",SUBTITLES=\"subs\"\n"
    "video/360/index.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=320x180,CODECS=\"avc1.64000d,mp4a.40.2\",AUDIO=\"aud\",SUBTITLES=\"subs\"\n"
    "video/180/index.m3u8\n";

const char *kSubtitlePlaylist =
    "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:30\n#EXT-X-MEDIA-SEQUENCE:0\n"
    "#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:30.0,\nen.vtt\n#EXT-X-ENDLIST\n";

const char *kSubtitleText =
    "WEBVTT\n\n00:00:00.500 --> 00:00:04.000\nHello from the test stream\n\n"
    "00:00:05.000 --> 00:00:09.000\n<i>Second</i> cue\n";

bool run(const std::string &command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// Single-quoted for the shell; a quote inside the path becomes '\''.
std::string quote(const fs::path &path)
{
    std::string quoted(1, '\'');
    for (const char c : path.string()) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

bool makeHls(const fs::path &root)
{
    const std::string ff = "ffmpeg -nostdin -y -loglevel error ";
    const std::string hls = " -f hls -hls_time 2 -hls_playlist_type vod -hls_segment_filename ";
    struct Video { const char *name; const char *size; const char *rate; };
    for (const Video v : {Video{"360", "640x360", "700k"}, Video{"180", "320x180", "250k"}}) {
        const fs::path dir = root / "video" / v.name;
        fs::create_directories(dir);
        if (!run(ff + "-f lavfi -i testsrc2=size=" + v.size + ":rate=25:duration=30 -c:v libx264 -preset ultrafast "
                 "-pix_fmt yuv420p -b:v " + v.rate + " -g 50 -keyint_min 50 -sc_threshold 0" + hls
                 + quote(dir / "seg%03d.ts") + " " + quote(dir / "index.m3u8")))
            return false;
    }
    struct Audio { const char *name; const char *frequency; };
    for (const Audio a : {Audio{"en", "440"}, Audio{"es", "880"}}) {
        const fs::path dir = root / "audio" / a.name;
        fs::create_directories(dir);
        if (!run(ff + "-f lavfi -i sine=frequency=" + a.frequency + ":sample_rate=48000:duration=30 -c:a aac -b:a 64k"
                 + hls + quote(dir / "seg%03d.ts") + " " + quote(dir / "index.m3u8")))
            return false;
    }
    fs::create_directories(root / "subs");
    return writeFile(root / "subs" / "en.m3u8", kSubtitlePlaylist) && writeFile(root / "subs" / "en.vtt", kSubtitleText)
        && writeFile(root / "master.m3u8", kMaster);
}

bool makeMp4(const fs::path &file)
{
    return run("ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc2=size=320x240:rate=25:duration=4 "
               "-f lavfi -i sine=frequency=660:sample_rate=48000:duration=4 -c:v libx264 -preset ultrafast "
               "-pix_fmt yuv420p -c:a aac -b:a 64k -shortest -movflags +faststart " + quote(file));
}

const char *kClockMaster =
    "#EXTM3U\n"
    "#EXT-X-VERSION:3\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,AUTOSELECT=YES,URI=\"audio/en/index.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Spanish\",LANGUAGE=\"es\",DEFAULT=NO,AUTOSELECT=YES,URI=\"audio/es/index.m3u8\"\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=320x64,CODECS=\"avc1.64000c,mp4a.40.2\",AUDIO=\"aud\"\n"
    "video/64/index.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=160x32,CODECS=\"avc1.64000b,mp4a.40.2\",AUDIO=\"aud\"\n"
    "video/32/index.m3u8\n";

// The clock's picture at this width: ten blocks of a tenth of it each.
std::string clockPicture(int width)
{
    const std::string w = std::to_string(width);
    return "-f lavfi -i \"color=c=black:size=" + w + "x" + std::to_string(width / 5) + ":rate=25:duration=12,"
           "geq=lum='if(mod(floor(N/pow(2,floor(X*10/" + w + "))),2),235,16)':cb=128:cr=128\" ";
}

const char *kClockVideo = "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -crf 12 -g 50 -keyint_min 50 -sc_threshold 0 ";

std::string clockSound(const char *frequency)
{
    return std::string("-f lavfi -i sine=frequency=") + frequency + ":sample_rate=48000:duration=12 ";
}

bool makeClock(const fs::path &root)
{
    const std::string ff = "ffmpeg -nostdin -y -loglevel error ";
    const std::string hls = "-f hls -hls_time 2 -hls_playlist_type vod -hls_segment_filename ";
    for (const int width : {320, 160}) {
        const fs::path dir = root / "video" / std::to_string(width / 5);
        fs::create_directories(dir);
        if (!run(ff + clockPicture(width) + kClockVideo + hls + quote(dir / "seg%03d.ts") + " " + quote(dir / "index.m3u8")))
            return false;
    }
    struct Audio { const char *name; const char *frequency; };
    for (const Audio a : {Audio{"en", "440"}, Audio{"es", "880"}}) {
        const fs::path dir = root / "audio" / a.name;
        fs::create_directories(dir);
        if (!run(ff + clockSound(a.frequency) + "-c:a aac -b:a 64k " + hls + quote(dir / "seg%03d.ts") + " "
                 + quote(dir / "index.m3u8")))
            return false;
    }
    return run(ff + clockPicture(320) + clockSound("660") + kClockVideo + "-c:a aac -b:a 64k -movflags +faststart "
               + quote(root / "clock.mp4"))
        && writeFile(root / "master.m3u8", kClockMaster);
}

// Made once per server; a failed attempt is retried on the next request.
bool ensure(const fs::path &marker, const std::function<bool()> &make)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (fs::exists(marker))
        return true;
    if (!make())
        return false;
    return writeFile(marker, "ok");
}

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

// A file under `root`, whose media `make` writes there on first request; nothing outside it.
standin::Response serveMadeFile(const fs::path &root, const std::string &path, bool (*make)(const fs::path &))
{
    if (!ensure(root / ".done", [&] { return make(root); }))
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
        return serveMadeFile(fs::path(context.workDir()) / "media" / "hls", request.params.at("*"), makeHls);
    });
    routes.get("/media/clock/*", [](const standin::Request &request, standin::Context &context) {
        return serveMadeFile(fs::path(context.workDir()) / "media" / "clock", request.params.at("*"), makeClock);
    });
    routes.get("/media/sample.mp4", [](const standin::Request &request, standin::Context &context) {
        const fs::path dir = fs::path(context.workDir()) / "media";
        fs::create_directories(dir);
        if (!ensure(dir / ".mp4done", [&] { return makeMp4(dir / "sample.mp4"); }))
            return standin::Response::text("ffmpeg failed", "text/plain", 500);
        const std::string slow = request.queryValue("slow");
        if (slow.empty() || slow.size() > 6 || slow.find_first_not_of("0123456789") != std::string::npos)
            return serveFile(dir / "sample.mp4");
        standin::Response response = serveFile(dir / "sample.mp4");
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
