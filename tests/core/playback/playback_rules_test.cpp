/*
 * Pins the small playback rules that can be checked without a player: choosing an audio language,
 * naming servers, clamping subtitle styles, formatting times, expiring cached subtitles and
 * wording status messages. Most tests are tables, where a loop feeds each row to one function and
 * compares the result with the row's last columns. The cache tests run on a fake clock, a local
 * counter that the services read through a lambda, so time passes only when the test adds to it.
 * Their steps therefore depend on order: each check builds on the time and the entries left by the
 * lines before it.
 */
#include "core/playback/audio_language_utils.h"
#include "core/playback/playback_format.h"
#include "core/playback/player_status.h"
#include "core/playback/server_name_helper.h"
#include "core/playback/subtitle_cache_service.h"
#include "core/playback/subtitle_style_settings.h"

#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(AudioLanguageUtils, DetectsLanguagesAndOriginalAudio)
{
    // An empty optional means that no language was recognised, which differs from "Original
    // Language". "French" gives nothing because only some languages are known, and a bare
    // "default" is not enough to count as original audio, while "Default audio track" is.
    struct Case { const char *label; std::optional<QString> language; };
    const std::vector<Case> cases{
        {"Original Audio", "Original Language"},
        {"ORIG", "Original Language"},
        {"Default audio track", "Original Language"},
        {"default", std::nullopt},
        {"English 5.1", "English"},
        {"हिन्दी", "Hindi"},
        {"Tamil (தமிழ்)", "Tamil"},
        {"తెలుగు", "Telugu"},
        {"ಕನ್ನಡ", "Kannada"},
        {"മലയാളം", "Malayalam"},
        {"اردو", "Urdu"},
        {"Español Latino", "Spanish"},
        {"Português (BR)", "Portuguese"},
        {"French", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The labels hold Hindi, Tamil and other scripts as UTF-8 bytes, so a Latin-1 conversion
        // here would garble them before the lookup.
        EXPECT_EQ(AudioLanguageUtils::detectLanguage(QString::fromUtf8(c.label)), c.language);
    }
}

TEST(AudioLanguageUtils, ResolvesThePreference)
{
    // The last language counts only when the preference is "Same as last"; "Hindi" with a blank
    // preference still gives "Original Language". Both inputs are trimmed, so "  Tamil " gives
    // "Tamil". A last value that is itself "Same as last" points at nothing, and falls back to the
    // original language instead of being returned.
    struct Case { const char *last; const char *preference; const char *expected; };
    for (const Case &c : {Case{"Hindi", "Same as last", "Hindi"}, Case{"  Tamil ", "Same as last", "Tamil"},
                          Case{"", "Same as last", "Original Language"}, Case{"Same as last", "Same as last", "Original Language"},
                          Case{"Hindi", " English ", "English"}, Case{"Hindi", "", "Original Language"},
                          Case{"Hindi", "   ", "Original Language"}}) {
        SCOPED_TRACE(std::string(c.last) + "|" + c.preference);
        EXPECT_EQ(AudioLanguageUtils::resolvePreference(c.last, c.preference), QString::fromLatin1(c.expected));
    }
}

TEST(AudioLanguageUtils, RanksByPreference)
{
    // A lower rank is better. With a language preferred, that language is 0, original audio is 1
    // and the rest are 2, so "English" under "Hindi" ranks 2. When the preference is blank or the
    // original language itself, there are just two steps: original audio is 0 and other labels are
    // 1. Case is ignored, as "HINDI dub" under "hindi" shows.
    struct Case { const char *label; const char *preference; int rank; };
    const std::vector<Case> cases{
        {"Hindi", "Hindi", 0}, {"HINDI dub", "hindi", 0}, {"हिंदी", "Hindi", 0},
        {"Original Audio", "Hindi", 1}, {"English", "Hindi", 2},
        {"Original Audio", "Original Language", 0}, {"Hindi", "original language", 1},
        {"Original Audio", "", 0}, {"Hindi", "", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.label) + "|" + c.preference);
        const QString label = QString::fromUtf8(c.label);
        // The label goes in twice, once as the item being ranked and once as its text, because no
        // separate original-audio test is given here.
        EXPECT_EQ(AudioLanguageUtils::preferenceRank(label, c.preference, label), c.rank);
    }
    // A caller's own original-audio test replaces the label rule.
    struct Item { bool original; };
    const std::function<bool(const Item &)> isOriginal = [](const Item &i) { return i.original; };
    // By its label "English" this item would rank 2 under "Hindi"; the predicate calls it
    // original, which lifts it to 1.
    EXPECT_EQ(AudioLanguageUtils::preferenceRank(Item{true}, "Hindi", "English", isOriginal), 1);
    // The reverse case: the label reads as original audio and would rank 0 under a blank
    // preference, but the predicate says no, so it ranks 1.
    EXPECT_EQ(AudioLanguageUtils::preferenceRank(Item{false}, "", "Original Audio", isOriginal), 1);
}

