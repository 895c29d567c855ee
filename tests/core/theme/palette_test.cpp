#include "core/theme/app_theme.h"
#include "core/theme/palette.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

struct Hsl {
    double h, s, l;
};

// HSL of an 8-bit colour, computed here by hand so the check does not lean on the code under test.
Hsl hslOf(const QColor &c)
{
    const double r = c.red() / 255.0, g = c.green() / 255.0, b = c.blue() / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2, d = mx - mn;
    double h = 0, s = 0;
    if (d > 0) {
        s = d / (1 - std::abs(2 * l - 1));
        if (mx == r)
            h = 60 * std::fmod((g - b) / d + 6, 6);
        else if (mx == g)
            h = 60 * ((b - r) / d + 2);
        else
            h = 60 * ((r - g) / d + 4);
    }
    return {h, s, l};
}

// Tones sit on the accent's hue at the given lightness and saturation; 8-bit rounding is the
// only error, which grows for very dark and very light tones.
void expectTone(const QColor &tone, const QColor &accent, double l, double s, const char *what)
{
    const Hsl got = hslOf(tone);
    EXPECT_NEAR(got.l, l, 0.004) << what;
    // One 8-bit step of chroma is a large step of saturation near black and white.
    const double chromaRange = 1 - std::abs(2 * l - 1);
    EXPECT_NEAR(got.s, s, std::max(0.01, 1.0 / (255 * chromaRange))) << what;
    if (s * (1 - std::abs(2 * l - 1)) * 255 > 6) { // enough chroma for the hue to survive rounding
        EXPECT_NEAR(got.h, hslOf(accent).h, 8.0) << what;
    }
}

struct AccentCase {
    const char *name;
    const char *hex;
    // Expected: foreground accent changed in dark / light, and the dark on-accent colour.
    bool lightenedInDark;
    bool darkenedInLight;
    bool darkOnAccent;
};

const AccentCase accentCases[] = {
    {"Neon Green", "#69f0ae", false, true, true},
    {"Vibrant Orange", "#ff5a26", false, false, false},
    {"Ocean Blue", "#2196f3", false, false, false},
    {"Amethyst Purple", "#9c27b0", true, false, false},
    {"Crimson Red", "#e53935", false, false, false},
    {"Golden Yellow", "#ffc107", false, true, true},
};

TEST(Palette, AccentTableInOrderWithNeonGreenDefault)
{
    const auto &accents = accentColors();
    ASSERT_EQ(accents.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(accents[i].name, QString::fromLatin1(accentCases[i].name));
        EXPECT_EQ(accents[i].color.name(), QString::fromLatin1(accentCases[i].hex));
    }
    EXPECT_EQ(defaultAccentColor().name(), "#69f0ae");
    EXPECT_EQ(accentColorByName("Ocean Blue").name(), "#2196f3");
    EXPECT_EQ(accentColorByName("Teal").name(), "#69f0ae");
}

