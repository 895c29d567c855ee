#include "core/playback/subtitle_parser.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

QString fixture(const char *name)
{
    QFile file(QStringLiteral(PLAYBACK_FIXTURES_DIR "/subtitles/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return decodeSubtitleBytes(file.readAll());
}

} // namespace

TEST(SubtitleParser, ReadsSrtAndVttFiles)
{
    const QList<SubtitleCue> srt = parseSubtitleFile(fixture("en.srt"));
    const QList<SubtitleCue> expectedSrt{{500, 3000, "Hello there"}, {3500, 6000, "Second line one\nSecond line two"}};
    EXPECT_EQ(srt, expectedSrt);

    // Header and NOTE blocks dropped, cue identifiers ignored, settings after the times and
    // voice tags removed, hours optional.
    const QList<SubtitleCue> vtt = parseSubtitleFile(fixture("es.vtt"));
    const QList<SubtitleCue> expectedVtt{{500, 3000, "Hola"}, {3500, 6000, "Segunda"}};
    EXPECT_EQ(vtt, expectedVtt);
}

TEST(SubtitleParser, MalformedInputIsSkippedNotFatal)
{
    // A wrong arrow, a broken time and a cue with only tags are dropped; the last cue stays
    // even without a trailing newline.
    const QList<SubtitleCue> broken = parseSubtitleFile(fixture("broken.srt"));
    const QList<SubtitleCue> expected{{8000, 9500, "last good"}};
    EXPECT_EQ(broken, expected);

    const std::vector<QString> junk{
        "", "\n\n\n", QString(5000, QChar('>')), "00:00:01,000 --> 00:00:02,000", "99:99:99,999 --> 00:00:00,000\nbackwards",
        QString::fromLatin1("\x00\x01\x02\xff", 4), "1\r\r00:00:01,000-->00:00:02,000\rcr only\r\r",
    };
    for (const auto &text : junk)
        EXPECT_NO_THROW(parseSubtitleFile(text));
    EXPECT_EQ(parseSubtitleFile(junk[4]).size(), 1); // kept, never matches
    EXPECT_EQ(parseSubtitleFile(junk[6]), (QList<SubtitleCue>{{1000, 2000, "cr only"}}));
}

TEST(SubtitleParser, TextAtPositionHonoursTheOffset)
{
    const QList<SubtitleCue> cues{{1000, 2000, "a"}, {1500, 3000, "b"}, {5000, 4000, "never"}};
    struct Case { qint64 position; int offset; const char *text; };
    for (const Case &c : {Case{999, 0, ""}, Case{1000, 0, "a"}, Case{2000, 0, "a"}, Case{2001, 0, "b"},
                          Case{1000, 500, ""}, Case{2500, 500, "a"}, Case{500, -600, "a"}, Case{4500, 0, ""}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(subtitleTextAt(cues, c.position, c.offset), QString::fromLatin1(c.text));
    }
}

TEST(SubtitleParser, DecodesUtf8AndFallsBackToLatin1)
{
    EXPECT_EQ(decodeSubtitleBytes("\xEF\xBB\xBF" "caf\xC3\xA9"), QString::fromUtf8("café"));
    EXPECT_EQ(decodeSubtitleBytes("caf\xE9"), QString::fromUtf8("café"));
}
