// The first frame's warm-up in a real window on a virtual display with OpenGL: drawn in one
// frame wholly outside the window and without waiting out the platform's update timer (held at
// 1.5 s here), gone once cleared, and held no longer than its bounds when no frame comes.

#include "program/first_frame_warm_up.h"
#include "program/qml_modules.h"
#include "support/frames.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// What an item and all of its children cover, in window coordinates.
QRectF coveredInWindow(QQuickItem *item)
{
    QRectF covered = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem *child : item->childItems())
        covered |= coveredInWindow(child);
    return covered;
}

class FirstFrameWarmUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        importQmlModules();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(640, 360);
    }

    QQmlEngine engine;
    QQuickWindow window;
};

TEST_F(FirstFrameWarmUpTest, DrawsItsItemsOutsideTheWindowAndLeavesNothingOnceCleared)
{
    // Read beforehand, as start-up has it by the time the boxes are open.
    QQmlComponent read(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Velmora/App/FirstFrameWarmUp.qml")));
    ASSERT_TRUE(read.isReady()) << qPrintable(read.errorString());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(test::waitForFrame(&window));

    FirstFrameWarmUp warmUp(engine, &window);
    QElapsedTimer clock;
    clock.start();
    test::await(warmUp.drawOnce());
    ASSERT_NE(warmUp.items(), nullptr);
    // A loaded machine may sync after the bounded wait; the items stay until cleared. The frame
    // is asked for at once: the update timer's would come only after 1.5 s.
    EXPECT_TRUE(test::waitUntil([&] { return warmUp.drawn(); }));
    EXPECT_LT(clock.elapsed(), 1000);
    const QRectF covered = coveredInWindow(warmUp.items());
    EXPECT_FALSE(covered.intersects(QRectF(QPointF(0, 0), window.size()))) << "covers " << covered.x() << ","
                                                                          << covered.y() << " "
                                                                          << covered.width() << "x"
                                                                          << covered.height();

    warmUp.clear();
    EXPECT_EQ(warmUp.items(), nullptr);
    EXPECT_TRUE(window.contentItem()->childItems().isEmpty());
    EXPECT_TRUE(test::waitForFrame(&window));
}

TEST_F(FirstFrameWarmUpTest, AWindowThatDrawsNoFrameHoldsStartUpNoLongerThanTheBounds)
{
    // Never shown: no frame takes the items.
    FirstFrameWarmUp warmUp(engine, &window);
    QElapsedTimer clock;
    clock.start();
    test::await(warmUp.drawOnce());
    const qint64 took = clock.elapsed();
    EXPECT_FALSE(warmUp.drawn());
    // The bounds add up to 200 ms; the rest is room for a loaded machine.
    EXPECT_LT(took, 3000);
}

} // namespace