TEST(Palette, LuminanceFollowsWcag)
{
    EXPECT_NEAR(relativeLuminance(Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(relativeLuminance(Qt::black), 0.0, 1e-9);
    EXPECT_NEAR(relativeLuminance(QColor("#69F0AE")), 0.683, 0.002);
    EXPECT_NEAR(relativeLuminance(QColor("#FFC107")), 0.594, 0.002);
    EXPECT_LT(relativeLuminance(QColor("#9C27B0")), 0.18);
}

// The settings badges: every accent's icon stays readable on its own tint, on both brightnesses.
TEST(Palette, AnAccentIconAndItsTintAreAtLeastThreeToOneApartForEveryAccent)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    for (const AccentColor &accent : accentColors()) {
        for (bool dark : {true, false}) {
            SCOPED_TRACE(accent.name.toStdString() + (dark ? " dark" : " light"));
            const Palette p = computePalette(dark, accent.color);
            EXPECT_GE(contrastRatio(p.tintedIcon, p.iconTint), iconContrast);
            EXPECT_EQ(p.iconTint, blendOver(accent.color, tintAlpha, p.surfaceContainer));
            // Still the accent's hue, not a grey.
            EXPECT_NEAR(hslOf(p.tintedIcon).h, hslOf(accent.color).h, 8.0);
        }
    }
    // The case found in use: Neon Green on the light theme was barely 1.5:1 in the accent itself.
    const Palette light = computePalette(false, accentColorByName(QStringLiteral("Neon Green")));
    EXPECT_LT(contrastRatio(light.primary, light.iconTint), iconContrast);
}

TEST(Palette, EveryAccentByBrightnessGivesTheStatics)
{
    struct ToneRow {
        QColor Palette::*member;
        const char *name;
        double darkL, darkS, lightL, lightS; // light L < 0: white
    };
    const ToneRow tones[] = {
        {&Palette::background, "background", 0.04, 0.08, 0.97, 0.04},
        {&Palette::surface, "surface", 0.07, 0.07, -1, 0},
        {&Palette::surfaceContainer, "surfaceContainer", 0.10, 0.06, 0.94, 0.04},
        {&Palette::surfaceElevated, "surfaceElevated", 0.14, 0.05, -1, 0},
        {&Palette::textPrimary, "textPrimary", 0.95, 0.03, 0.10, 0.08},
        {&Palette::textSecondary, "textSecondary", 0.65, 0.04, 0.44, 0.05},
        {&Palette::outline, "outline", 0.19, 0.07, 0.85, 0.06},
    };
    for (const AccentCase &accentCase : accentCases) {
        const QColor accent(accentCase.hex);
        for (bool dark : {true, false}) {
            SCOPED_TRACE(std::string(accentCase.name) + (dark ? " dark" : " light"));
            const Palette p = computePalette(dark, accent);
            EXPECT_EQ(p.primary, accent);
            EXPECT_EQ(p.onPrimary, accentCase.darkOnAccent ? QColor("#0A0F0D") : QColor(Qt::white));

            const bool changed = dark ? accentCase.lightenedInDark : accentCase.darkenedInLight;
            if (!changed) {
                EXPECT_EQ(p.primaryForeground, accent);
            } else if (dark) {
                expectTone(p.primaryForeground, accent, 0.68, hslOf(accent).s, "foreground");
            } else {
                expectTone(p.primaryForeground, accent, 0.32, 0.85, "foreground");
            }

            for (const ToneRow &row : tones) {
                const QColor &tone = p.*(row.member);
                const double l = dark ? row.darkL : row.lightL;
                if (l < 0) {
                    EXPECT_EQ(tone, QColor(Qt::white)) << row.name;
                } else {
                    expectTone(tone, accent, l, dark ? row.darkS : row.lightS, row.name);
                }
            }
        }
    }
}

TEST(Palette, TonesMatchHandWorkedValues)
{
    // Neon Green's hue is 150.6 degrees; at lightness 0.04 and saturation 0.08 that is #090B0A.
    EXPECT_EQ(computePalette(true, QColor("#69F0AE")).background.name(), "#090b0a");
    EXPECT_EQ(tonalColor(QColor("#2196F3"), 1.4, -3).name(), "#ffffff"); // clamped
}

TEST(Palette, SwitchingBrightnessKeepsPrimaryAndSwapsTones)
{
    const QColor accent("#E53935");
    const Palette dark = computePalette(true, accent);
    const Palette light = computePalette(false, accent);
    EXPECT_EQ(dark.primary, light.primary);
    EXPECT_LT(hslOf(dark.background).l, 0.1);
    EXPECT_GT(hslOf(light.background).l, 0.9);
    EXPECT_GT(hslOf(dark.textPrimary).l, 0.9);
    EXPECT_LT(hslOf(light.textPrimary).l, 0.15);
}

TEST(ThemeData, ColourSchemesOfBothBrightnesses)
{
    const QColor yellow("#FFC107");
    const ThemeData dark = AppTheme::getTheme(yellow, true);
    EXPECT_TRUE(dark.colorScheme.isDark);
    EXPECT_EQ(dark.colorScheme.primary, yellow);
    EXPECT_EQ(dark.colorScheme.secondary, yellow);
    EXPECT_EQ(dark.colorScheme.onPrimary, QColor("#0A0F0D"));
    EXPECT_EQ(dark.colorScheme.error, QColor("#FF5252"));
    EXPECT_EQ(dark.colorScheme.background, QColor("#121212"));
    EXPECT_EQ(dark.colorScheme.surfaceContainers[2], dark.palette.surfaceContainer);
    EXPECT_EQ(dark.scaffoldBackground, dark.palette.background);

    const ThemeData light = AppTheme::getTheme(yellow, false);
    EXPECT_FALSE(light.colorScheme.isDark);
    EXPECT_EQ(light.colorScheme.primary, foregroundAccent(yellow, false)); // the darker yellow
    EXPECT_NE(light.colorScheme.primary, yellow);
    EXPECT_EQ(light.colorScheme.error, QColor("#D32F2F"));
    EXPECT_EQ(light.colorScheme.surfaceContainers[0], QColor(Qt::white));
    EXPECT_EQ(light.colorScheme.background, QColor(Qt::white));
    EXPECT_EQ(light.colorScheme.onBackground, QColor(Qt::black));
    EXPECT_EQ(light.components.value("filledButton").toMap().value("foreground").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(dark.components.value("snackBar").toMap().value("background").value<QColor>(), dark.palette.surfaceElevated);
    EXPECT_EQ(light.components.value("snackBar").toMap().value("background").value<QColor>(), QColor("#1E2421"));
}

TEST(ThemeData, TextStyles)
{
    const ThemeData theme = AppTheme::getTheme(QColor("#2196F3"), true);
    struct Row { const char *name; double size; int weight; double spacing; bool secondary; };
    const Row rows[] = {{"displayLarge", 48, 700, -1.2, false}, {"titleLarge", 21, 600, -0.2, false},
                        {"bodyMedium", 15, 400, 0, true}, {"labelSmall", 11, 500, 0, true}};
    EXPECT_EQ(theme.textStyles.size(), 14);
    for (const Row &row : rows) {
        const TextStyle *style = theme.textStyle(row.name);
        ASSERT_NE(style, nullptr) << row.name;
        EXPECT_EQ(style->size, row.size) << row.name;
        EXPECT_EQ(style->weight, row.weight) << row.name;
        EXPECT_DOUBLE_EQ(style->letterSpacing, row.spacing) << row.name;
        EXPECT_EQ(style->color, row.secondary ? theme.palette.textSecondary : theme.palette.textPrimary) << row.name;
    }
}

TEST(ThemeData, TvThemeIsDarkNeonGreen)
{
    const ThemeData &tv = AppTheme::tvTheme();
    EXPECT_EQ(&tv, &AppTheme::tvTheme());
    EXPECT_TRUE(tv.colorScheme.isDark);
    EXPECT_EQ(tv.colorScheme.primary, QColor("#69F0AE"));
    EXPECT_EQ(tv.palette.background, computePalette(true, QColor("#69F0AE")).background);
}

} // namespace
} // namespace velmora
