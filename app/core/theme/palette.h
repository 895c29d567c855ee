#pragma once

// The palette maths: every tone of the interface is the accent's hue at a fixed lightness and
// saturation, plus a contrast-adjusted accent for text and controls.

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace velmora {

struct AccentColor {
    QString name;
    QColor color;
};

// The six accents in the order the settings offer them; the first is the default and the TV accent.
const QList<AccentColor> &accentColors();
QColor defaultAccentColor();
// The colour of an accent by its stored name; the default accent for an unknown name.
QColor accentColorByName(const QString &name);

// WCAG 2 relative luminance of an opaque sRGB colour.
double relativeLuminance(const QColor &color);
// The colour of the accent's hue at lightness l and saturation s (both clamped to 0..1).
QColor tonalColor(const QColor &accent, double lightness, double saturation);
// The accent as drawn for text and outlines on the given brightness.
QColor foregroundAccent(const QColor &accent, bool isDark);
// Text and icons drawn on a fill of the accent.
QColor onAccentColor(const QColor &accent);
// WCAG 2 contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const QColor &a, const QColor &b);
// The opaque colour of `over` drawn at `alpha` on `under`.
QColor blendOver(const QColor &over, double alpha, const QColor &under);

// An accent icon on its faint accent tint (the settings badges on a card): the tint is the
// accent at `tintAlpha` over the card, and the icon the foreground accent moved away from the
// tint's lightness until the two are at least `iconContrast`:1 apart.
inline constexpr double tintAlpha = 0.14;
inline constexpr double iconContrast = 3.0;
struct IconOnTint {
    QColor icon;
    QColor tint;
};
IconOnTint iconOnTint(const QColor &accent, bool isDark, const QColor &card);

// The ten colours components read directly.
struct Palette {
    QColor primary;
    QColor onPrimary;
    QColor primaryForeground;
    QColor background;
    QColor surface;
    QColor surfaceContainer;
    QColor surfaceElevated;
    QColor textPrimary;
    QColor textSecondary;
    QColor outline;
    // An accent icon and its tint on a surfaceContainer card (iconOnTint).
    QColor tintedIcon;
    QColor iconTint;
};

Palette computePalette(bool isDark, const QColor &accent);

struct ColorScheme {
    bool isDark = true;
    QColor primary, onPrimary, secondary, onSecondary;
    QColor error, onError;
    QColor surface, onSurface;
    // lowest, low, container, high, highest
    QColor surfaceContainers[5];
    QColor outline;
    QColor background, onBackground;
};

struct TextStyle {
    QString name;      // e.g. "titleLarge"
    double size = 14;
    int weight = 400;  // CSS-like 100..900
    double letterSpacing = 0;
    double lineHeight = 0; // factor of the size; 0 = the font's own
    bool secondary = false;
    QColor color;
};

// The toolkit-facing theme: colour scheme, text styles and per-component styles.
struct ThemeData {
    ColorScheme colorScheme;
    Palette palette;
    QColor scaffoldBackground;
    QList<TextStyle> textStyles;
    QVariantMap components; // component name -> {property -> value}

    const TextStyle *textStyle(const QString &name) const;
    QVariantMap toVariantMap() const;
};

ThemeData buildTheme(const QColor &accent, bool isDark);

} // namespace velmora
