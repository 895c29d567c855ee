/*
 * Drives the router without any view and checks where navigation leaves it. Tabs hold their own
 * page stacks, and a root stack lies above them; `location` reports the page on top of what is
 * shown. Back is handled in order: an override, then a page above, then the home tab, then the
 * exit hint and at last the exit handler. The router is a single shared instance, so the fixture
 * resets it around each test and replaces its clock and exit handler.
 */
#include "core/router/app_router.h"

#include "support/test_support.h"

#include <QJSEngine>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

class RouterNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        router.reset();
        // Time is read from `now`, so a test moves it by hand and the two-second exit window needs
        // no real waiting.
        router.setClock([this] { return now; });
        router.setExitHandler([this] { ++exits; });
    }
    void TearDown() override { router.reset(); }

    // Null when the router has no top page or it is not a RoutePage, so callers check it before
    // use where that is in doubt.
    RoutePage *top() const { return qobject_cast<RoutePage *>(router.topPage()); }

    AppRouter &router = AppRouter::instance();
    // Microseconds, as the steps of the exit test show.
    qint64 now = 10'000'000;
    int exits = 0;
};

} // namespace

TEST_F(RouterNavigation, PushPopAndTabsKeepTheirOwnStacks)
{
    EXPECT_EQ(router.location(), "/");
    router.goBranch(1);
    router.pushNamed("Active Search");
    EXPECT_EQ(router.location(), "/active-search");
    // The tab's root page plus the one just pushed by name.
    EXPECT_EQ(router.pages(1).size(), 2);
    router.goBranch(3);
    router.push("/library/history");
    // The history page lies on the root stack above the tabs, so popping it uncovers the library
    // tab's own page.
    EXPECT_EQ(router.rootDepth(), 1);
    EXPECT_EQ(router.location(), "/library/history");
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.location(), "/library");
    router.goBranch(1);
    EXPECT_EQ(router.location(), "/active-search"); // the search tab kept its stack
    router.goBranch(1, true);                       // tapping the shown tab returns it to its first page
    EXPECT_EQ(router.location(), "/search");
    // The search tab is at its first page and nothing lies above it, so there is nothing to pop.
    EXPECT_FALSE(router.pop());
    router.go("/library/watchlist");
    EXPECT_EQ(router.currentIndex(), 2);
}

TEST_F(RouterNavigation, OnboardingLandsOnHome)
{
    router.goBranch(3);
    router.go("/onboarding");
    EXPECT_EQ(router.location(), "/");
    EXPECT_EQ(router.currentIndex(), 0);
    router.push("/onboarding");
    // The redirected push switches to home and must not leave a page on the root stack.
    EXPECT_EQ(router.rootDepth(), 0);
    EXPECT_EQ(router.location(), "/");
}

TEST_F(RouterNavigation, BadIdsAndExtrasShowTheErrorPage)
{
    for (const auto &[location, extra] : std::vector<std::pair<QString, QVariant>>{
             {"/person/abc", {}}, {"/player", QVariantMap{{"title", "x"}}}, {"/nowhere", {}}}) {
        // Bad input does not throw out of push: an error page takes the place of the wanted one,
        // and it can be popped like any other.
        router.push(location, extra);
        ASSERT_TRUE(top());
        EXPECT_FALSE(top()->error().isEmpty()) << location.toStdString();
        EXPECT_TRUE(router.pop());
    }
    router.pushNamed("no such route");
    EXPECT_FALSE(top()->error().isEmpty());
}

TEST_F(RouterNavigation, BackGoesHomeThenHintsThenCloses)
{
    QSignalSpy hints(&router, &AppRouter::exitHintRequested);
    router.push("/media/tv/42");
    router.back(); // the page above takes it
    EXPECT_EQ(router.rootDepth(), 0);
    router.goBranch(3);
    // With no page above, back on another tab leads home and gives no hint, so this press does not
    // open the exit window either.
    router.back();
    EXPECT_EQ(router.currentIndex(), 0);
    EXPECT_EQ(hints.count(), 0);

    struct Step { qint64 advanceUs; int hints; int exits; };
    // The window is counted from the latest hint. The hint at 10,000,000 is answered at
    // 12,000,000, exactly two seconds later, so it is shown again; 13,999,999 is 1,999,999 after
    // that second hint and closes.
    const std::vector<Step> steps = {
        {0, 1, 0},         // first back on home: the hint
        {2'000'000, 2, 0}, // exactly 2 s later: the hint again
        {1'999'999, 2, 1}, // within 2 s: close
    };
    for (const Step &step : steps) {
        now += step.advanceUs;
        router.back();
        EXPECT_EQ(hints.count(), step.hints);
        EXPECT_EQ(exits, step.exits);
    }
    EXPECT_EQ(hints.constLast().constFirst().toString(), "Press back again to exit.");
}

