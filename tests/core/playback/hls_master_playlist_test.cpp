#include "core/playback/hls_master_playlist.h"
#include "core/playback/hls_loopback_server.h"

#include "support/test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

const QString kMasterUrl = QStringLiteral("https://cdn.example.test/show/ep1/master.m3u8?token=abc");

// A master as providers write it: blank lines and stray spaces, relative and absolute
// addresses, two audio groups' renditions, a variant without resolution, a repeated label.
const QString kMaster = QStringLiteral(
    "#EXTM3U\n"
    "\n"
    "  #EXT-X-VERSION:4  \n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=NO,AUTOSELECT=YES,URI=\"audio/en.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"Hindi\",LANGUAGE=\"hi\",DEFAULT=YES,AUTOSELECT=YES,URI=\"https://other.test/hi.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,NAME=\"Commentary\",DEFAULT=YES\n"
    "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",URI=\"subs/en.m3u8\"\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080,AUDIO=\"aac\"\n"
    "1080/index.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=1499600,AUDIO=\"aac\"\n"
    "# a comment between the tag and its address\n"
    "/abs/1500.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=2800000,RESOLUTION=1280x720\n"
    "720/a.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=2900000,RESOLUTION=1280x720\n"
    "https://mirror.test/720/b.m3u8\n"
    "#EXT-X-STREAM-INF:CODECS=\"avc1\"\n"
    "plain.m3u8\n");

// A public fMP4 master's shape: one video address per audio group, each group with its own
// default English rendition.
const char kGroupedMaster[] =
    "#EXTM3U\n"
    "#EXT-X-INDEPENDENT-SEGMENTS\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,AUTOSELECT=YES,URI=\"a1/prog.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ac3\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,AUTOSELECT=YES,URI=\"a2/prog.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ec3\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,AUTOSELECT=YES,URI=\"a3/prog.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ec3\",NAME=\"Deutsch\",LANGUAGE=\"de\",DEFAULT=NO,URI=\"a3/de.m3u8\"\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=900,AUDIO=\"aac\"\n"
    "v9/prog.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=950,AUDIO=\"ac3\"\n"
    "v9/prog.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=950,AUDIO=\"ec3\"\n"
    "v9/prog.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=100,AUDIO=\"aac\"\n"
    "v1/prog.m3u8\n";

} // namespace

TEST(HlsMasterPlaylist, ReadsRenditionsAndVariants)
{
    const HlsMasterInfo info = HlsMasterPlaylist::parse(kMaster, kMasterUrl);

    const QList<HlsAudioRendition> audio{
        {"English", "en", "aac", "https://cdn.example.test/show/ep1/audio/en.m3u8", false},
        {"Hindi", "hi", "aac", "https://other.test/hi.m3u8", true},
        {"Commentary", "Unknown", "", "", true},
    };
    EXPECT_EQ(info.audioRenditions, audio);
    ASSERT_TRUE(info.selectedAudio.has_value());
    EXPECT_EQ(*info.selectedAudio, "Hindi"); // the first DEFAULT=YES

    const QList<HlsVariant> variants{
        {"1080p", "https://cdn.example.test/show/ep1/1080/index.m3u8"},
        {"1500k", "https://cdn.example.test/abs/1500.m3u8"},
        {"720p", "https://mirror.test/720/b.m3u8"}, // the later 720p replaces the earlier one
        {"Variant", "https://cdn.example.test/show/ep1/plain.m3u8"},
    };
    EXPECT_EQ(info.variants, variants);
}