TEST(ServerNameHelper, NamesServersAndRewritesLabels)
{
    struct Server { QString scraper; QString name; };
    // The padded, upper-case scraper shows that the lookup trims and ignores case. A known scraper
    // wins over the server's own name, so "Server 7" is not shown; an unknown one falls back to
    // that name.
    const Server known{" NIMBUS ", "Server 7"};
    const Server unknown{"mystery", "Mystery Box"};
    // The template argument is spelled out because a null pointer literal carries no type to
    // deduce it from. A missing server reads as "Auto".
    EXPECT_EQ(ServerNameHelper::getName<Server>(nullptr), "Auto");
    EXPECT_EQ(ServerNameHelper::getName(&known), "Nimbus HD");
    EXPECT_EQ(ServerNameHelper::getName(&unknown), "Mystery Box");

    // Known scraper names are replaced wherever they stand in the text, several in one label if
    // need be, and separators stay as they are. Text without a known name comes back unchanged.
    struct Case { const char *text; const char *label; };
    for (const Case &c : {Case{"nimbus - 1080p", "Nimbus HD - 1080p"}, Case{"EMBER/cobalt", "Ember 4K/Cobalt"},
                          Case{"plain text", "plain text"}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ServerNameHelper::friendlyLabel(c.text), QString::fromLatin1(c.label));
    }
}