TEST_F(RouterNavigation, BackOverrideIsCalledAndNothingElse)
{
    QSignalSpy hints(&router, &AppRouter::exitHintRequested);
    int closes = 0;
    // The override clears itself while it is being called, as a closing overlay would. The router
    // must cope with that, and the next back falls through to the usual step home.
    router.setShellBackOverride([&] { ++closes; router.clearShellBackOverride(); });
    router.goBranch(2);
    router.back();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(router.currentIndex(), 2);
    router.back();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(router.currentIndex(), 0);
    EXPECT_EQ(hints.count(), 0);
}

TEST_F(RouterNavigation, AnOverlayReleasesOnlyItsOwnBackOverride)
{
    QJSEngine engine;
    engine.globalObject().setProperty("closed", "");
    // Both functions append to one global string, so its final value tells which of them ran and
    // how often.
    const QJSValue older = engine.evaluate("(function () { closed += 'older' })");
    const QJSValue newer = engine.evaluate("(function () { closed += 'newer' })");
    router.setShellBackOverride(older);
    router.setShellBackOverride(newer); // a newer overlay takes the slot
    router.releaseShellBackOverride(older);
    ASSERT_TRUE(router.hasShellBackOverride()) << "the older overlay going leaves the newer one's override";
    router.back();
    EXPECT_EQ(engine.globalObject().property("closed").toString(), "newer");
    // Being called does not remove an override; its owner has to release it.
    router.releaseShellBackOverride(newer);
    EXPECT_FALSE(router.hasShellBackOverride());

    // An override set from C++ is never taken by a script's release.
    int closes = 0;
    router.setShellBackOverride([&] { ++closes; });
    router.releaseShellBackOverride(newer);
    router.releaseShellBackOverride(QJSValue());
    EXPECT_TRUE(router.hasShellBackOverride());
    // The lambda refers to a local counter, so it is taken out before the test ends.
    router.clearShellBackOverride();
}

TEST_F(RouterNavigation, DeferredArgumentsAreReadWhenTheScreenAsks)
{
    QVariant provided;
    router.setPageBuilder([&](RoutePage &page) {
        // The page stores the function and not its result: `provided` is still empty while the
        // builder runs inside push.
        if (page.path() == QLatin1String("/person/:id"))
            page.setDeferredArgument(QStringLiteral("bloc"), [&] { return provided; });
    });
    router.push("/person/7");
    provided = QStringLiteral("made after the page");
    EXPECT_EQ(top()->arguments().value("bloc").toString(), "made after the page");
    EXPECT_EQ(top()->argument("bloc").toString(), "made after the page");
    // The router outlives this test, and the builder refers to locals of it.
    router.setPageBuilder({});
}

TEST_F(RouterNavigation, APageKeepsWhatItOwnsUntilItLeaves)
{
    class ProbeBloc : public Cubit<int> {
    public:
        ProbeBloc() : Cubit(0) {}
    };
    // A QPointer does not keep the object alive and turns null once it is destroyed, so it can
    // observe the page's ownership from outside.
    QPointer<ProbeBloc> made;
    router.setPageBuilder([&](RoutePage &page) {
        if (page.path() != QLatin1String("/person/:id"))
            return;
        // A factory's object, as `sl` hands it out: its deleter closes it.
        made = page.own(std::shared_ptr<ProbeBloc>(new ProbeBloc, [](ProbeBloc *bloc) { bloc->close(); }));
    });
    router.push("/person/7");
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->isClosed()); // the builder's own reference has gone; the page's holds it
    router.pop();
    // The page's reference goes some time after the pop, so the test waits. The deleter just
    // closes the bloc, and the pointer turning null shows that closing also leads to its deletion.
    EXPECT_TRUE(velmora::test::waitUntil([&] { return made.isNull(); }));
    router.setPageBuilder({});
}