TEST(HlsMasterPlaylist, ReadingEdgeCases)
{
    struct Case {
        const char *name;
        QString text;
        int renditions;
        int variants;
        std::optional<QString> selected;
    };
    const std::vector<Case> cases{
        {"empty", "", 0, 0, std::nullopt},
        {"audio without NAME is skipped", "#EXT-X-MEDIA:TYPE=AUDIO,LANGUAGE=\"en\"\n", 0, 0, std::nullopt},
        {"no default selects nothing", "#EXT-X-MEDIA:TYPE=AUDIO,NAME=\"A\"\n", 1, 0, std::nullopt},
        {"a variant without address ends reading", "#EXT-X-STREAM-INF:BANDWIDTH=1\n#EXT-X-ENDLIST\n", 0, 0, std::nullopt},
        {"CRLF lines", "#EXTM3U\r\n#EXT-X-STREAM-INF:RESOLUTION=640x360\r\nv.m3u8\r\n", 0, 1, std::nullopt},
        {"junk", QString::fromLatin1("\x01\x02 garbage ### \n\n\n#EXT-X-STREAM-INF:RESOLUTION=axb\nx"), 0, 1, std::nullopt},
        {"variables", "#EXT-X-DEFINE:NAME=\"v\",VALUE=\"720\"\n#EXT-X-STREAM-INF:RESOLUTION=1280x{$v}\n{$v}.m3u8\n", 0, 1, std::nullopt},
        {"a reference to no variable reads nothing", "#EXT-X-STREAM-INF:RESOLUTION=640x360\n{$v}/a.m3u8\n", 0, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = HlsMasterPlaylist::parse(c.text, kMasterUrl);
        EXPECT_EQ(info.audioRenditions.size(), c.renditions);
        EXPECT_EQ(info.variants.size(), c.variants);
        EXPECT_EQ(info.selectedAudio, c.selected);
    }
}

TEST(HlsMasterPlaylist, RewriteKeepsOnlyTheChosenVariantAndSelectsTheRendition)
{
    const QString out = HlsMasterPlaylist::rewrite(kMaster, kMasterUrl, QStringLiteral("https://mirror.test/720/b.m3u8"),
                                                   QStringLiteral("English"));
    const QStringList lines = out.split('\n');
    const QStringList expected{
        "#EXTM3U",
        "#EXT-X-VERSION:4",
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"English\",LANGUAGE=\"en\",URI=\"https://cdn.example.test/show/ep1/audio/en.m3u8\",DEFAULT=YES,AUTOSELECT=YES",
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"Hindi\",LANGUAGE=\"hi\",URI=\"https://other.test/hi.m3u8\",DEFAULT=NO,AUTOSELECT=NO",
        "#EXT-X-MEDIA:TYPE=AUDIO,NAME=\"Commentary\",DEFAULT=NO,AUTOSELECT=NO",
        "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",URI=\"https://cdn.example.test/show/ep1/subs/en.m3u8\"",
        // the 1500k variant's tag goes with its address although a comment stands between
        "# a comment between the tag and its address",
        "#EXT-X-STREAM-INF:BANDWIDTH=2900000,RESOLUTION=1280x720",
        "https://mirror.test/720/b.m3u8",
    };
    EXPECT_EQ(lines, expected);

    // Of the variants sharing the chosen address, the one whose audio group holds the selected
    // rendition; that rendition alone is the default.
    struct Case {
        const char *name;
        std::optional<QString> audio;
        QStringList expected;
        const char *chosen = "v9/prog.m3u8";
    };
    const QString base = QStringLiteral("http://h.test/p/master.m3u8");
    const std::vector<Case> cases{
        {"the group holding the rendition", QStringLiteral("Deutsch"),
         {"#EXTM3U", "#EXT-X-INDEPENDENT-SEGMENTS",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a1/prog.m3u8\",DEFAULT=NO,AUTOSELECT=NO",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ac3\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a2/prog.m3u8\",DEFAULT=NO,AUTOSELECT=NO",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ec3\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a3/prog.m3u8\",DEFAULT=NO,AUTOSELECT=NO",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ec3\",NAME=\"Deutsch\",LANGUAGE=\"de\",URI=\"http://h.test/p/a3/de.m3u8\",DEFAULT=YES,AUTOSELECT=YES",
          "#EXT-X-STREAM-INF:BANDWIDTH=950,AUDIO=\"ec3\"", "http://h.test/p/v9/prog.m3u8"}},
        {"a name in every group: the first variant's", QStringLiteral("English"),
         {"#EXTM3U", "#EXT-X-INDEPENDENT-SEGMENTS",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a1/prog.m3u8\",DEFAULT=YES,AUTOSELECT=YES",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ac3\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a2/prog.m3u8\",DEFAULT=NO,AUTOSELECT=NO",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ec3\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a3/prog.m3u8\",DEFAULT=NO,AUTOSELECT=NO",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ec3\",NAME=\"Deutsch\",LANGUAGE=\"de\",URI=\"http://h.test/p/a3/de.m3u8\",DEFAULT=NO,AUTOSELECT=NO",
          "#EXT-X-STREAM-INF:BANDWIDTH=900,AUDIO=\"aac\"", "http://h.test/p/v9/prog.m3u8"}},
        {"every variant kept: the default in each group", QStringLiteral("English"),
         {"#EXTM3U", "#EXT-X-INDEPENDENT-SEGMENTS",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a1/prog.m3u8\",DEFAULT=YES,AUTOSELECT=YES",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ac3\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a2/prog.m3u8\",DEFAULT=YES,AUTOSELECT=YES",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ec3\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a3/prog.m3u8\",DEFAULT=YES,AUTOSELECT=YES",
          "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ec3\",NAME=\"Deutsch\",LANGUAGE=\"de\",URI=\"http://h.test/p/a3/de.m3u8\",DEFAULT=NO,AUTOSELECT=NO",
          "#EXT-X-STREAM-INF:BANDWIDTH=900,AUDIO=\"aac\"", "http://h.test/p/v9/prog.m3u8",
          "#EXT-X-STREAM-INF:BANDWIDTH=950,AUDIO=\"ac3\"", "http://h.test/p/v9/prog.m3u8",
          "#EXT-X-STREAM-INF:BANDWIDTH=950,AUDIO=\"ec3\"", "http://h.test/p/v9/prog.m3u8",
          "#EXT-X-STREAM-INF:BANDWIDTH=100,AUDIO=\"aac\"", "http://h.test/p/v1/prog.m3u8"},
         "http://h.test/p/master.m3u8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HlsMasterPlaylist::rewrite(QString::fromUtf8(kGroupedMaster), base, QString::fromUtf8(c.chosen), c.audio).split('\n'),
                  c.expected);
    }
}

// What plays when nothing was chosen: libmpv's own pick (the highest bandwidth) and the
// playlist's default audio, nothing else for it to read; a master with nothing to leave out,
// or no master, is opened as it is.
TEST(HlsMasterPlaylist, PlayedKeepsTheTopVariantAndTheDefaultAudioOnly)
{
    const QStringList played = HlsMasterPlaylist::played(kMaster, kMasterUrl).value_or(QString()).split('\n');
    const QStringList expected{
        "#EXTM3U",
        "#EXT-X-VERSION:4",
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"Hindi\",LANGUAGE=\"hi\",URI=\"https://other.test/hi.m3u8\",DEFAULT=YES,AUTOSELECT=YES",
        "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080,AUDIO=\"aac\"",
        "https://cdn.example.test/show/ep1/1080/index.m3u8",
        "# a comment between the tag and its address", // plain comments stay
    };
    EXPECT_EQ(played, expected);

    struct Case {
        const char *text;
        const char *expected; // "" for none
        const char *query = ""; // of the master's address
    };
    const Case cases[] = {
        // Variants sharing one address, one per audio group: the first of the top bandwidth,
        // with its own group's default rendition only.
        {kGroupedMaster,
         "#EXTM3U\n#EXT-X-INDEPENDENT-SEGMENTS\n"
         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"ac3\",NAME=\"English\",LANGUAGE=\"en\",URI=\"http://h.test/p/a2/prog.m3u8\",DEFAULT=YES,AUTOSELECT=YES\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=950,AUDIO=\"ac3\"\nhttp://h.test/p/v9/prog.m3u8"},
        // Variables substituted before the rewrite: a value, and one from the master's query,
        // which the copy defines itself (it is served without that query).
        {"#EXTM3U\n#EXT-X-DEFINE:NAME=\"cdn\",VALUE=\"https://cdn.test/x\"\n#EXT-X-DEFINE:QUERYPARAM=\"token\"\n"
         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"One\",DEFAULT=YES,URI=\"{$cdn}/audio.m3u8?t={$token}\"\n"
         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"Two\",URI=\"{$cdn}/two.m3u8\"\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=100,AUDIO=\"a\"\n{$cdn}/low.m3u8?t={$token}\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=900,AUDIO=\"a\"\nhigh/{$token}.m3u8\n",
         "#EXTM3U\n#EXT-X-DEFINE:NAME=\"cdn\",VALUE=\"https://cdn.test/x\"\n#EXT-X-DEFINE:NAME=\"token\",VALUE=\"abc\"\n"
         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"One\",URI=\"https://cdn.test/x/audio.m3u8?t=abc\",DEFAULT=YES,AUTOSELECT=YES\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=900,AUDIO=\"a\"\nhttp://h.test/p/high/abc.m3u8",
         "?token=abc"},
        // Variables that do not resolve: the master as it is.
        {"#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n{$nowhere}/a.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=2\nb.m3u8\n", ""},
        {"#EXTM3U\n#EXT-X-DEFINE:QUERYPARAM=\"token\"\n#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=2\nb.m3u8\n", ""},
        {"#EXTM3U\n#EXT-X-DEFINE:IMPORT=\"x\"\n#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=2\nb.m3u8\n", ""},
        {"#EXTM3U\n#EXT-X-DEFINE:NAME=\"x\",VALUE=\"1\"\n#EXT-X-DEFINE:NAME=\"x\",VALUE=\"2\"\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=2\nb.m3u8\n", ""},
        // No default rendition: the first; the top variant wherever it stands.
        {"#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"One\",URI=\"1.m3u8\"\n"
         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"Two\",URI=\"2.m3u8\"\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=100,AUDIO=\"a\"\nlow.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=900,AUDIO=\"a\"\nhigh.m3u8\n",
         "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"One\",URI=\"http://h.test/p/1.m3u8\",DEFAULT=YES,AUTOSELECT=YES\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=900,AUDIO=\"a\"\nhttp://h.test/p/high.m3u8"},
        // One variant with its subtitles: they go, and the variant names their group no more.
        {"#EXTM3U\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"s\",NAME=\"En\",URI=\"s.m3u8\"\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=100,SUBTITLES=\"s\",CODECS=\"avc1.4d401f,mp4a.40.2\"\nv.m3u8\n",
         "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100,CODECS=\"avc1.4d401f,mp4a.40.2\"\nhttp://h.test/p/v.m3u8"},
        {"#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100\nv.m3u8\n", ""},
        {"#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nseg0.ts\n#EXT-X-ENDLIST\n", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QString> out =
            HlsMasterPlaylist::played(QString::fromUtf8(c.text), "http://h.test/p/master.m3u8" + QString::fromUtf8(c.query));
        EXPECT_EQ(out.value_or(QString()), QString::fromUtf8(c.expected));
        EXPECT_EQ(out.has_value(), *c.expected != 0);
    }
}

TEST(HlsMasterPlaylist, RewriteForTheMasterKeepsEveryVariantAndWithoutSelectionOnlyDropsDefaults)
{
    const QString master = QStringLiteral(
        "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"Main\",DEFAULT=YES,AUTOSELECT=YES,URI=\"a.m3u8\"\n"
        "#EXT-X-STREAM-INF:RESOLUTION=640x360\nlow.m3u8\n#EXT-X-STREAM-INF:RESOLUTION=1280x720\nhigh.m3u8\n");
    const QString base = QStringLiteral("http://h.test/p/master.m3u8");
    const QString out = HlsMasterPlaylist::rewrite(master, base, base, std::nullopt);
    EXPECT_EQ(out, QStringLiteral("#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"Main\",URI=\"http://h.test/p/a.m3u8\"\n"
                                  "#EXT-X-STREAM-INF:RESOLUTION=640x360\nhttp://h.test/p/low.m3u8\n"
                                  "#EXT-X-STREAM-INF:RESOLUTION=1280x720\nhttp://h.test/p/high.m3u8"));

    // A relative chosen address is compared once made absolute.
    const QString one = HlsMasterPlaylist::rewrite(master, base, QStringLiteral("high.m3u8"), QStringLiteral("Main"));
    EXPECT_FALSE(one.contains("low.m3u8"));
    EXPECT_TRUE(one.endsWith("#EXT-X-STREAM-INF:RESOLUTION=1280x720\nhttp://h.test/p/high.m3u8"));
    EXPECT_TRUE(one.contains("NAME=\"Main\",URI=\"http://h.test/p/a.m3u8\",DEFAULT=YES,AUTOSELECT=YES"));
}

TEST(HlsMasterPlaylist, AttributesAreFoundByNameWhateverTheirOrderAndSpacing)
{
    struct VariantCase {
        const char *name;
        QString tag;
        QString label;
    };
    const std::vector<VariantCase> variants{
        {"a space after the comma", "#EXT-X-STREAM-INF:PROGRAM-ID=1, BANDWIDTH=1280000", "1280k"},
        {"resolution before bandwidth", "#EXT-X-STREAM-INF:RESOLUTION=1920x1080,BANDWIDTH=5000000", "1080p"},
        {"spaces around both", "#EXT-X-STREAM-INF:BANDWIDTH=800000 , RESOLUTION=854x480 ", "480p"},
        {"commas inside quotes", "#EXT-X-STREAM-INF:CODECS=\"avc1.4d401f,mp4a.40.2\",RESOLUTION=640x360", "360p"},
        {"a longer name ending alike", "#EXT-X-STREAM-INF:AVERAGE-BANDWIDTH=900000,BANDWIDTH=1000000", "1000k"},
    };
    for (const auto &c : variants) {
        SCOPED_TRACE(c.name);
        const auto info = HlsMasterPlaylist::parse(c.tag + "\nv.m3u8\n", kMasterUrl);
        ASSERT_EQ(info.variants.size(), 1);
        EXPECT_EQ(info.variants[0].label, c.label);
    }

    struct AudioCase {
        const char *name;
        QString tag;
        std::optional<HlsAudioRendition> rendition;
    };
    const std::vector<AudioCase> audio{
        {"TYPE last", "#EXT-X-MEDIA:URI=\"a/en.m3u8\",GROUP-ID=\"aud\",NAME=\"English\",TYPE=AUDIO",
         HlsAudioRendition{"English", "Unknown", "aud", "https://cdn.example.test/show/ep1/a/en.m3u8", false}},
        {"spaces after commas", "#EXT-X-MEDIA:TYPE=AUDIO, NAME=\"Hindi\", LANGUAGE=\"hi\", DEFAULT=YES",
         HlsAudioRendition{"Hindi", "hi", "", "", true}},
        {"a subtitle rendition", "#EXT-X-MEDIA:NAME=\"English\",TYPE=SUBTITLES,URI=\"s.m3u8\"", std::nullopt},
        {"AUDIO only in a name", "#EXT-X-MEDIA:TYPE=VIDEO,NAME=\"TYPE=AUDIO\"", std::nullopt},
    };
    for (const auto &c : audio) {
        SCOPED_TRACE(c.name);
        const auto info = HlsMasterPlaylist::parse(c.tag, kMasterUrl);
        EXPECT_EQ(info.audioRenditions.value(0), c.rendition.value_or(HlsAudioRendition{}));
        EXPECT_EQ(info.audioRenditions.size(), c.rendition ? 1 : 0);
    }

    // Rewritten by name as well: the default moves to the selected rendition.
    const QString rewritten = HlsMasterPlaylist::rewrite(
        "#EXT-X-MEDIA:DEFAULT=YES, NAME=\"Main\", TYPE=AUDIO, URI=\"main audio.m3u8\"\n"
        "#EXT-X-MEDIA:AUTOSELECT=YES,TYPE=AUDIO,NAME=\"Other\"\n",
        kMasterUrl, kMasterUrl, QStringLiteral("Other"));
    EXPECT_EQ(rewritten,
              "#EXT-X-MEDIA:NAME=\"Main\",TYPE=AUDIO,URI=\"https://cdn.example.test/show/ep1/main%20audio.m3u8\","
              "DEFAULT=NO,AUTOSELECT=NO\n"
              "#EXT-X-MEDIA:TYPE=AUDIO,NAME=\"Other\",DEFAULT=YES,AUTOSELECT=YES");
}

TEST(HlsMasterPlaylist, AddressesAreRelativeUnlessTheyHaveASchemeAndStayEncoded)
{
    struct Case {
        QString uri;
        QString absolute;
    };
    const std::vector<Case> cases{
        {"https_files/720.m3u8", "https://cdn.example.test/show/ep1/https_files/720.m3u8"},
        {"httpstream.m3u8", "https://cdn.example.test/show/ep1/httpstream.m3u8"},
        {"seg%20one.m3u8", "https://cdn.example.test/show/ep1/seg%20one.m3u8"},
        {"my file.m3u8", "https://cdn.example.test/show/ep1/my%20file.m3u8"},
        {"../other/a%2Fb.m3u8?x=%3D", "https://cdn.example.test/show/other/a%2Fb.m3u8?x=%3D"},
        {"/root.m3u8", "https://cdn.example.test/root.m3u8"},
        {"https://mirror.test/a%20b.m3u8", "https://mirror.test/a%20b.m3u8"},
        {"HTTP://mirror.test/x.m3u8", "HTTP://mirror.test/x.m3u8"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HlsMasterPlaylist::absolute(c.uri, kMasterUrl), c.absolute) << qPrintable(c.uri);

    // The chosen variant, given as read, is the one kept.
    const QString master = QStringLiteral(
        "#EXT-X-STREAM-INF:RESOLUTION=1280x720\nhttps_files/720.m3u8\n#EXT-X-STREAM-INF:RESOLUTION=640x360\nlow%20q.m3u8\n");
    const auto info = HlsMasterPlaylist::parse(master, kMasterUrl);
    ASSERT_EQ(info.variants.size(), 2);
    EXPECT_EQ(info.variants[1].url, "https://cdn.example.test/show/ep1/low%20q.m3u8");
    EXPECT_EQ(HlsMasterPlaylist::rewrite(master, kMasterUrl, info.variants[1].url, std::nullopt),
              "#EXT-X-STREAM-INF:RESOLUTION=640x360\nhttps://cdn.example.test/show/ep1/low%20q.m3u8");
}

TEST(HlsMasterPlaylist, RewriteResolvesEveryAddressAttributeAgainstTheMaster)
{
    struct Case {
        const char *name;
        QString line;
        QString written;
    };
    const std::vector<Case> cases{
        {"content steering",
         "#EXT-X-CONTENT-STEERING:SERVER-URI=\"/steering?video=00012\",PATHWAY-ID=\"CDN-A\"",
         "#EXT-X-CONTENT-STEERING:SERVER-URI=\"https://cdn.example.test/steering?video=00012\",PATHWAY-ID=\"CDN-A\""},
        {"session key", "#EXT-X-SESSION-KEY:METHOD=AES-128,URI=\"key.bin\",IV=0x1",
         "#EXT-X-SESSION-KEY:METHOD=AES-128,URI=\"https://cdn.example.test/show/ep1/key.bin\",IV=0x1"},
        {"a key of its own scheme", "#EXT-X-SESSION-KEY:METHOD=SAMPLE-AES,URI=\"skd://key-42\",KEYFORMAT=\"com.apple.streamingkeydelivery\"",
         "#EXT-X-SESSION-KEY:METHOD=SAMPLE-AES,URI=\"skd://key-42\",KEYFORMAT=\"com.apple.streamingkeydelivery\""},
        {"session data", "#EXT-X-SESSION-DATA:DATA-ID=\"com.example.title\",URI=\"data/title.json\"",
         "#EXT-X-SESSION-DATA:DATA-ID=\"com.example.title\",URI=\"https://cdn.example.test/show/ep1/data/title.json\""},
        {"i-frame variant", "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=86000,URI=\"iframe/low.m3u8\"",
         "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=86000,URI=\"https://cdn.example.test/show/ep1/iframe/low.m3u8\""},
        {"both addresses of an interstitial",
         "#EXT-X-DATERANGE:ID=\"ad1\",CLASS=\"com.apple.hls.interstitial\",X-ASSET-URI=\"ad.m3u8\",X-ASSET-LIST=\"/ads.json\"",
         "#EXT-X-DATERANGE:ID=\"ad1\",CLASS=\"com.apple.hls.interstitial\","
         "X-ASSET-URI=\"https://cdn.example.test/show/ep1/ad.m3u8\",X-ASSET-LIST=\"https://cdn.example.test/ads.json\""},
        {"a tag the player does not know", "#EXT-X-VENDOR-THING:URI=\"relative/thing\"", "#EXT-X-VENDOR-THING:URI=\"relative/thing\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HlsMasterPlaylist::rewrite("#EXTM3U\n" + c.line + "\n", kMasterUrl, kMasterUrl, std::nullopt),
                  "#EXTM3U\n" + c.written);
    }
}

namespace {

struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray cors;
};

HttpAnswer send(const QUrl &url, const QByteArray &verb = "GET")
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    QNetworkReply *reply = network.sendCustomRequest(request, verb);
    test::waitUntil([&] { return reply->isFinished(); });
    HttpAnswer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                 reply->rawHeader("Content-Type"), reply->rawHeader("Access-Control-Allow-Origin")};
    delete reply;
    return a;
}

// The status line's code of the answer to a request written as it stands.
int rawStatus(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return -1;
    socket.write(request);
    QByteArray answer;
    test::waitUntil([&] {
        answer += socket.readAll();
        return answer.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
    });
    return answer.split(' ').value(1).toInt();
}

} // namespace

