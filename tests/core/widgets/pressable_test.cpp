/*
 * Tests a press at two levels. First a bare PressTracker is driven by hand with points and
 * millisecond times, so the limits can be hit exactly. Then a Pressable in a shown window gets
 * simulated mouse events, and its scale, the haptic signal and the clicks of a MouseArea inside it
 * are compared. In both, drifting cancels the press feedback, while the inner MouseArea goes on
 * counting its own clicks.
 */
#include "core/widgets/haptics.h"
#include "core/widgets/pressable.h"
#include "qml_scene.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace velmora {
namespace {

TEST(PressTracker, DriftAndHoldDecideTheHaptic)
{
    // moveTo is an offset from the press point and upAt an offset from the press time, so upAt 349
    // releases at 1349 after a press at 1000.
    struct Case { const char *name; QPointF moveTo; qint64 upAt; bool haptics; bool cancelled; bool haptic; };
    // The limits differ at the edge: {6, 8} is exactly 10 away and still counts, {8, 7} is about
    // 10.6 and cancels, but a hold of exactly 350 ms is already too long.
    const Case cases[] = {
        {"clean tap", {0, 0}, 120, true, false, true},
        {"drift of exactly 10", {6, 8}, 120, true, false, true},
        {"drift past 10", {8, 7}, 120, true, true, false},
        {"held 349 ms", {0, 0}, 349, true, false, true},
        {"held 350 ms", {0, 0}, 350, true, false, false},
        {"haptics off", {0, 0}, 120, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PressTracker tracker;
        tracker.down({100, 100}, 1000);
        EXPECT_TRUE(tracker.pressed());
        EXPECT_EQ(tracker.move(QPointF(100, 100) + c.moveTo), c.cancelled);
        EXPECT_EQ(tracker.cancelled(), c.cancelled);
        EXPECT_EQ(tracker.up(1000 + c.upAt, c.haptics), c.haptic);
        EXPECT_FALSE(tracker.pressed());
    }
    // Cancelling happens once; moving back does not restore the press.
    PressTracker drifting;
    drifting.down({0, 0}, 0);
    EXPECT_TRUE(drifting.move({30, 0}));
    EXPECT_FALSE(drifting.move({40, 0}));
    EXPECT_FALSE(drifting.move({0, 0}));
    // Short, with haptics on and back at the start point, yet the earlier cancel still rules out
    // the haptic.
    EXPECT_FALSE(drifting.up(50, true));
    // A new press clears the cancel of the last one.
    PressTracker tracker;
    tracker.down({0, 0}, 0);
    tracker.move({20, 0});
    // No up() comes between the two presses. The hold is timed from this one: 600 - 500 = 100 ms,
    // whereas 600 ms from the first would be too long.
    tracker.down({0, 0}, 500);
    EXPECT_FALSE(tracker.cancelled());
    EXPECT_TRUE(tracker.up(600, true));
}

// Each test gets a new scene, so clicks starts at 0.
class PressableScene : public ::testing::Test {
protected:
    test::QmlScene scene{R"(
        import QtQuick
        import Velmora.Core
        Item {
            property int clicks: 0
            Pressable {
                objectName: "pressable"
                x: 100; y: 100; width: 120; height: 60
                pressedScale: 0.9
                haptics: true
                MouseArea { anchors.fill: parent; onClicked: clicks++ }
            }
        })",
                         QSize(400, 300)};
};

TEST_F(PressableScene, ShrinksWhilePressedAndSpringsBackOnDrift)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto *pressable = qobject_cast<Pressable *>(scene.find("pressable"));
    ASSERT_TRUE(pressable);
    QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);
    const QPoint centre = scene.centreOf(pressable);

    QTest::mousePress(scene.window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(pressable->pressed());
    EXPECT_DOUBLE_EQ(pressable->targetScale(), 0.9);
    // The target changes at once but the drawn scale follows over time, so it is polled.
    EXPECT_TRUE(test::waitUntil([&] { return pressable->scale() < 0.91; }, std::chrono::milliseconds(1000)));

    // 11 is just past the drift limit of 10 but well inside the 120 wide item, so the release
    // still clicks the MouseArea.
    QTest::mouseMove(scene.window(), centre + QPoint(11, 0));
    EXPECT_TRUE(pressable->cancelled());
    EXPECT_DOUBLE_EQ(pressable->targetScale(), 1.0); // back at once, still held
    QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, centre + QPoint(11, 0));
    EXPECT_TRUE(test::waitUntil([&] { return std::abs(pressable->scale() - 1.0) < 0.001; }, std::chrono::milliseconds(1000)));
    EXPECT_EQ(haptics.count(), 0);
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 1); // the child still decides its own tap
}

TEST_F(PressableScene, LightHapticOnlyForAShortCleanTap)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto *pressable = qobject_cast<Pressable *>(scene.find("pressable"));
    ASSERT_TRUE(pressable);
    QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);
    const QPoint centre = scene.centreOf(pressable);

    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(haptics.count(), 1);
    EXPECT_EQ(haptics.at(0).at(0).toString(), "lightImpact");

    QTest::mousePress(scene.window(), Qt::LeftButton, {}, centre);
    // The hold passes the 350 ms limit, so the haptic count stays at 1 although the click counts.
    QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, centre, 400); // held 400 ms
    EXPECT_EQ(haptics.count(), 1);

    pressable->setHaptics(false);
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(haptics.count(), 1);
    // One click each from the short tap, the long hold and the tap with haptics off.
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 3);
}

} // namespace
} // namespace velmora
