#include "core/theme/palette.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

double linearChannel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

double hueOf(const QColor &color)
{
    const double hue = color.toHsl().hslHueF();
    return hue < 0 ? 0.0 : hue; // achromatic colours have no hue; treat as red like HSL does
}

QColor withLightness(const QColor &color, double lightness, double saturation = -1)
{
    const QColor hsl = color.toHsl();
    const double s = saturation < 0 ? hsl.hslSaturationF() : saturation;
    return QColor::fromHslF(float(hueOf(color)), float(clamp01(s)), float(clamp01(lightness))).toRgb();
}

QVariantMap map(std::initializer_list<std::pair<const char *, QVariant>> entries)
{
    QVariantMap result;
    for (const auto &[key, value] : entries)
        result.insert(QString::fromLatin1(key), value);
    return result;
}

} // namespace

const QList<AccentColor> &accentColors()
{
    static const QList<AccentColor> accents = {
        {QStringLiteral("Neon Green"), QColor(0x69, 0xF0, 0xAE)},
        {QStringLiteral("Vibrant Orange"), QColor(0xFF, 0x5A, 0x26)},
        {QStringLiteral("Ocean Blue"), QColor(0x21, 0x96, 0xF3)},
        {QStringLiteral("Amethyst Purple"), QColor(0x9C, 0x27, 0xB0)},
        {QStringLiteral("Crimson Red"), QColor(0xE5, 0x39, 0x35)},
        {QStringLiteral("Golden Yellow"), QColor(0xFF, 0xC1, 0x07)},
    };
    return accents;
}

QColor defaultAccentColor()
{
    return accentColors().first().color;
}

QColor accentColorByName(const QString &name)
{
    for (const auto &accent : accentColors()) {
        if (accent.name == name)
            return accent.color;
    }
    return defaultAccentColor();
}

double relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF())
        + 0.0722 * linearChannel(rgb.blueF());
}

QColor tonalColor(const QColor &accent, double lightness, double saturation)
{
    return QColor::fromHslF(float(hueOf(accent)), float(clamp01(saturation)), float(clamp01(lightness))).toRgb();
}

QColor foregroundAccent(const QColor &accent, bool isDark)
{
    const double luminance = relativeLuminance(accent);
    if (isDark)
        return luminance < 0.18 ? withLightness(accent, 0.68) : accent.toRgb();
    return luminance > 0.38 ? withLightness(accent, 0.32, 0.85) : accent.toRgb();
}

