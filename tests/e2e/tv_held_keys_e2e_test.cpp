// The remote's keys held down on the TV layouts of the real application as the X server really
// repeats them: XTest holds a key for 1.5 s in the virtual display with its auto-repeat on
// (660 ms, 25 a second), every core overcommitted meanwhile (three CPU hogs per core, as a slow
// TV box is all the time), and Qt's own X path delivers the repeats. Each hold acts once.
// Each hold runs twice: as the server repeats it, and with every repeat's release and press
// reaching the application apart, as a busy machine delivers them, so that Qt marks none of them
// as a repeat: the server's own repeats off, XTest sends each release, lets the application
// read it, then sends the press. That pair's timing runs on this thread, the application's, so
// the cores are not overcommitted then (a starved thread would stretch the pair into two taps).

#include "core/widgets/held_keys.h"
#include "tv_page_e2e.h"
#include "x_keyboard.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <functional>
#include <tuple>
#include <unistd.h>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::waitUntil;

namespace {

constexpr auto stepTimeout = 20s;
constexpr int holdMs = 1500;

class TvHeldKeys;

struct HeldCase {
    const char *name;
    Qt::Key key;
    // Brings the focus to where the key is held.
    std::function<void(TvHeldKeys &)> reach;
    // The hold's one action has happened.
    std::function<bool(TvHeldKeys &)> acted;
    // Checked once the key is up and its last event handled: nothing more happened.
    std::function<void(TvHeldKeys &)> once;
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const HeldCase &c, std::ostream *out) { *out << c.name; }

// Counts the key events of one key as they reach the window, before the application's filter.
class KeyCounter : public QObject {
public:
    int presses = 0;
    int unmarked = 0; // presses after the first that Qt did not mark as repeats
    Qt::Key key = Qt::Key_unknown;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == key) {
            if (presses++ > 0 && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                ++unmarked;
        }
        return false;
    }
};

enum class Delivery { XAutoRepeat, SplitPairs };
[[maybe_unused]] void PrintTo(Delivery d, std::ostream *out) { *out << (d == Delivery::SplitPairs ? "split pairs" : "X auto-repeat"); }

class TvHeldKeys : public test::TvPageE2E, public ::testing::WithParamInterface<std::tuple<HeldCase, Delivery>> {
public:
    // For the cases' steps.
    using TvPageE2E::focusedName;
    using TvPageE2E::item;
    using TvPageE2E::moveTo;
    using TvPageE2E::toPill;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TvPageE2E::SetUp());
        keyboard = test::XKeyboard::open();
        ASSERT_TRUE(keyboard) << "no XTest on the display";
        ASSERT_TRUE(keyboard->autoRepeats()) << "the X server does not repeat held keys";
        AppRouter::instance().setExitHandler([this] { ++exits; });
        hintConnection = QObject::connect(&AppRouter::instance(), &AppRouter::exitHintRequested, [this] { ++exitHints; });
        keyboard->focus(*window());
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == window(); }, stepTimeout));
        ASSERT_NO_FATAL_FAILURE(seedContinueWatching());
        ASSERT_NO_FATAL_FAILURE(awaitHomeWithContinueWatching(stepTimeout));
        ASSERT_TRUE(waitUntil([&] { return focusedName() == QLatin1String("heroWatchNow"); }, stepTimeout));
    }
    void TearDown() override
    {
        QObject::disconnect(hintConnection);
        AppRouter::instance().setExitHandler([] { QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); }); });
        keyboard.reset();
        TvPageE2E::TearDown();
    }

    // A key tapped on the X keyboard, once the application has seen it go up.
    void press(Qt::Key key) override
    {
        keyboard->down(key);
        keyboard->up(key);
        waitUntilUp(key);
        test::waitForFrame(window());
    }
    // The key held on the X keyboard for 1.5 s (with the server's repeats, the cores
    // overcommitted meanwhile). The waits are the hold's own timing, with the event loop running.
    void hold(Qt::Key key, Delivery delivery)
    {
        KeyCounter counter;
        counter.key = key;
        window()->installEventFilter(&counter);
        QProcess load;
        const bool split = delivery == Delivery::SplitPairs;
        if (!split)
            overcommitCores(load);
        keyboard->setAutoRepeat(!split);
        keyboard->down(key);
        if (split) {
            QTest::qWait(660);
            for (int at = 660; at + 40 <= holdMs; at += 40) {
                keyboard->releaseAndPress(key, 2);
                QTest::qWait(40);
            }
        } else {
            QTest::qWait(holdMs);
        }
        keyboard->up(key);
        stop(load);
        keyboard->setAutoRepeat(true);
        waitUntilUp(key);
        window()->removeEventFilter(&counter);
        // Repeats at 25 a second after 660 ms: about 20 in the hold.
        EXPECT_GE(counter.presses, 10) << "the repeats did not reach the window";
        if (split) {
            EXPECT_GE(counter.unmarked, 3) << "the pairs did not reach the application apart";
        }
        std::cout << std::get<0>(GetParam()).name << ": " << counter.presses << " presses, " << counter.unmarked
                  << " of the repeats unmarked by Qt" << std::endl;
    }
    QString searchText() { return item(QStringLiteral("tvSearchScreen"))->property("text").toString(); }

    std::unique_ptr<test::XKeyboard> keyboard;
    int exits = 0;
    int exitHints = 0;

