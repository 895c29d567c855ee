#include "core/widgets/gsettings.h"
#include "core/widgets/window_controls_service.h"
#include "qml_scene.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>

namespace velmora {
namespace {

TEST(WindowControls, ButtonLayoutParser)
{
    struct Case { const char *output; bool showMinMax; };
    const Case cases[] = {
        {"'appmenu:minimize,maximize,close'\n", true},
        {"'close,minimize,maximize:'\n", true},
        {"':close'\n", false},
        {"'close:'\n", false},
        {"'appmenu:maximize,close'\n", true}, // maximize alone still offers both
        {"'menu:minimize,close'\n", true},
        {"'APPMENU:MINIMIZE,MAXIMIZE,CLOSE'", true},
        {"", false}, // a run that failed
        {"No such schema \xe2\x80\x9corg.gnome.desktop.wm.preferences\xe2\x80\x9d", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowControlsService::parseShowMinMax(QString::fromUtf8(c.output)), c.showMinMax) << c.output;
    EXPECT_EQ(WindowControlsService::buttonsFor(true), (QStringList{"minimize", "maximize", "close"}));
    EXPECT_EQ(WindowControlsService::buttonsFor(false), (QStringList{"close"}));
}

TEST(WindowControls, AskedOnceAndKept)
{
    WindowControlsService &service = WindowControlsService::instance();
    int runs = 0;
    service.setLayoutReader([&runs]() -> std::optional<QString> {
        ++runs;
        return QStringLiteral("'appmenu:minimize,maximize,close'");
    });
    EXPECT_TRUE(WindowControlsService::showMinMax());
    EXPECT_TRUE(WindowControlsService::showMinMax());
    service.prefetch();
    EXPECT_EQ(runs, 1);

    service.setLayoutReader([]() -> std::optional<QString> { return std::nullopt; }); // tool missing
    EXPECT_FALSE(WindowControlsService::showMinMax());
}

TEST(WindowControls, RealToolAnswersWithinTheTimeOut)
{
    // Whatever this machine has (gsettings or not), the read ends in time and does not throw.
    QElapsedTimer timer;
    timer.start();
    const auto output = gsettings::get(QStringLiteral("org.gnome.desktop.wm.preferences"),
                                       QStringLiteral("button-layout"), 1500);
    EXPECT_LT(timer.elapsed(), 3500);
    if (output)
        SUCCEED() << output->toStdString();
}

std::vector<QString> buttonOrder(const test::QmlScene &scene)
{
    std::vector<QQuickItem *> buttons;
    for (const char *name : {"windowButton_minimize", "windowButton_maximize", "windowButton_close"}) {
        if (QQuickItem *item = scene.find(QString::fromLatin1(name)))
            buttons.push_back(item);
    }
    std::sort(buttons.begin(), buttons.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x();
    });
    std::vector<QString> names;
    for (QQuickItem *item : buttons)
        names.push_back(item->objectName().mid(QStringLiteral("windowButton_").size()));
    return names;
}

TEST(WindowControls, TitleBarButtonsFollowTheLayout)
{
    struct Case { const char *layout; std::vector<QString> buttons; };
    const Case cases[] = {
        {"'appmenu:minimize,maximize,close'", {"minimize", "maximize", "close"}},
        {"':close'", {"close"}},
        {"'close,maximize:'", {"minimize", "maximize", "close"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        const QString layout = QString::fromLatin1(c.layout);
        WindowControlsService::instance().setLayoutReader([layout]() -> std::optional<QString> { return layout; });
        test::QmlScene scene(R"(
            import QtQuick
            import Velmora.Core
            Item {
                CustomDesktopTitleBar { objectName: "bar"; width: parent.width }
            })",
                             QSize(800, 200));
        ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
        QQuickItem *bar = scene.find("bar");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->height(), 40);
        EXPECT_EQ(buttonOrder(scene), c.buttons);
        // The buttons sit at the right end of the bar, close last.
        QQuickItem *close = scene.find("windowButton_close");
        ASSERT_TRUE(close);
        EXPECT_NEAR(close->mapToScene({close->width(), 0}).x(), 800, 0.5);
    }
}

} // namespace
} // namespace velmora
