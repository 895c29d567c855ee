// The TV home under a few hundred remote keys in a seeded random order, sent through the X
// server (XTest, its own auto-repeat on at 660 ms and 25 a second), arrows mostly and some of
// them held: once the keys stop, the hero's pager comes to rest on a whole page, the page its
// dots mark, and one visible item has the focus.

#include "core/widgets/remote_focus.h"
#include "tv_page_e2e.h"
#include "x_keyboard.h"

#include <QGuiApplication>

#include <cmath>
#include <random>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::waitUntil;

namespace {

class TvRandomKeys : public test::TvPageE2E {};

// Where the pager stands, in pages (whole when at rest).
double pagerPosition(QQuickItem *pager) { return pager->property("position").toDouble(); }

} // namespace

TEST_F(TvRandomKeys, TheHeroPagerComesToRestOnAWholePageAfterRandomKeys)
{
    std::unique_ptr<test::XKeyboard> keyboard = test::XKeyboard::open();
    ASSERT_TRUE(keyboard) << "no XTest on the display";
    ASSERT_TRUE(keyboard->autoRepeats()) << "the X server does not repeat held keys";
    keyboard->focus(*window());
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == window(); }, 20s));
    ASSERT_TRUE(waitUntil([&] { return focusedName() == QLatin1String("heroWatchNow"); }, 20s));
    QQuickItem *pager = item(QStringLiteral("heroPager"));
    ASSERT_TRUE(pager);
    ASSERT_GE(pager->property("count").toInt(), 2);

    // Left and Right most (the pager moves only with them), Up to come back to the hero.
    std::mt19937 random(50);
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up,
                            Qt::Key_Up, Qt::Key_Down};
    std::uniform_int_distribution<size_t> pick(0, std::size(keys) - 1);
    std::uniform_int_distribution<int> pause(15, 140);
    std::uniform_int_distribution<int> holdFor(700, 1200);
    int settledChecks = 0;
    for (int i = 0; i < 300; ++i) {
        const Qt::Key key = keys[pick(random)];
        keyboard->down(key);
        // One key in twelve held long enough for the server to repeat it.
        QTest::qWait(i % 12 == 5 ? holdFor(random) : 20);
        keyboard->up(key);
        QTest::qWait(pause(random));
        // Every fifty keys, a rest: the pager settles, and the focus is on something shown.
        if (i % 50 == 49) {
            ASSERT_TRUE(waitUntil([&] {
                const double at = pagerPosition(pager);
                return std::abs(at - std::round(at)) < 0.001;
            }, 5s)) << "after " << i + 1 << " keys the pager stands at " << pagerPosition(pager);
            QQuickItem *focused = focusedItem();
            ASSERT_TRUE(focused && focused->isVisible() && RemoteFocus::isFocusable(focused))
                << "after " << i + 1 << " keys the focus is on " << focusedName().toStdString();
            ++settledChecks;
        }
    }
    EXPECT_EQ(settledChecks, 6);
    const double at = pagerPosition(pager);
    EXPECT_EQ(pager->property("currentIndex").toInt(), int(std::round(at))) << "the dots mark the page shown";
    EXPECT_EQ(item(QStringLiteral("tvHomeScreen")) != nullptr, true) << "the keys left the home";
}