private:
    void waitUntilUp(Qt::Key key)
    {
        const HeldKeyFilter *filter = HeldKeyFilter::of(window());
        ASSERT_TRUE(filter);
        ASSERT_TRUE(waitUntil([&] { return !filter->held(key); }, stepTimeout)) << "the key's release never came";
    }
    // Three CPU hogs per core, in a process group of their own so that they end together.
    static void overcommitCores(QProcess &load)
    {
        const QString stress = QStandardPaths::findExecutable(QStringLiteral("stress"));
        ASSERT_FALSE(stress.isEmpty()) << "stress is not installed (scripts/install-deps)";
        load.setChildProcessModifier([] { ::setpgid(0, 0); });
        load.start(stress, {QStringLiteral("--cpu"), QString::number(3 * QThread::idealThreadCount()),
                            QStringLiteral("--timeout"), QStringLiteral("10")});
        ASSERT_TRUE(load.waitForStarted());
    }
    static void stop(QProcess &load)
    {
        if (load.state() == QProcess::NotRunning)
            return;
        if (load.processId() > 0)
            ::kill(-pid_t(load.processId()), SIGTERM);
        load.waitForFinished(5000);
    }

    QMetaObject::Connection hintConnection;
};

bool onDetails(TvHeldKeys &t)
{
    return AppRouter::instance().rootDepth() == 1 && t.focusedName() == QLatin1String("startWatchingButton");
}

void stillOnDetails(TvHeldKeys &t)
{
    EXPECT_EQ(AppRouter::instance().rootDepth(), 1) << AppRouter::instance().location().toStdString();
    EXPECT_EQ(t.focusedName(), QStringLiteral("startWatchingButton")) << "the chooser or a player opened";
    EXPECT_TRUE(AppRouter::instance().location().startsWith(QLatin1String("/media/movie/")));
}