TEST(HlsLoopbackServer, AnswersOnlyItsOwnHostAndPort)
{
    HlsLoopbackServer server;
    const QUrl url = server.serve("#EXTM3U\nplaylist");
    ASSERT_TRUE(url.isValid());
    const QByteArray own = "127.0.0.1:" + QByteArray::number(url.port());
    struct Case {
        const char *name;
        QByteArray headers;
        int status;
    };
    const std::vector<Case> cases{
        {"its own address and port", "Host: " + own + "\r\n", 200},
        {"the header's name in any case", "hOST:  " + own + " \r\n", 200},
        {"a rebound name", "Host: evil.example\r\n", 403},
        {"a rebound name with the port", "Host: evil.example:" + QByteArray::number(url.port()) + "\r\n", 403},
        {"another port", "Host: 127.0.0.1:1\r\n", 403},
        {"no port", "Host: 127.0.0.1\r\n", 403},
        {"no Host", "Accept: */*\r\n", 403},
        {"a second Host", "Host: " + own + "\r\nHost: evil.example\r\n", 403},
        // The head's limit, 16 KiB, however much of it comes in one write.
        {"15 KB of headers", "Host: " + own + "\r\nX-Pad: " + QByteArray(15000, 'p') + "\r\n", 200},
        {"17 KB of headers", "Host: " + own + "\r\nX-Pad: " + QByteArray(17000, 'p') + "\r\n", 431},
        {"100 KB of headers", "Host: " + own + "\r\nX-Pad: " + QByteArray(100000, 'p') + "\r\n", 431},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rawStatus(quint16(url.port()), "GET /master.m3u8 HTTP/1.1\r\n" + c.headers + "\r\n"), c.status);
    }
}