TEST(SubtitleStyleSettings, DefaultsClampingAndOffsetText)
{
    const auto desktop = SubtitleStyleSettings::platformDefault(false);
    const auto tv = SubtitleStyleSettings::platformDefault(true);
    EXPECT_EQ(desktop.fontSize, 15);
    EXPECT_EQ(desktop.bottomOffset, 40);
    EXPECT_EQ(tv.fontSize, 20);
    EXPECT_EQ(tv.bottomOffset, 70);
    EXPECT_EQ(tv.colorValue, 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(tv.backgroundOpacity, 0.65);
    EXPECT_EQ(tv.offsetMs, 0);

    // Each row changes the desktop defaults (15, 40, 0.65, 0), so the other columns also show that
    // clamping one value leaves the rest alone. The rows fix the limits: font size 12 to 32,
    // bottom offset 8 to 240, opacity 0 to 1 and time offset 60000 ms either way.
    struct Case { SubtitleStyleSettings::Changes changes; double font; double bottom; double opacity; int offset; };
    const std::vector<Case> cases{
        {{.fontSize = 5}, 12, 40, 0.65, 0},
        {{.fontSize = 99}, 32, 40, 0.65, 0},
        {{.bottomOffset = 0}, 15, 8, 0.65, 0},
        {{.bottomOffset = 500}, 15, 240, 0.65, 0},
        {{.backgroundOpacity = -1}, 15, 40, 0, 0},
        {{.backgroundOpacity = 2}, 15, 40, 1, 0},
        {{.offsetMs = -70000}, 15, 40, 0.65, -60000},
        {{.offsetMs = 61000}, 15, 40, 0.65, 60000},
        {{.fontSize = 18, .offsetMs = 1500}, 18, 40, 0.65, 1500},
    };
    for (const auto &c : cases) {
        const auto s = desktop.copyWith(c.changes);
        EXPECT_EQ(s.fontSize, c.font);
        EXPECT_EQ(s.bottomOffset, c.bottom);
        EXPECT_DOUBLE_EQ(s.backgroundOpacity, c.opacity);
        EXPECT_EQ(s.offsetMs, c.offset);
    }
    // The colour has no range to clamp to and is taken over bit for bit.
    EXPECT_EQ(desktop.copyWith({.colorValue = 0x80FF0000u}).colorValue, 0x80FF0000u);

    // The offset is cut to whole seconds towards zero, so 1999 gives "+1s" and -1500 gives "-1s",
    // not "-2s". The sign belongs to the cut value: 999 and -999 both become 0 and show no sign.
    struct Offset { int ms; const char *text; };
    for (const Offset &o : {Offset{0, "0s"}, Offset{1999, "+1s"}, Offset{-1500, "-1s"}, Offset{999, "0s"},
                            Offset{-999, "0s"}, Offset{60000, "+60s"}}) {
        SubtitleStyleSettings s;
        s.offsetMs = o.ms;
        EXPECT_EQ(s.formatOffset(), QString::fromLatin1(o.text)) << o.ms;
    }
}

TEST(PlaybackFormat, FormatsClockTexts)
{
    // Milliseconds are cut off, not rounded, so 3599999 is still "59:59". One more millisecond
    // brings in the hour, which is not padded: 36061000 ms is 10 h, 1 min and 1 s. Negative times
    // show as zero.
    struct Case { qint64 ms; const char *text; };
    for (const Case &c : {Case{0, "00:00"}, Case{999, "00:00"}, Case{65000, "01:05"}, Case{3599999, "59:59"},
                          Case{3600000, "1:00:00"}, Case{36061000, "10:01:01"}, Case{-5000, "00:00"}}) {
        EXPECT_EQ(formatClock(c.ms), QString::fromLatin1(c.text)) << c.ms;
    }
}

TEST(SubtitleCaches, ExpireOnTheirClock)
{
    qint64 now = 1000;
    // The capture by reference matters: both services must see later additions to the counter, and
    // a copy would freeze them at 1000.
    const PlaybackClock clock = [&] { return now; };
    SubtitleCacheService lists(clock);
    SubtitleSource track;
    track.id = "a";
    // The entry is found again only with the same four values; a change of the last number, or of
    // the kind with both numbers absent, misses.
    lists.put(7, "tv", 1, 2, {track});
    EXPECT_FALSE(lists.get(7, "tv", 1, 3).has_value());
    EXPECT_FALSE(lists.get(7, "movie", std::nullopt, std::nullopt).has_value());
    // An entry lives while its age is below the lifetime: one millisecond short it is still there,
    // at exactly the lifetime it is gone. The two reads in between do not extend it, since the age
    // counts from the put.
    now += SubtitleCacheService::lifetimeMs - 1;
    ASSERT_TRUE(lists.get(7, "tv", 1, 2).has_value());
    EXPECT_EQ(lists.get(7, "tv", 1, 2)->first().id, "a");
    now += 1;
    EXPECT_FALSE(lists.get(7, "tv", 1, 2).has_value());

    SubtitleFileCacheService files(clock);
    files.put("http://x/a.srt", "one");
    files.put("http://x/a.srt", "two"); // replaces, with a new expiry
    // The clock was already moved on for the lists, so this lifetime counts from the time of the
    // file puts, not from 1000.
    now += SubtitleFileCacheService::lifetimeMs - 1;
    EXPECT_EQ(files.get("http://x/a.srt"), QString("two"));
    now += 1;
    EXPECT_EQ(files.get("http://x/a.srt"), std::nullopt);
}

TEST(SubtitleCaches, FileTextsAreBoundedOldestFirst)
{
    qint64 now = 1000;
    SubtitleFileCacheService files([&] { return now; });
    // Three texts of this size just fit, since the division rounds down, so a fourth must push
    // something out.
    const qsizetype third = SubtitleFileCacheService::maxTotalChars / 3;
    for (const char *name : {"a", "b", "c"}) {
        files.put(QStringLiteral("http://x/") + name, QString(third, QLatin1Char('x')));
        // The gap gives each text its own age; with equal times the oldest would not be defined.
        now += 10;
    }
    // Reading "a" just before the next put does not save it, so eviction goes by when a text was
    // stored, not by when it was last used.
    EXPECT_TRUE(files.get("http://x/a").has_value());
    files.put("http://x/d", QString(third, QLatin1Char('y')));
    EXPECT_FALSE(files.get("http://x/a").has_value()) << "the oldest makes room";
    EXPECT_TRUE(files.get("http://x/b").has_value());
    EXPECT_TRUE(files.get("http://x/d").has_value());
    EXPECT_LE(files.totalChars(), SubtitleFileCacheService::maxTotalChars);

    // A text larger than the whole cache is not kept, and drops what it would replace.
    files.put("http://x/b", QString(SubtitleFileCacheService::maxTotalChars + 1, QLatin1Char('z')));
    EXPECT_FALSE(files.get("http://x/b").has_value());
    EXPECT_TRUE(files.get("http://x/c").has_value());
    // Only "c" and "d" are left. The total must fall by the dropped text's size, or the cache
    // would slowly count itself full, and the oversized text must not have pushed out the others.
    EXPECT_EQ(files.totalChars(), 2 * third);
}

TEST(PlayerStatus, EnglishTextsWithAndWithoutNames)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    // A missing name leaves a gap rather than failing, hence "Loading …" and the double space in
    // "Fetching  streams…". The cause shows in the rows for a failed start, where it supplies the
    // sentence after the colon; with no cause the text ends in the colon and a space.
    struct Case { PlayerStatusKey key; std::optional<QString> name; PlayerFailureCause cause; const char *text; };
    const std::vector<Case> cases{
        {PlayerStatusKey::loadingAllStreams, std::nullopt, PlayerFailureCause::none, "Loading all streams…"},
        {PlayerStatusKey::loadingServer, "Nimbus HD", PlayerFailureCause::none, "Loading Nimbus HD…"},
        {PlayerStatusKey::loadingServer, std::nullopt, PlayerFailureCause::none, "Loading …"},
        {PlayerStatusKey::fetchingSourceStreams, "Server 1", PlayerFailureCause::none, "Fetching Server 1 streams…"},
        {PlayerStatusKey::fetchingSourceStreams, std::nullopt, PlayerFailureCause::none, "Fetching  streams…"},
        {PlayerStatusKey::couldNotResolveServer, std::nullopt, PlayerFailureCause::none, "Could not resolve ."},
        {PlayerStatusKey::noSourcesFromServer, "Cobalt", PlayerFailureCause::none, "No sources available from Cobalt."},
        {PlayerStatusKey::failedToInitialize, std::nullopt, PlayerFailureCause::unreachable,
         "Failed to initialize player: The streaming servers couldn’t be reached. Check your connection and try again."},
        {PlayerStatusKey::failedToInitialize, std::nullopt, PlayerFailureCause::badAnswer,
         "Failed to initialize player: The streaming servers sent an answer Velmora can’t use. Try again later."},
        {PlayerStatusKey::failedToInitialize, std::nullopt, PlayerFailureCause::none, "Failed to initialize player: "},
        {PlayerStatusKey::failedToCreateSession, std::nullopt, PlayerFailureCause::none, "Failed to create Varavir session."},
        {PlayerStatusKey::noStreamSources, std::nullopt, PlayerFailureCause::none, "No stream sources found."},
        {PlayerStatusKey::playbackFailedAllStreams, std::nullopt, PlayerFailureCause::none, "Playback failed on all available streams."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(localizedPlayerStatus(*messages, c.key, c.name, c.cause), QString::fromUtf8(c.text));
}
