#pragma once

// The palette as one QML singleton: components bind to AppTheme.surface and the like and
// follow every change of accent or brightness the roots make through updateThemeColors.

#include "core/theme/palette.h"
#include "core/theme/process_singleton.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryForeground READ primaryForeground NOTIFY colorsChanged)
    Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceElevated READ surfaceElevated NOTIFY colorsChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY colorsChanged)
    // An accent icon on its tint, at least 3:1 apart (the settings badges).
    Q_PROPERTY(QColor tintedIcon READ tintedIcon NOTIFY colorsChanged)
    Q_PROPERTY(QColor iconTint READ iconTint NOTIFY colorsChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY colorsChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY colorsChanged)
    // getTheme(accent, isDark) of the current colours, as plain maps for QML.
    Q_PROPERTY(QVariantMap theme READ themeMap NOTIFY colorsChanged)
    Q_PROPERTY(QVariantList accentColors READ accentColorList CONSTANT)
    Q_PROPERTY(QString defaultAccentName READ defaultAccentName CONSTANT)

    VELMORA_PROCESS_SINGLETON(AppTheme)

public:
    // Recomputes the ten palette colours (and the theme map) for that brightness and accent.
    static void updateThemeColors(bool isDark, const QColor &accent);
    static ThemeData getTheme(const QColor &accent, bool isDark) { return buildTheme(accent, isDark); }
    // Dark Neon Green, made once.
    static const ThemeData &tvTheme();

    const Palette &palette() const { return m_palette; }
    QColor primary() const { return m_palette.primary; }
    QColor onPrimary() const { return m_palette.onPrimary; }
    QColor primaryForeground() const { return m_palette.primaryForeground; }
    QColor background() const { return m_palette.background; }
    QColor surface() const { return m_palette.surface; }
    QColor surfaceContainer() const { return m_palette.surfaceContainer; }
    QColor surfaceElevated() const { return m_palette.surfaceElevated; }
    QColor textPrimary() const { return m_palette.textPrimary; }
    QColor textSecondary() const { return m_palette.textSecondary; }
    QColor outline() const { return m_palette.outline; }
    QColor tintedIcon() const { return m_palette.tintedIcon; }
    QColor iconTint() const { return m_palette.iconTint; }
    bool isDark() const { return m_isDark; }
    QColor accent() const { return m_accent; }
    QVariantMap themeMap() const { return m_themeMap; }
    QVariantList accentColorList() const;
    QString defaultAccentName() const { return accentColors().first().name; }

    Q_INVOKABLE void update(bool isDark, const QColor &accent) { updateThemeColors(isDark, accent); }
    Q_INVOKABLE QColor accentColor(const QString &name) const { return accentColorByName(name); }
    // The catalogue name of one of the six accents; any other name comes back as stored.
    Q_INVOKABLE QString localizedAccentName(const QString &name) const;
    // A text style of the theme ("titleLarge", "bodyMedium", ...) as a font, and its colour.
    Q_INVOKABLE QFont font(const QString &style) const;
    Q_INVOKABLE QColor textColor(const QString &style) const;
    // `color` at `alpha` (0..1), for translucent fills bound to the palette.
    Q_INVOKABLE QColor alpha(const QColor &color, double alpha) const;

Q_SIGNALS:
    void colorsChanged();

private:
    AppTheme();
    void apply(bool isDark, const QColor &accent);

    Palette m_palette;
    ThemeData m_theme;
    QVariantMap m_themeMap;
    bool m_isDark = true;
    QColor m_accent;
};

} // namespace velmora
