// The hero pager in a real scene: the page its pages come to rest on is the current one, however
// few steps the slide took (a busy machine draws a move in one or two jumps).

#include "core/widgets/qml_scene.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_HomePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_LibraryStorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WatchlistStorePlugin)
// The home module's singletons reach the player and the router.
Q_IMPORT_QML_PLUGIN(Velmora_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_RouterPlugin)

namespace {

const QByteArray pagerScene = R"(
import QtQuick
import Velmora.Home
Item {
    HeroPager {
        objectName: "pager"
        anchors.fill: parent
        interval: 0
        model: 4
        delegate: Rectangle { width: 400; height: 200 }
    }
}
)";

struct Slide {
    const char *name;
    std::vector<double> steps; // where the pages stand after each step, in pages
    int current;
};

} // namespace

TEST(HeroPager, ThePageTheSlideStopsOnIsCurrent)
{
    const Slide slides[] = {
        {"one jump to the third page", {2.0}, 2},
        {"most of the way, then the rest", {1.3, 2.0}, 2},
        {"past the middle of the next page", {0.6}, 1},
        {"short of it", {0.4}, 0},
        {"back from the last page at once", {3.0, 0.0}, 0},
    };
    for (const Slide &slide : slides) {
        SCOPED_TRACE(slide.name);
        velmora::test::QmlScene scene(pagerScene, QSize(400, 200));
        ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
        QQuickItem *pager = scene.find(QStringLiteral("pager"));
        auto *pages = scene.find(QStringLiteral("heroPages"));
        ASSERT_TRUE(pager && pages);
        for (double step : slide.steps)
            pages->setProperty("contentX", pages->property("originX").toDouble() + step * pages->width());
        EXPECT_EQ(pager->property("currentIndex").toInt(), slide.current);
    }
}
