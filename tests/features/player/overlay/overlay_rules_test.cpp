// The overlay's numbers as tables: where the scrub bar puts its bubble and what a pointer
// asks for, the drawer sliders' rounding and button enabling, the short texts, and the
// argument map the engine switch opens another player with.

#include "features/player/presentation/overlay/overlay_profile.h"
#include "features/player/presentation/overlay/overlay_rules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;
using namespace velmora::overlay;

TEST(OverlayRules, BubbleStaysOnTheBarAndPointersMapToFractions)
{
    struct Case {
        double width, fraction, left;
    };
    const Case bubbles[] = {
        {600, 0.0, 0},     {600, 1.0, 524},   {600, 0.5, 262},   {600, 0.05, 0},
        {600, 0.97, 524},  {60, 0.5, 0},      {76, 1.0, 0},      {0, 0.3, 0},
    };
    for (const Case &c : bubbles)
        EXPECT_DOUBLE_EQ(bubbleLeft(c.width, c.fraction), c.left) << c.width << " " << c.fraction;

    struct Pointer {
        double x, width, fraction;
    };
    const Pointer pointers[] = {{0, 600, 0}, {300, 600, 0.5}, {-20, 600, 0}, {700, 600, 1}, {10, 0, 0}, {10, -5, 0}};
    for (const Pointer &p : pointers)
        EXPECT_DOUBLE_EQ(fractionAt(p.x, p.width), p.fraction) << p.x << " " << p.width;

    // A tap at the middle of a two-hour film asks for the hour; without a duration nothing.
    EXPECT_EQ(seekTarget(fractionAt(300, 600), 7'200'000), 3'600'000.0);
    EXPECT_FALSE(seekTarget(0.5, 0));
    EXPECT_EQ(seekTarget(1.4, 1000), 1000.0);

    // Parts of the bar: whole milliseconds, clamped; empty without a duration.
    struct Parts {
        double position, buffered, duration, played, loaded;
    };
    const Parts parts[] = {{30000, 60000, 120000, 0.25, 0.5}, {-5, 200000, 120000, 0, 1}, {500, 900, 0, 0, 0},
                           {999.9, 0, 1000.9, 0.999, 0}};
    for (const Parts &p : parts) {
        const ScrubFractions f = scrubFractions(p.position, p.buffered, p.duration);
        EXPECT_DOUBLE_EQ(f.played, p.played) << p.position;
        EXPECT_DOUBLE_EQ(f.loaded, p.loaded) << p.buffered;
    }
}

TEST(OverlayRules, SliderValuesAreClampedRoundedAndReportedOnlyWhenTheyChange)
{
    struct Case {
        double min, max, step, current, proposed;
        std::optional<double> reported;
    };
    const Case cases[] = {
        {12, 32, 1, 31.4, 32.4, 32.0},          // plus from between steps, clamped
        {12, 32, 1, 12.6, 11.6, 12.0},          // minus from between steps, clamped
        {12, 32, 1, 20, 20.4, std::nullopt},    // rounds to the current value: nothing
        {12, 32, 1, 20, 20.5, 21.0},            // halves away from zero
        {-10, 10, 1, 0, -2.5, -3.0},            // also below zero
        {0, 1, 0.05, 0.95, 1.0, 1.0},
        {0, 1, 0.05, 0.3, 0.35, 0.35000000000000003}, // 0.35 / 0.05 rounds to 7, no tidying
        {0.5, 2.0, 0, 1.0, 0.875, 0.875},       // no step: clamped only
        {8, 240, 1, 70, 300, 240.0},
        {5, 5, 1, 4, 9, 5.0},                   // min equals max: always min
    };
    for (const Case &c : cases) {
        const auto got = sliderChange(c.min, c.max, c.step, c.current, c.proposed);
        ASSERT_EQ(got.has_value(), c.reported.has_value()) << c.current << " -> " << c.proposed;
        if (got) {
            EXPECT_EQ(*got, *c.reported) << c.current << " -> " << c.proposed;
        }
    }

    // Minus and plus work while the value lies beyond half a step inside its bounds.
    struct Buttons {
        double min, max, step, value;
        bool minus, plus;
    };
    const Buttons buttons[] = {
        {12, 32, 1, 12, false, true},   {12, 32, 1, 12.5, false, true}, {12, 32, 1, 12.6, true, true},
        {12, 32, 1, 31.4, true, true},  {12, 32, 1, 31.6, true, false}, {12, 32, 1, 32, true, false},
        {0, 1, 0.05, 0.95, true, true}, {0, 1, 0.05, 1.0, true, false}, {0, 1, 0.05, 0.0, false, true},
    };
    for (const Buttons &b : buttons) {
        EXPECT_EQ(sliderMinusEnabled(b.min, b.step, b.value), b.minus) << b.value;
        EXPECT_EQ(sliderPlusEnabled(b.max, b.step, b.value), b.plus) << b.value;
    }

    // The track: a quarter of a 0.5-2.0 track proposes 0.875; no width, no value.
    EXPECT_EQ(sliderValueAt(0.5, 2.0, 50, 200), 0.875);
    EXPECT_FALSE(sliderValueAt(0, 1, 10, 0));
    EXPECT_DOUBLE_EQ(sliderFraction(5, 5, 5), 0);
    EXPECT_DOUBLE_EQ(sliderFraction(12, 32, 40), 1);
}

