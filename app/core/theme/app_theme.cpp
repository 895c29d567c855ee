#include "core/theme/app_theme.h"


#include <algorithm>

namespace velmora {

namespace {

// The catalogue's accent names. The message catalogue replaces this table; until then the
// English texts, which are the stored names themselves.
QString accentMessage(const QString &name)
{
    return name;
}

} // namespace

AppTheme::AppTheme()
{
    apply(true, defaultAccentColor());
}

void AppTheme::updateThemeColors(bool isDark, const QColor &accent)
{
    instance().apply(isDark, accent);
}

const ThemeData &AppTheme::tvTheme()
{
    static const ThemeData theme = buildTheme(defaultAccentColor(), true);
    return theme;
}

void AppTheme::apply(bool isDark, const QColor &accent)
{
    const QColor rgb = accent.toRgb();
    if (!m_accent.isValid() || m_isDark != isDark || m_accent != rgb || m_themeMap.isEmpty()) {
        m_isDark = isDark;
        m_accent = rgb;
        m_palette = computePalette(isDark, rgb);
        m_theme = buildTheme(rgb, isDark);
        m_themeMap = m_theme.toVariantMap();
        Q_EMIT colorsChanged();
    }
}

QVariantList AppTheme::accentColorList() const
{
    QVariantList list;
    for (const AccentColor &accent : accentColors())
        list.append(QVariantMap{{QStringLiteral("name"), accent.name}, {QStringLiteral("color"), accent.color}});
    return list;
}

QString AppTheme::localizedAccentName(const QString &name) const
{
    for (const AccentColor &accent : accentColors()) {
        if (accent.name == name)
            return accentMessage(name);
    }
    return name;
}

QFont AppTheme::font(const QString &style) const
{
    QFont font;
    if (const TextStyle *text = m_theme.textStyle(style)) {
        font.setPixelSize(qRound(text->size));
        font.setWeight(QFont::Weight(text->weight));
        if (text->letterSpacing != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, text->letterSpacing);
    }
    return font;
}

QColor AppTheme::textColor(const QString &style) const
{
    const TextStyle *text = m_theme.textStyle(style);
    return text ? text->color : m_palette.textPrimary;
}

QColor AppTheme::alpha(const QColor &color, double alpha) const
{
    QColor result = color;
    result.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return result;
}

} // namespace velmora
