#include "core/theme/app_theme.h"

#include "l10n/current_catalogue.h"

#include <QHash>

#include <algorithm>

namespace velmora {

namespace {

// Stored accent names are English; screens show the catalogue's text for each.
QString accentMessage(const QString &name)
{
    using Message = QString (AppLocalizations::*)() const;
    static const QHash<QString, Message> messages = {
        {QStringLiteral("Neon Green"), &AppLocalizations::accentNeonGreen},
        {QStringLiteral("Vibrant Orange"), &AppLocalizations::accentVibrantOrange},
        {QStringLiteral("Ocean Blue"), &AppLocalizations::accentOceanBlue},
        {QStringLiteral("Amethyst Purple"), &AppLocalizations::accentAmethystPurple},
        {QStringLiteral("Crimson Red"), &AppLocalizations::accentCrimsonRed},
        {QStringLiteral("Golden Yellow"), &AppLocalizations::accentGoldenYellow},
    };
    const Message message = messages.value(name);
    return message ? (CurrentCatalogue::instance().messages().*message)() : name;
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