TEST(OverlayRules, ShortTexts)
{
    const std::pair<double, const char *> speeds[] = {{1.0, "1.0x"}, {0.75, "0.75x"}, {2.0, "2.0x"},
                                                      {1.5, "1.5x"}, {0.5, "0.5x"},   {1.25, "1.25x"}};
    for (const auto &[speed, text] : speeds)
        EXPECT_EQ(speedText(speed), QLatin1String(text));

    const std::pair<double, const char *> pixels[] = {{12.5, "13px"}, {20, "20px"}, {70.4, "70px"}};
    for (const auto &[value, text] : pixels)
        EXPECT_EQ(pixelText(value), QLatin1String(text));

    const QString removed = QStringLiteral("Removed");
    const std::pair<double, const char *> opacities[] = {{0.01, "Removed"}, {0.0, "Removed"}, {0.05, "5%"},
                                                         {0.65, "65%"},     {1.0, "100%"},    {0.125, "13%"}};
    for (const auto &[value, text] : opacities)
        EXPECT_EQ(opacityText(value, removed), QLatin1String(text)) << value;

    const std::tuple<double, const char *, const char *> volumes[] = {
        {0.6, "60%", "volume_up"}, {0.0, "0%", "volume_off"}, {0.499, "49%", "volume_down"}, {1.0, "100%", "volume_up"}};
    for (const auto &[value, text, icon] : volumes) {
        EXPECT_EQ(volumeText(value), QLatin1String(text));
        EXPECT_EQ(volumeIcon(value), QLatin1String(icon));
    }

    const std::pair<int, double> rings[] = {{10, 1.0}, {5, 0.5}, {0, 0.0}, {14, 1.0}};
    for (const auto &[seconds, fill] : rings)
        EXPECT_DOUBLE_EQ(countdownRing(seconds), fill);
}

TEST(EngineSwitch, HandsTheTitleOverAtThePositionReached)
{
    EXPECT_EQ(engines::routeOf(QStringLiteral("moviebox")), QLatin1String("moviebox_player"));
    EXPECT_EQ(engines::routeOf(QStringLiteral("qorbi")), QLatin1String("player"));
    EXPECT_EQ(engines::routeOf(QStringLiteral("varavir")), QLatin1String("varavir_player"));
    EXPECT_TRUE(engines::routeOf(QStringLiteral("other")).isEmpty());

    PlayerTitle film;
    film.mediaId = 550;
    film.title = QStringLiteral("Fight Club");
    film.year = QStringLiteral("1999");
    film.genreIds = {18, 53};
    PlayerTitle episode = film;
    episode.mediaId = 1399;
    episode.mediaType = QStringLiteral("tv");
    episode.subtitle = QStringLiteral("Season 2 \u2022 Episode 4");
    episode.seasonNumber = 2;
    episode.episodeNumber = 4;
    episode.genreIds = {};

    struct Case {
        PlayerTitle title;
        qint64 position;
        QString url;
        QVariantMap expected;
    };
    const Case cases[] = {
        {film, 750000, QStringLiteral("https://cdn.example/a.m3u8"),
         {{"mediaId", 550}, {"mediaType", "movie"}, {"title", "Fight Club"}, {"subtitle", QVariant()},
          {"year", "1999"}, {"seasonNumber", QVariant()}, {"episodeNumber", QVariant()},
          {"startPositionMs", qint64(750000)}, {"streamUrl", "https://cdn.example/a.m3u8"},
          {"genreIds", QVariantList{18, 53}}}},
        {episode, 0, QString(),
         {{"mediaId", 1399}, {"mediaType", "tv"}, {"title", "Fight Club"}, {"subtitle", "Season 2 \u2022 Episode 4"},
          {"year", "1999"}, {"seasonNumber", 2}, {"episodeNumber", 4}, {"startPositionMs", qint64(0)},
          {"streamUrl", ""}, {"genreIds", QVariantList{}}}},
    };
    for (const Case &c : cases) {
        const QVariantMap got = engineSwitchArguments(c.title, c.position, c.url);
        EXPECT_EQ(got.keys(), c.expected.keys());
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(got.value(it.key()), it.value()) << it.key().toStdString();
    }
}
