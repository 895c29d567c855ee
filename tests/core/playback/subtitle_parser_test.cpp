/*
 * Follows a subtitle from raw bytes to the line on screen: the bytes are decoded to text, the text
 * is parsed into cues with start and end in milliseconds, and the cue for a playback position is
 * looked up. Parsing is lenient, so damaged parts are skipped and whatever is readable around them
 * is kept. The loader tests sit on top of this and treat content without any cue as a failure,
 * from a local file as well as over HTTP.
 */
#include "core/playback/subtitle_file_loader.h"
#include "core/playback/subtitle_parser.h"

#include "support/test_support.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A file that does not open is recorded as a failure but does not stop the test; the caller then
// gets empty text and its cue comparison fails too.
QString fixture(const char *name)
{
    QFile file(QStringLiteral(PLAYBACK_FIXTURES_DIR "/subtitles/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return decodeSubtitleBytes(file.readAll());
}

QByteArray withByteOrderMark(const QString &text, QStringConverter::Encoding encoding)
{
    // Without this flag the encoder writes no byte order mark, and the decoder would have nothing
    // to tell the encodings apart by.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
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

    // Rows 4 and 6 are looked up by index below, so new rows belong at the end. The binary row
    // gives its length because it starts with a zero byte, which would otherwise end the string at
    // once.
    const std::vector<QString> junk{
        "", "\n\n\n", QString(5000, QChar('>')), "00:00:01,000 --> 00:00:02,000", "99:99:99,999 --> 00:00:00,000\nbackwards",
        QString::fromLatin1("\x00\x01\x02\xff", 4), "1\r\r00:00:01,000-->00:00:02,000\rcr only\r\r",
    };
    for (const auto &text : junk)
        EXPECT_NO_THROW(parseSubtitleFile(text));
    EXPECT_EQ(parseSubtitleFile(junk[4]).size(), 1); // kept, never matches
    // A lone CR ends a line, and the arrow needs no spaces around it.
    EXPECT_EQ(parseSubtitleFile(junk[6]), (QList<SubtitleCue>{{1000, 2000, "cr only"}}));
}

TEST(SubtitleParser, TextAtPositionHonoursTheOffset)
{
    // The first two cues overlap from 1500 to 2000, and the third ends before it starts, so no
    // position can lie inside it.
    const QList<SubtitleCue> cues{{1000, 2000, "a"}, {1500, 3000, "b"}, {5000, 4000, "never"}};
    struct Case { qint64 position; int offset; const char *text; };
    // The offset is taken off the position, so a positive one shows text later: 2500 with 500
    // looks up 2000 and finds "a", while 500 with -600 looks up 1100. Both ends of a cue belong to
    // it. At 2000 both "a" and "b" fit and the earlier cue wins; at 2001 only "b" is left.
    for (const Case &c : {Case{999, 0, ""}, Case{1000, 0, "a"}, Case{2000, 0, "a"}, Case{2001, 0, "b"},
                          Case{1000, 500, ""}, Case{2500, 500, "a"}, Case{500, -600, "a"}, Case{4500, 0, ""}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(subtitleTextAt(cues, c.position, c.offset), QString::fromLatin1(c.text));
    }
}

TEST(SubtitleParser, DecodesEveryMarkedEncodingAndFallsBackToLatin1)
{
    // The sample holds an accented letter, Japanese characters and an emoji that needs two UTF-16
    // units, so a decoder that handles only short or simple characters fails.
    const QString srt = QString::fromUtf8("1\n00:00:01,000 --> 00:00:02,000\ncafé 日本 \U0001F600\n");
    auto encoded = [&](QStringConverter::Encoding encoding) { return withByteOrderMark(srt, encoding); };
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    // The UTF-16 LE mark FF FE is also the start of the UTF-32 LE mark FF FE 00 00, so the longer
    // one has to be recognised first. The last row is not valid UTF-8, because E9 opens a sequence
    // that never continues, and so it is read as Latin-1.
    const std::vector<Case> cases{
        {"UTF-8 with a mark", encoded(QStringConverter::Utf8), srt},
        {"UTF-8", srt.toUtf8(), srt},
        {"UTF-16 LE", encoded(QStringConverter::Utf16LE), srt},
        {"UTF-16 BE", encoded(QStringConverter::Utf16BE), srt},
        {"UTF-32 LE", encoded(QStringConverter::Utf32LE), srt},
        {"UTF-32 BE", encoded(QStringConverter::Utf32BE), srt},
        {"Latin-1", "caf\xE9", QString::fromUtf8("café")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = decodeSubtitleBytes(c.bytes);
        EXPECT_EQ(text, c.text);
        // The Latin-1 row is a bare word without a timing line, so there is no cue to compare.
        if (c.text == srt) {
            EXPECT_EQ(parseSubtitleFile(text), (QList<SubtitleCue>{{1000, 2000, QString::fromUtf8("café 日本 \U0001F600")}}));
        }
    }
}

TEST(SubtitleParser, EveryTimingLineStartsACue)
{
    struct Case {
        const char *name;
        QString text;
        QList<SubtitleCue> cues;
    };
    // A digits-only line is dropped from the text when a timing line follows directly, as the "2"
    // after "one", but kept when a blank line follows, as "1984". CR LF counts as one line end,
    // whereas LF CR is two, and the second makes a blank line that closes the cue. After a stray
    // arrow the rest of the block is skipped up to the next blank line, so "bar" vanishes.
    const std::vector<Case> cases{
        {"WebVTT cues without blank lines",
         "WEBVTT\n\n00:01.000 --> 00:02.000\none\n00:02.000 --> 00:03.000\ntwo\n00:03.000 --> 00:04.000\nthree",
         {{1000, 2000, "one"}, {2000, 3000, "two"}, {3000, 4000, "three"}}},
        {"SRT numbers without blank lines",
         "1\n00:00:01,000 --> 00:00:02,000\none\n2\n00:00:03,000 --> 00:00:04,000\ntwo\n",
         {{1000, 2000, "one"}, {3000, 4000, "two"}}},
        {"a cue without text is not its neighbour's text",
         "00:01.000 --> 00:02.000\n00:02.000 --> 00:03.000\nsecond\n", {{2000, 3000, "second"}}},
        {"blank lines still part cues", "1\n00:00:01,000 --> 00:00:02,000\na\nb\n\n\n2\n00:00:03,000 --> 00:00:04,000\nc\n",
         {{1000, 2000, "a\nb"}, {3000, 4000, "c"}}},
        {"a number that ends a cue's block stays", "00:01.000 --> 00:02.000\n1984\n\n00:03.000 --> 00:04.000\nx",
         {{1000, 2000, "1984"}, {3000, 4000, "x"}}},
        {"lines before the first timing line are no cue", "WEBVTT\nKind: captions\nLanguage: en\n00:01.000 --> 00:02.000\nhi",
         {{1000, 2000, "hi"}}},
        {"an arrow in the text ends the cue, and its block is skipped",
         "WEBVTT\n\n00:01.000 --> 00:02.000\ntext1\nfoo-->\nbar\n\n00:03.000 --> 00:04.000\ntext2",
         {{1000, 2000, "text1"}, {3000, 4000, "text2"}}},
        {"LF CR line ends: the lone CR is a blank line",
         "WEBVTT\n\r00:01.000 --> 00:02.000\ntext3\n\rlfcr\n00:03.000 --> 00:04.000\ntext4\n\r",
         {{1000, 2000, "text3"}, {3000, 4000, "text4"}}},
        {"CR, LF and CR LF in one file", "00:01.000 --> 00:02.000\rcr\r\r00:03.000 --> 00:04.000\r\ncrlf\r\n\r\nid\n00:05.000 --> 00:06.000\nlf",
         {{1000, 2000, "cr"}, {3000, 4000, "crlf"}, {5000, 6000, "lf"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SubtitleCue> cues = parseSubtitleFile(c.text);
        EXPECT_EQ(cues, c.cues);
        // Holds for whatever rows are added: an arrow inside a cue's text means that a timing line
        // was taken for dialogue.
        for (const SubtitleCue &cue : cues)
            EXPECT_FALSE(cue.text.contains("-->"));
    }
}

TEST(SubtitleFileLoader, AFileWithoutACueIsAFailureNotAnEmptyTrack)
{
    QTemporaryDir dir;
    // Writes the bytes to a real file and returns a track pointing at it. The file object is
    // destroyed on return, which flushes and closes it before the loader reads it.
    auto local = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        SubtitleSource track;
        track.url = path;
        track.localFilePath = path;
        return track;
    };
    // Declared before the loader that is built on it, so it is destroyed after the loader.
    SubtitleFileCacheService cache;
    SubtitleFileLoader loader(cache);
    const QByteArray utf16 =
        withByteOrderMark(QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nUTF-16\n"), QStringConverter::Utf16LE);
    const auto read = test::await(loader.load(local("utf16.srt", utf16)));
    ASSERT_TRUE(read);
    EXPECT_EQ(parseSubtitleFile(*read), (QList<SubtitleCue>{{1000, 2000, "UTF-16"}}));

    // An HTML error page, a WebVTT header with no cues, and the first bytes of a ZIP archive. The
    // archive gives its length because its last byte is zero and would otherwise be lost.
    for (const auto &[name, bytes] : {std::pair<const char *, QByteArray>{"page.srt", "<html><body>Not found</body></html>"},
                                      {"empty.vtt", "WEBVTT\n\n"},
                                      {"archive.srt", QByteArray("PK\x03\x04\x14\x00", 6)}}) {
        const SubtitleSource track = local(name, bytes);
        EXPECT_FALSE(test::await(loader.load(track))) << name;
        // A cached failure would be served again until it expired, even after the source had
        // recovered.
        EXPECT_FALSE(cache.get(track.url)) << name << " was cached";
    }

    // Over HTTP the same: the stand-in's subtitle text loads, its ZIP does not.
    test::StandInBackend backend;
    EXPECT_TRUE(test::await(loader.fetch(backend.baseUrl() + "/files/ok.srt")));
    EXPECT_FALSE(test::await(loader.fetch(backend.baseUrl() + "/files/zip.srt")));
}
