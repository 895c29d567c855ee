#include "qml_scene.h"
#include "support/frames.h"

#include <gtest/gtest.h>

#include <QImage>

#include <ostream>

namespace velmora {
namespace {

// A glass with no fill and no border over a hard black-to-white edge through its middle, so
// the window shows the blur alone.
QByteArray edgeScene(double deviation, bool horizontalEdge)
{
    const QByteArray black = horizontalEdge ? "width: 400; height: 200" : "width: 200; height: 400";
    return R"(
import QtQuick
import Velmora.Theme
Item {
    width: 400; height: 400
    Item {
        id: backdrop
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: "white" }
        Rectangle { )" + black + R"(; color: "black" }
    }
    AdaptiveGlass {
        objectName: "glass"
        x: 100; y: 100; width: 200; height: 200
        backdrop: backdrop
        blurStrength: )" + QByteArray::number(deviation) + R"(
        fillColor: "transparent"
        showBorder: false
    }
})";
}

struct EdgeCase {
    double deviation;
    bool horizontalEdge;
};

void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << "deviation " << c.deviation << (c.horizontalEdge ? ", edge across the glass" : ", edge down the glass");
}

class GlassBlurScreenshots : public ::testing::TestWithParam<EdgeCase> {};

// The edge behind the glass comes out as a Gaussian ramp of the glass's deviation at every
// resolution the blur reduces to, across and down; a glass whose shaders are missing or whose
// passes are misplaced shows nothing, a sharp edge or a shifted one.
TEST_P(GlassBlurScreenshots, BlursTheEdgeBehindIt)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
        GTEST_SKIP() << "the blur needs a GPU scene graph (the _xvfb test)";
    const EdgeCase c = GetParam();
    test::QmlScene scene(edgeScene(c.deviation, c.horizontalEdge), QSize(400, 400));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    ASSERT_TRUE(scene.find("glass")->property("blurred").toBool());
    ASSERT_TRUE(test::waitStill(scene.window()));
    const QImage image = scene.window()->grabWindow();
    // Grey along the line through the glass, `offset` pixels past the edge.
    const auto grey = [&](int offset) {
        const QPoint at = c.horizontalEdge ? QPoint(200, 200 + offset) : QPoint(200 + offset, 200);
        return qGray(image.pixel(at));
    };
    const int sigma = qRound(c.deviation);
    // A Gaussian ramp: about 15% one sigma before the edge, half at it, 85% one sigma after.
    EXPECT_NEAR(grey(-sigma), 38, 25);
    EXPECT_NEAR(grey(0), 128, 30);
    EXPECT_NEAR(grey(sigma), 217, 25);
    // Beyond the blur's reach the backdrop is untouched, up to the glass's own edges.
    EXPECT_LE(grey(-95), 8);
    EXPECT_GE(grey(95), 247);
    scene.screenshot(QStringLiteral("glass_blur_%1_%2").arg(c.deviation).arg(c.horizontalEdge ? "down" : "across"));
}

INSTANTIATE_TEST_SUITE_P(Deviations, GlassBlurScreenshots,
                         ::testing::Values(EdgeCase{3, false}, EdgeCase{6, false}, EdgeCase{12, false},
                                           EdgeCase{18, false}, EdgeCase{6, true}, EdgeCase{18, true}));

} // namespace
} // namespace velmora
