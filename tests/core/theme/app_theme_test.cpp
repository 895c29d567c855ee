#include "core/theme/app_theme.h"
#include "core/theme/device_perf.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Velmora_ThemePlugin)

namespace velmora {
namespace {

TEST(AppTheme, QmlBindingsFollowAccentAndBrightness)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Velmora.Theme
        Item {
            property color surface: AppTheme.surface
            property color primary: AppTheme.primary
            property color foreground: AppTheme.primaryForeground
            property bool dark: AppTheme.isDark
            property string accentName: AppTheme.localizedAccentName("Golden Yellow")
            property string otherName: AppTheme.localizedAccentName("My Teal")
            property int accents: AppTheme.accentColors.length
            property bool reduce: DevicePerf.reduceEffects
        })",
                      QUrl(QStringLiteral("qrc:/test/ThemeScene.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();

    AppTheme::updateThemeColors(true, QColor("#69F0AE"));
    EXPECT_EQ(root->property("surface").value<QColor>(), computePalette(true, QColor("#69F0AE")).surface);
    EXPECT_EQ(root->property("accents").toInt(), 6);
    EXPECT_EQ(root->property("accentName").toString(), "Golden Yellow");
    EXPECT_EQ(root->property("otherName").toString(), "My Teal");
    EXPECT_FALSE(root->property("reduce").toBool());

    QSignalSpy changed(&AppTheme::instance(), &AppTheme::colorsChanged);
    AppTheme::updateThemeColors(false, QColor("#FFC107"));
    EXPECT_EQ(changed.count(), 1);
    const Palette light = computePalette(false, QColor("#FFC107"));
    EXPECT_EQ(root->property("surface").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(root->property("primary").value<QColor>(), QColor("#FFC107"));
    EXPECT_EQ(root->property("foreground").value<QColor>(), light.primaryForeground);
    EXPECT_FALSE(root->property("dark").toBool());

    // The same values again change nothing and tell nobody.
    AppTheme::updateThemeColors(false, QColor("#FFC107"));
    EXPECT_EQ(changed.count(), 1);

    DevicePerf::instance().setReduceEffects(true);
    EXPECT_TRUE(root->property("reduce").toBool());
    DevicePerf::instance().setReduceEffects(false);
    AppTheme::updateThemeColors(true, QColor("#69F0AE"));
}

TEST(AppTheme, FontsOfTheTextStyles)
{
    const QFont font = AppTheme::instance().font(QStringLiteral("headlineSmall"));
    EXPECT_EQ(font.pixelSize(), 24);
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    EXPECT_NEAR(font.letterSpacing(), -0.4, 0.02); // fixed-point in QFont
    EXPECT_EQ(AppTheme::instance().textColor(QStringLiteral("labelMedium")), AppTheme::instance().textSecondary());
}

} // namespace
} // namespace velmora
