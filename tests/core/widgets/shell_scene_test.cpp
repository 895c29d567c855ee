#include "core/theme/device_perf.h"
#include "core/widgets/haptics.h"
#include "core/widgets/motion.h"
#include "core/widgets/shell_navigation.h"
#include "core/widgets/window_controls_service.h"
#include "qml_scene.h"
#include "support/frames.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <chrono>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// A shell with a branch container standing in for the router's: it records every switch it is
// asked for, as the router would perform it.
const QByteArray shellScene = R"(
    import QtQuick
    import Velmora.Core
    Item {
        id: scene
        property var switches: []
        ScaffoldWithNavBar {
            id: shell
            objectName: "shell"
            anchors.fill: parent
            currentIndex: 0
            onBranchSelected: (index, initialLocation) => {
                scene.switches = scene.switches.concat([[index, initialLocation]])
                currentIndex = index
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "#22443a" }
                    GradientStop { position: 1; color: "#0b1a2e" }
                }
                Grid {
                    x: 40; y: 40; columns: 6; spacing: 16
                    Repeater {
                        model: 24
                        Rectangle { width: 130; height: 190; radius: 14; color: Qt.hsla((index * 0.13) % 1, 0.55, 0.45, 1) }
                    }
                }
            }
        }
    })";

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("FORCE_TV_MODE", "0");
        Motion::instance().setDisableAnimations(true);
    }
    void TearDown() override
    {
        qunsetenv("FORCE_TV_MODE");
        Motion::instance().setDisableAnimations(false);
    }
};

QVariantList switches(const test::QmlScene &scene)
{
    return scene.root()->property("switches").toList();
}

TEST_F(Shell, NarrowWindowShowsTheBarAndItsTapsSwitchBranch)
{
    test::QmlScene scene(shellScene, QSize(900, 700));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *shell = scene.find("shell");
    EXPECT_EQ(shell->property("layoutMode").toString(), "bar");
    QQuickItem *bar = scene.find("glassFloatingNavBar");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(scene.find("expandableDesktopNavigationRail"));
    EXPECT_NEAR(bar->mapToScene({0, bar->height()}).y(), 700 - 16, 0.5);

    // Four destinations, the first (selected) two slots wide.
    QList<QQuickItem *> items;
    for (int i = 0; i < 4; ++i) {
        items.append(scene.find(QStringLiteral("navBarItem_%1").arg(i)));
        ASSERT_TRUE(items.last()) << i;
    }
    EXPECT_NEAR(items[0]->width(), 2 * items[1]->width(), 0.01);

    QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(items[2]));
    ASSERT_TRUE(test::waitUntil([&] { return switches(scene).size() == 1; }));
    // Tapped again where it now stands, two slots wide.
    ASSERT_TRUE(test::waitSettledInWindow(scene.window(), items[2], 5s));
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(items[2]));
    ASSERT_TRUE(test::waitUntil([&] { return switches(scene).size() == 2; }));
    const QVariantList done = switches(scene);
    EXPECT_EQ(done[0].toList(), (QVariantList{2, false}));
    EXPECT_EQ(done[1].toList(), (QVariantList{2, true})); // the shown tab again: back to its first location
    QStringList kinds;
    for (const auto &call : haptics)
        kinds << call.at(0).toString();
    // Each tap: the bar's own feedback, then the press feedback's light impact.
    EXPECT_TRUE(kinds.contains("selectionClick"));
    EXPECT_EQ(kinds.count("lightImpact"), 3);
    EXPECT_NEAR(items[2]->width(), 2 * items[0]->width(), 0.01); // selection moved
}

TEST_F(Shell, WideWindowShowsTheRailAndSwitchesLayoutOnResize)
{
    test::QmlScene scene(shellScene, QSize(1200, 760));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *rail = scene.find("expandableDesktopNavigationRail");
    ASSERT_TRUE(rail);
    EXPECT_FALSE(scene.find("glassFloatingNavBar"));
    EXPECT_EQ(rail->width(), 88);
    QQuickItem *branch = scene.find("branchContainer");
    EXPECT_EQ(branch->x(), 88); // the branch beside the rail

    QQuickItem *toggle = scene.find("railToggle");
    ASSERT_TRUE(toggle);
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(toggle));
    ASSERT_TRUE(test::waitUntil([&] { return rail->width() == 240; })) << rail->width();

    QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);
    QQuickItem *row = test::waitSettledInWindow(scene.window(), [&] { return scene.find("railItem_3"); }, 5s);
    ASSERT_TRUE(row);
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(row));
    ASSERT_TRUE(test::waitUntil([&] { return switches(scene).size() == 1; }));
    EXPECT_EQ(switches(scene)[0].toList(), (QVariantList{3, false}));
    EXPECT_EQ(haptics.count(), 0); // the rail gives no haptic feedback

    // Narrow, then wide again: the bar at 1000, and a new rail that starts collapsed.
    scene.resize(QSize(1000, 760));
    EXPECT_TRUE(scene.find("glassFloatingNavBar"));
    EXPECT_FALSE(scene.find("expandableDesktopNavigationRail"));
    scene.resize(QSize(1001, 760));
    QQuickItem *again = scene.find("expandableDesktopNavigationRail");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width(), 88);
}