const HeldCase cases[] = {
    {"WatchNow", Qt::Key_Return, [](TvHeldKeys &) {}, onDetails, stillOnDetails},
    {"PosterTile", Qt::Key_Return,
     [](TvHeldKeys &t) { ASSERT_TRUE(t.moveTo(Qt::Key_Down, QStringLiteral("mediaPosterTile"))) << t.focusedName().toStdString(); },
     onDetails, stillOnDetails},
    {"SeeAll", Qt::Key_Return,
     [](TvHeldKeys &t) {
         ASSERT_TRUE(t.moveTo(Qt::Key_Down, QStringLiteral("tvContinueWatchingCard")));
         ASSERT_TRUE(t.moveTo(Qt::Key_Up, QStringLiteral("seeAllButton"), 1)) << t.focusedName().toStdString();
     },
     [](TvHeldKeys &t) { return t.item(QStringLiteral("tvWatchHistoryScreen")) && t.focusedName().startsWith(QLatin1String("hist_")); },
     [](TvHeldKeys &t) {
         EXPECT_EQ(AppRouter::instance().rootDepth(), 1) << AppRouter::instance().location().toStdString();
         EXPECT_TRUE(t.focusedName().startsWith(QLatin1String("hist_"))) << t.focusedName().toStdString();
     }},
    {"ContinueWatchingCard", Qt::Key_Return,
     [](TvHeldKeys &t) { ASSERT_TRUE(t.moveTo(Qt::Key_Down, QStringLiteral("tvContinueWatchingCard"))); },
     [](TvHeldKeys &t) { return t.focusedName() == QLatin1String("menuStartOver"); },
     [](TvHeldKeys &t) {
         EXPECT_EQ(t.focusedName(), QStringLiteral("menuStartOver")) << "the hold chose in the action dialog";
         EXPECT_EQ(AppRouter::instance().rootDepth(), 0);
     }},
    {"KeyboardLetter", Qt::Key_Return,
     [](TvHeldKeys &t) {
         t.press(Qt::Key_Up);
         ASSERT_TRUE(t.toPill(1)) << t.focusedName().toStdString();
         t.press(Qt::Key_Return);
         ASSERT_TRUE(waitUntil([&] { return t.focusedName().startsWith(QLatin1String("tvKey_")); }, stepTimeout));
         ASSERT_TRUE(t.searchText().isEmpty());
     },
     [](TvHeldKeys &t) { return !t.searchText().isEmpty(); },
     [](TvHeldKeys &t) { EXPECT_EQ(t.searchText().size(), 1) << t.searchText().toStdString(); }},
    {"BackOnHome", Qt::Key_Escape, [](TvHeldKeys &) {},
     [](TvHeldKeys &t) { return t.exitHints == 1; },
     [](TvHeldKeys &t) {
         EXPECT_EQ(t.exits, 0) << "the held Back quit the application";
         EXPECT_EQ(t.exitHints, 1);
     }},
    {"BackOnTitlePage", Qt::Key_Escape,
     [](TvHeldKeys &t) {
         t.press(Qt::Key_Return);
         ASSERT_TRUE(waitUntil([&] { return onDetails(t); }, stepTimeout)) << t.focusedName().toStdString();
     },
     [](TvHeldKeys &) { return AppRouter::instance().rootDepth() == 0; },
     [](TvHeldKeys &t) {
         EXPECT_EQ(AppRouter::instance().rootDepth(), 0);
         EXPECT_EQ(t.exitHints, 0) << "the held Back went on past the home";
         EXPECT_EQ(t.exits, 0) << "the held Back quit the application";
     }},
};

} // namespace

TEST_P(TvHeldKeys, AHeldKeyActsOnce)
{
    const auto &[c, delivery] = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.reach(*this));
    hold(c.key, delivery);
    ASSERT_TRUE(waitUntil([&] { return c.acted(*this); }, stepTimeout)) << "focus on " << focusedName().toStdString();
    test::waitForFrame(window());
    c.once(*this);
}

INSTANTIATE_TEST_SUITE_P(Remote, TvHeldKeys,
                         ::testing::Combine(::testing::ValuesIn(cases),
                                            ::testing::Values(Delivery::XAutoRepeat, Delivery::SplitPairs)),
                         [](const ::testing::TestParamInfo<std::tuple<HeldCase, Delivery>> &info) {
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) == Delivery::SplitPairs ? "_SplitPairs" : "_XAutoRepeat");
                         });
