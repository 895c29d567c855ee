#include "media_maker.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace standin {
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

bool makeAll(const fs::path &dir)
{
    fs::create_directories(dir);
    return makeHls(dir / "hls") && makeClock(dir / "clock") && makeMp4(dir / "sample.mp4")
        && writeFile(dir / ".done", "ok");
}

bool complete(const fs::path &root)
{
    std::error_code error;
    return fs::exists(root / ".done", error);
}

// Held while one process makes the media; the others wait on it. Released when the process
// ends, however it ends.
class MakerLock {
public:
    explicit MakerLock(const fs::path &file) : m_fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~MakerLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    MakerLock(const MakerLock &) = delete;
    MakerLock &operator=(const MakerLock &) = delete;

private:
    int m_fd;
};

// Made in a folder of its own beside `root`, then renamed into place: a maker that dies
// halfway leaves no folder that looks complete.
bool make(const fs::path &root, bool replace)
{
    std::error_code error;
    fs::create_directories(root.parent_path(), error);
    const MakerLock lock(root.string() + ".lock");
    if (!replace && complete(root))
        return true;
    const fs::path making = root.string() + ".making";
    fs::remove_all(making, error);
    if (!makeAll(making)) {
        fs::remove_all(making, error);
        return false;
    }
    fs::remove_all(root, error);
    fs::rename(making, root, error);
    return !error;
}

} // namespace

bool ensureMedia(const fs::path &root)
{
    return complete(root) || make(root, false);
}

bool remakeMedia(const fs::path &root)
{
    return make(root, true);
}

} // namespace standin
