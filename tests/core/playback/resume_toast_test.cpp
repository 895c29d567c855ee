/*
 * Loads the resume notice from the application's built-in QML resources into a small scene and
 * drives it from C++ by object names and properties. One toast goes through the whole test, so the
 * steps build on each other: its text and margin with the controls shown, the margin with them
 * hidden, colours in both themes, the start-over click, and finally its own hiding. Changes that
 * may take time are polled with a limit instead of being read once.
 */
#include "core/theme/app_theme.h"
#include "support/test_support.h"

#include <QColor>
#include <cmath>

#include <QQmlComponent>
#include <QQmlEngineExtensionPlugin>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <memory>

using namespace velmora;

// Only the modules this scene needs, so the test does not wait on the whole application.
Q_IMPORT_QML_PLUGIN(Velmora_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_CouchModePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_CorePlugin)

namespace {

// WCAG contrast of two colours.
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each sRGB channel is made linear first, then weighted by how bright the
    // eye sees it. The weights add up to 1, so white gives 1 and black 0.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The notice as a real QML component: its text, its place above the controls, the start-over
// action, and hiding itself.
TEST(ResumePlaybackToast, ShowsThePositionAndOffersStartOver)
{
    // Set before the engine exists, so that QML code reading it while loading already sees it.
    qputenv("FORCE_TV_MODE", "0");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml")); // Qt 6.4 does not look there itself
    {
        // Loading the file by itself first reports a mistake in it under its own address, not as a
        // vague failure of the scene below. Nothing is created from it.
        QQmlComponent direct(&engine, QUrl("qrc:/qt/qml/Velmora/Playback/ResumePlaybackToast.qml"));
        ASSERT_FALSE(direct.isError()) << direct.errorString().toStdString();
    }
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmora.Playback\n"
                      "Item { width: 800; height: 450\n"
                      "  property int starts: 0\n"
                      "  ResumePlaybackToast { objectName: 'toast'; position: 3723000; controlsVisible: true;"
                      "    onStartOver: parent.starts++ } }",
                      QUrl("qrc:/test/Scene.qml"));
    // Declared after the engine, so the scene is destroyed first; its objects must not outlive the
    // engine they run in.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *toast = root->findChild<QQuickItem *>("toast");
    ASSERT_TRUE(toast);
    auto *text = root->findChild<QObject *>("resumeText");
    ASSERT_TRUE(text);
    // 3723000 ms is 3600 s + 120 s + 3 s, hence 1:02:03.
    EXPECT_EQ(text->property("text").toString(), "Resuming from 1:02:03");
    EXPECT_EQ(toast->property("anchors").value<QObject *>()->property("bottomMargin").toReal(), 120);
    toast->setProperty("controlsVisible", false);
    auto *anchors = toast->property("anchors").value<QObject *>();
    EXPECT_TRUE(test::waitUntil([&] { return anchors->property("bottomMargin").toReal() == 36; }, std::chrono::seconds(2)));

    auto *button = root->findChild<QObject *>("startOverButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->property("visible").toBool());
    // Both texts stand out from the notice's surface, dark or light.
    for (const bool dark : {true, false}) {
        // Passing the current accent back changes only dark or light. The colours are read again
        // after each switch, so this also shows that the notice follows a live theme change.
        AppTheme::updateThemeColors(dark, AppTheme::instance().accent());
        const QColor surface = AppTheme::instance().surfaceContainer();
        // 3.0 and 4.5 are the WCAG AA minimums for interface parts or large text, and for normal
        // text.
        EXPECT_GE(contrast(button->property("_foreground").value<QColor>(), surface), 3.0) << dark;
        EXPECT_GE(contrast(text->property("color").value<QColor>(), surface), 4.5) << dark;
    }
    AppTheme::updateThemeColors(true, AppTheme::instance().accent());
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(root->property("starts").toInt(), 1);

    QVariant clock;
    // Untyped QML functions take and return QVariant, so both argument macros must name that type
    // or the call finds no match.
    QMetaObject::invokeMethod(toast, "formatClock", Q_RETURN_ARG(QVariant, clock), Q_ARG(QVariant, 59000));
    EXPECT_EQ(clock.toString(), "00:59");
    // Only the test turns this on; the notice has to turn it off by itself within the time
    // allowed.
    toast->setProperty("shown", true);
    EXPECT_TRUE(test::waitUntil([&] { return !toast->property("shown").toBool(); }, std::chrono::seconds(6)));
}