TEST(HlsLoopbackServer, ServesOnlyThePlaylistAndReplacesThePreviousListener)
{
    HlsLoopbackServer server;
    const QUrl first = server.serve("#EXTM3U\nfirst");
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.host(), "127.0.0.1");
    EXPECT_EQ(first.path(), "/master.m3u8");

    const HttpAnswer ok = send(first);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "#EXTM3U\nfirst");
    EXPECT_EQ(ok.contentType, "application/vnd.apple.mpegurl");
    EXPECT_TRUE(ok.cors.isEmpty()); // not readable by other local pages

    struct Case { const char *path; QByteArray verb; int status; };
    for (const Case &c : {Case{"/other.m3u8", "GET", 404}, Case{"/", "GET", 404}, Case{"/master.m3u8", "POST", 404},
                          Case{"/master.m3u8?x=1", "GET", 200}}) {
        SCOPED_TRACE(c.path);
        QUrl url = first;
        url.setPath(QString::fromLatin1(c.path).section('?', 0, 0));
        if (QString::fromLatin1(c.path).contains('?'))
            url.setQuery(QString::fromLatin1(c.path).section('?', 1));
        EXPECT_EQ(send(url, c.verb).status, c.status);
    }

    const QUrl second = server.serve("#EXTM3U\nsecond");
    EXPECT_EQ(send(second).body, "#EXTM3U\nsecond");
    if (second.port() != first.port()) {
        EXPECT_EQ(send(first).status, 0); // the old port no longer answers
    }

    // A client that sends half a request and junk does not disturb the next one.
    QTcpSocket junk;
    junk.connectToHost("127.0.0.1", quint16(second.port()));
    ASSERT_TRUE(junk.waitForConnected(2000));
    junk.write(QByteArray(20000, 'x'));
    junk.flush();
    EXPECT_EQ(send(second).status, 200);

    server.close();
    EXPECT_FALSE(server.isListening());
}

// The engine asks for the playlist while the thread that served it is busy (a page being built):
// the answer comes without that thread's event loop.
TEST(HlsLoopbackServer, AnswersWhileTheThreadThatServedItIsBusy)
{
    HlsLoopbackServer server;
    const QUrl url = server.serve("#EXTM3U\nbusy");
    ASSERT_TRUE(url.isValid());
    QTcpSocket socket; // blocking calls only: this thread's loop never runs
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(url.port()));
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("GET /master.m3u8 HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(url.port()) + "\r\n\r\n");
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    QByteArray answer;
    while (!answer.endsWith("#EXTM3U\nbusy") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK")) << answer.toStdString();
    EXPECT_TRUE(answer.endsWith("#EXTM3U\nbusy")) << answer.toStdString();
    EXPECT_EQ(server.requestCount(), 1);
}