TEST_F(Shell, RailRowsTakeKeyboardFocusAndActivate)
{
    test::QmlScene scene(shellScene, QSize(1200, 760));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *row = scene.find("railItem_1");
    ASSERT_TRUE(row);
    row->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return switches(scene).size() == 1; }));
    EXPECT_EQ(switches(scene)[0].toList(), (QVariantList{1, false}));
}

// A shown item below `item` whose text is `text`, or null.
QQuickItem *shownText(QQuickItem *item, const QString &text)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->property("text").toString() == text)
            return child;
        if (QQuickItem *found = shownText(child, text))
            return found;
    }
    return nullptr;
}

// Whether a tip with this text shows over the scene (in the window's popup layer).
bool tipShown(const test::QmlScene &scene, const QString &text)
{
    for (QQuickItem *layer : scene.window()->contentItem()->childItems())
        if (layer != scene.root() && layer->isVisible() && shownText(layer, text))
            return true;
    return false;
}

TEST_F(Shell, ACollapsedRailNamesTheHoveredRowInATip)
{
    test::QmlScene scene(shellScene, QSize(1200, 760));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *row = scene.find("railItem_2");
    QQuickItem *toggle = scene.find("railToggle");
    ASSERT_TRUE(row && toggle);
    const QString label = row->property("label").toString();
    ASSERT_FALSE(label.isEmpty());

    QTest::mouseMove(scene.window(), scene.centreOf(row));
    EXPECT_TRUE(test::waitUntil([&] { return tipShown(scene, label); }));
    QTest::mouseMove(scene.window(), QPoint(600, 400));
    EXPECT_TRUE(test::waitUntil([&] { return !tipShown(scene, label); }));
    // The toggle names what it does.
    QTest::mouseMove(scene.window(), scene.centreOf(toggle));
    EXPECT_TRUE(test::waitUntil([&] { return tipShown(scene, toggle->property("name").toString()); }));
}

TEST(TvShell, ForcedTvSessionShowsNoBarOrRail)
{
    qputenv("FORCE_TV_MODE", "1");
    test::QmlScene scene(shellScene, QSize(1280, 720));
    qunsetenv("FORCE_TV_MODE");
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    EXPECT_EQ(scene.find("shell")->property("layoutMode").toString(), "tv");
    EXPECT_FALSE(scene.find("glassFloatingNavBar"));
    EXPECT_FALSE(scene.find("expandableDesktopNavigationRail"));
    EXPECT_EQ(scene.find("branchContainer")->width(), 1280);
}

// Screenshots of the bar, the rail (collapsed and expanded), the title bar and the TV header,
// saved under the build folder for a look. Under Xvfb (the _xvfb test) the glass blur renders.
TEST(Screenshots, ShellsAndHeaders)
{
    qputenv("FORCE_TV_MODE", "0");
    Motion::instance().setDisableAnimations(true);
    WindowControlsService::instance().setLayoutReader(
        []() -> std::optional<QString> { return QStringLiteral("'appmenu:minimize,maximize,close'"); });
    const QString suffix = qEnvironmentVariable("QT_QPA_PLATFORM") == "xcb" ? "_xcb" : "";
    {
        test::QmlScene scene(shellScene, QSize(900, 700));
        ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
        EXPECT_TRUE(test::waitStill(scene.window()));
        EXPECT_FALSE(scene.screenshot("bar" + suffix).isEmpty());
        // The blur needs a GPU scene graph; the software one (offscreen) draws the fill alone.
        QQuickItem *glass = scene.find("navBarGlass");
        ASSERT_TRUE(glass);
        EXPECT_EQ(glass->property("blurred").toBool(), !suffix.isEmpty());
        DevicePerf::instance().setReduceEffects(true);
        EXPECT_FALSE(glass->property("blurred").toBool());
        DevicePerf::instance().setReduceEffects(false);
    }
    {
        test::QmlScene scene(shellScene, QSize(1200, 760));
        ASSERT_TRUE(scene.ok());
        EXPECT_TRUE(test::waitStill(scene.window()));
        scene.screenshot("rail_collapsed" + suffix);
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(scene.find("railToggle")));
        QQuickItem *rail = scene.find("expandableDesktopNavigationRail");
        ASSERT_TRUE(test::waitUntil([&] { return rail->width() == 240; }));
        EXPECT_TRUE(test::waitStill(scene.window())); // the toggle's hover colour too
        scene.screenshot("rail_expanded" + suffix);
    }
    {
        test::QmlScene scene(R"(
            import QtQuick
            import Velmora.Core
            Rectangle {
                color: "#10151a"
                CustomDesktopTitleBar { width: parent.width }
            })",
                             QSize(900, 120));
        ASSERT_TRUE(scene.ok());
        EXPECT_TRUE(test::waitStill(scene.window()));
        scene.screenshot("title_bar" + suffix);
    }
    {
        test::QmlScene scene(R"(
            import QtQuick
            import Velmora.Core
            RemoteFocusRoot {
                Rectangle { anchors.fill: parent; color: "#1d3b4f" }
                TvHeaderWidget { selectedIndex: 0 }
            })",
                             QSize(1280, 300));
        ASSERT_TRUE(scene.ok());
        QTest::keyClick(scene.window(), Qt::Key_Right);
        QTest::keyClick(scene.window(), Qt::Key_Right);
        EXPECT_TRUE(test::waitStill(scene.window()));
        scene.screenshot("tv_header" + suffix);
    }
    qunsetenv("FORCE_TV_MODE");
    Motion::instance().setDisableAnimations(false);
}

} // namespace
} // namespace velmora