QColor onAccentColor(const QColor &accent)
{
    return relativeLuminance(accent) > 0.45 ? QColor(0x0A, 0x0F, 0x0D) : QColor(Qt::white);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blendOver(const QColor &over, double alpha, const QColor &under)
{
    const QColor o = over.toRgb(), u = under.toRgb();
    const auto mix = [alpha](double top, double bottom) { return float(top * alpha + bottom * (1 - alpha)); };
    return QColor::fromRgbF(mix(o.redF(), u.redF()), mix(o.greenF(), u.greenF()), mix(o.blueF(), u.blueF()));
}

IconOnTint iconOnTint(const QColor &accent, bool isDark, const QColor &card)
{
    IconOnTint pair;
    pair.tint = blendOver(accent, tintAlpha, card);
    pair.icon = foregroundAccent(accent, isDark);
    // Lighter on a dark card, darker on a light one, in small steps; black and white always reach it.
    const double step = isDark ? 0.02 : -0.02;
    double lightness = pair.icon.toHsl().lightnessF();
    while (contrastRatio(pair.icon, pair.tint) < iconContrast && lightness > 0 && lightness < 1) {
        lightness = clamp01(lightness + step);
        pair.icon = withLightness(pair.icon, lightness);
    }
    return pair;
}

Palette computePalette(bool isDark, const QColor &accent)
{
    const QColor white(Qt::white);
    Palette p;
    p.primary = accent.toRgb();
    p.onPrimary = onAccentColor(accent);
    p.primaryForeground = foregroundAccent(accent, isDark);
    if (isDark) {
        p.background = tonalColor(accent, 0.04, 0.08);
        p.surface = tonalColor(accent, 0.07, 0.07);
        p.surfaceContainer = tonalColor(accent, 0.10, 0.06);
        p.surfaceElevated = tonalColor(accent, 0.14, 0.05);
        p.textPrimary = tonalColor(accent, 0.95, 0.03);
        p.textSecondary = tonalColor(accent, 0.65, 0.04);
        p.outline = tonalColor(accent, 0.19, 0.07);
    } else {
        p.background = tonalColor(accent, 0.97, 0.04);
        p.surface = white;
        p.surfaceContainer = tonalColor(accent, 0.94, 0.04);
        p.surfaceElevated = white;
        p.textPrimary = tonalColor(accent, 0.10, 0.08);
        p.textSecondary = tonalColor(accent, 0.44, 0.05);
        p.outline = tonalColor(accent, 0.85, 0.06);
    }
    const IconOnTint badge = iconOnTint(accent, isDark, p.surfaceContainer);
    p.tintedIcon = badge.icon;
    p.iconTint = badge.tint;
    return p;
}

const TextStyle *ThemeData::textStyle(const QString &name) const
{
    for (const auto &style : textStyles) {
        if (style.name == name)
            return &style;
    }
    return nullptr;
}

ThemeData buildTheme(const QColor &accent, bool isDark)
{
    ThemeData theme;
    const Palette p = computePalette(isDark, accent);
    theme.palette = p;
    theme.scaffoldBackground = p.background;
    const QColor white(Qt::white);

    ColorScheme &cs = theme.colorScheme;
    cs.isDark = isDark;
    cs.onPrimary = cs.onSecondary = p.onPrimary;
    cs.onError = white;
    cs.onSurface = p.textPrimary;
    cs.outline = p.outline;
    if (isDark) {
        cs.primary = cs.secondary = accent.toRgb();
        cs.error = QColor(0xFF, 0x52, 0x52);
        cs.surface = p.surface;
        cs.surfaceContainers[0] = tonalColor(accent, 0.02, 0.09);
        cs.surfaceContainers[1] = tonalColor(accent, 0.06, 0.07);
        cs.surfaceContainers[2] = tonalColor(accent, 0.10, 0.06);
        cs.surfaceContainers[3] = tonalColor(accent, 0.14, 0.05);
        cs.surfaceContainers[4] = tonalColor(accent, 0.18, 0.05);
        cs.background = QColor(0x12, 0x12, 0x12);
        cs.onBackground = white;
    } else {
        cs.primary = cs.secondary = p.primaryForeground;
        cs.error = QColor(0xD3, 0x2F, 0x2F);
        cs.surface = white;
        cs.surfaceContainers[0] = white;
        cs.surfaceContainers[1] = tonalColor(accent, 0.96, 0.03);
        cs.surfaceContainers[2] = tonalColor(accent, 0.94, 0.04);
        cs.surfaceContainers[3] = tonalColor(accent, 0.91, 0.04);
        cs.surfaceContainers[4] = tonalColor(accent, 0.88, 0.05);
        cs.background = white;
        cs.onBackground = QColor(Qt::black);
    }

    struct Row { const char *name; double size; int weight; double spacing; double height; bool secondary; };
    static const Row rows[] = {
        {"displayLarge", 48, 700, -1.2, 0, false},  {"displayMedium", 40, 700, -1.0, 0, false},
        {"headlineLarge", 32, 700, -0.8, 0, false}, {"headlineMedium", 28, 700, -0.6, 0, false},
        {"headlineSmall", 24, 600, -0.4, 0, false}, {"titleLarge", 21, 600, -0.2, 0, false},
        {"titleMedium", 17, 600, 0, 0, false},      {"titleSmall", 15, 600, 0, 0, false},
        {"bodyLarge", 17, 400, 0, 1.5, false},      {"bodyMedium", 15, 400, 0, 1.45, true},
        {"bodySmall", 13, 400, 0, 1.4, true},       {"labelLarge", 15, 600, 0, 0, false},
        {"labelMedium", 13, 500, 0, 0, true},       {"labelSmall", 11, 500, 0, 0, true},
    };
    for (const Row &row : rows) {
        theme.textStyles.append({QString::fromLatin1(row.name), row.size, row.weight, row.spacing, row.height,
                                 row.secondary, row.secondary ? p.textSecondary : p.textPrimary});
    }

    const QColor fg = p.primaryForeground;
    QVariantMap &c = theme.components;
    c[QStringLiteral("appBar")] = map({{"background", p.background}, {"foreground", p.textPrimary}, {"elevation", 0},
                                       {"scrolledUnderElevation", 0}, {"centerTitle", false}});
    c[QStringLiteral("icon")] = map({{"size", 24}, {"color", p.textPrimary}});
    c[QStringLiteral("filledButton")] = map({{"background", isDark ? accent.toRgb() : fg},
                                             {"foreground", isDark ? p.onPrimary : white}, {"minimumHeight", 52},
                                             {"paddingHorizontal", 22}, {"paddingVertical", 14}, {"elevation", 0},
                                             {"radius", 18}, {"fontSize", 15}, {"fontWeight", 700}});
    c[QStringLiteral("outlinedButton")] = map({{"borderWidth", 1}, {"borderColor", p.outline}, {"foreground", fg},
                                               {"minimumHeight", 52}, {"paddingHorizontal", 22}, {"paddingVertical", 14},
                                               {"radius", 18}, {"fontSize", 15}, {"fontWeight", 600}});
    c[QStringLiteral("textButton")] = map({{"foreground", fg}, {"paddingHorizontal", 16}, {"paddingVertical", 10},
                                           {"radius", 12}, {"fontSize", 14}, {"fontWeight", 600}});
    c[QStringLiteral("card")] = map({{"color", isDark ? p.surfaceContainer : white}, {"elevation", isDark ? 0 : 1},
                                     {"borderWidth", isDark ? 0.0 : 0.8}, {"borderColor", p.outline}, {"radius", 24},
                                     {"margin", 0}, {"shadowColor", QColor(0, 0, 0, 20)}});
    c[QStringLiteral("bottomSheet")] = map({{"color", isDark ? p.surfaceContainer : white}, {"elevation", isDark ? 0 : 8},
                                            {"topRadius", 32}, {"dragHandleColor", p.outline}, {"showDragHandle", true}});
    c[QStringLiteral("dialog")] = map({{"color", isDark ? p.surfaceContainer : white}, {"elevation", isDark ? 0 : 6},
                                       {"borderWidth", isDark ? 0.0 : 0.8}, {"borderColor", p.outline}, {"radius", 28},
                                       {"titleSize", 20}, {"titleWeight", 700}, {"titleColor", p.textPrimary},
                                       {"contentSize", 15}, {"contentColor", p.textSecondary}, {"contentLineHeight", 1.45}});
    c[QStringLiteral("textField")] = map({{"fill", p.surfaceContainer}, {"radius", 20}, {"paddingHorizontal", 18},
                                          {"paddingVertical", 16}, {"hintColor", p.textSecondary},
                                          {"idleBorderWidth", isDark ? 0 : 1},
                                          {"idleBorderColor", isDark ? QColor(Qt::transparent) : p.outline},
                                          {"focusedBorderWidth", 1.5}, {"focusedBorderColor", isDark ? accent.toRgb() : fg},
                                          {"errorBorderWidth", 1}, {"focusedErrorBorderWidth", 1.5}, {"errorColor", cs.error}});
    c[QStringLiteral("divider")] = map({{"color", p.outline}, {"thickness", 1}, {"space", 1}});
    c[QStringLiteral("snackBar")] = map({{"background", isDark ? p.surfaceElevated : QColor(0x1E, 0x24, 0x21)},
                                         {"foreground", white}, {"fontSize", 14}, {"radius", 18}, {"floating", true}});
    c[QStringLiteral("tabBar")] = map({{"indicator", isDark ? accent.toRgb() : fg}, {"selectedLabel", isDark ? accent.toRgb() : fg},
                                       {"unselectedLabel", p.textSecondary}, {"divider", false}});
    c[QStringLiteral("switch")] = map({{"thumbOn", isDark ? accent.toRgb() : white},
                                       {"trackOn", isDark ? QColor::fromRgbF(accent.redF(), accent.greenF(), accent.blueF(), 0.35f) : fg},
                                       {"trackOff", isDark ? p.surfaceElevated : QColor(0xE0, 0xE5, 0xE2)},
                                       {"thumbOff", p.textSecondary}});
    return theme;
}

QVariantMap ThemeData::toVariantMap() const
{
    const ColorScheme &cs = colorScheme;
    QVariantList containers;
    for (const QColor &color : cs.surfaceContainers)
        containers.append(color);
    QVariantMap scheme = map({{"isDark", cs.isDark}, {"primary", cs.primary}, {"onPrimary", cs.onPrimary},
                              {"secondary", cs.secondary}, {"onSecondary", cs.onSecondary}, {"error", cs.error},
                              {"onError", cs.onError}, {"surface", cs.surface}, {"onSurface", cs.onSurface},
                              {"surfaceContainerLowest", cs.surfaceContainers[0]},
                              {"surfaceContainerLow", cs.surfaceContainers[1]},
                              {"surfaceContainer", cs.surfaceContainers[2]},
                              {"surfaceContainerHigh", cs.surfaceContainers[3]},
                              {"surfaceContainerHighest", cs.surfaceContainers[4]}, {"outline", cs.outline},
                              {"background", cs.background}, {"onBackground", cs.onBackground}});
    QVariantMap styles;
    for (const TextStyle &style : textStyles) {
        styles.insert(style.name, map({{"size", style.size}, {"weight", style.weight},
                                       {"letterSpacing", style.letterSpacing}, {"lineHeight", style.lineHeight},
                                       {"color", style.color}}));
    }
    return map({{"colorScheme", scheme}, {"scaffoldBackground", scaffoldBackground}, {"textStyles", styles},
                {"components", components}});
}

} // namespace velmora
