#include "program/qml_modules.h"
#include "core/router/app_router.h"
#include "core/router/quick_items.h"
#include "core/widgets/motion.h"
#include "l10n/current_catalogue.h"
#include "support/test_support.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::findItem;
using velmora::test::findItems;
using velmora::test::findItemWhere;
using velmora::test::visibleTexts;
using velmora::test::waitUntil;

namespace {

// The real router view in a window on the offscreen platform.
class RouterScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        importQmlModules();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The router is reset before the view is created, so the view is built from the starting
        // state and not from pages of an earlier test.
        AppRouter::instance().reset();
        Motion::instance().setDisableAnimations(false);
        QQmlComponent component(&engine, QUrl("qrc:/qt/qml/Velmora/Router/RouterView.qml"));
        view.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        window.resize(1280, 720);
        // This sets the visual parent alone; the view still belongs to the unique_ptr.
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(1280, 720));
        window.show();
    }
    void TearDown() override
    {
        // The view goes first, so it does not follow the router while that is being reset.
        view.reset();
        Motion::instance().setDisableAnimations(false);
        AppRouter::instance().reset();
    }

    QQuickItem *branch(int index) { return findItem(view.get(), "branch" + QString::number(index)); }

    // Members are destroyed in reverse order, so the view and the window go before the engine that
    // the view was created with.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

} // namespace

TEST_F(RouterScene, TabSwitchCrossFadesUnlessAnimationsAreOff)
{
    AppRouter &router = AppRouter::instance();
    ASSERT_TRUE(branch(0) && branch(3));
    EXPECT_TRUE(branch(0)->isVisible());
    EXPECT_FALSE(branch(3)->isVisible());

    router.goBranch(3);
    // While the switch runs both tabs are drawn; the new one takes the input.
    EXPECT_TRUE(branch(0)->isVisible());
    EXPECT_TRUE(branch(3)->isEnabled());
    EXPECT_FALSE(branch(0)->isEnabled());
    // The old tab is hidden when the fade ends. The longer limit leaves room for the animation.
    EXPECT_TRUE(waitUntil([&] { return !branch(0)->isVisible(); }, std::chrono::seconds(2)));
    EXPECT_DOUBLE_EQ(branch(3)->opacity(), 1.0);

    // The platform's animations-off setting (through Motion) swaps tabs at once.
    Motion::instance().setDisableAnimations(true);
    router.goBranch(1);
    // Checked straight after the switch with no wait, which is what "at once" means here.
    EXPECT_TRUE(branch(1)->isVisible());
    EXPECT_DOUBLE_EQ(branch(1)->opacity(), 1.0);
    EXPECT_FALSE(branch(3)->isVisible());
}

TEST_F(RouterScene, ATabsPathChosenAgainKeepsItsBuiltRootPage)
{
    AppRouter &router = AppRouter::instance();
    Motion::instance().setDisableAnimations(true);
    const auto pageItems = [&](int index) { return findItems(branch(index), "routePage"); };
    // Once the hidden tabs are built too.
    ASSERT_TRUE(waitUntil([&] { return pageItems(0).size() == 1 && pageItems(1).size() == 1; }));
    // If the page item were destroyed and built anew, this pointer would turn null and the check
    // near the end would fail.
    const QPointer<QQuickItem> home = pageItems(0).constFirst();

    // A page above the search tab's root: choosing the tab's path drops it and keeps the root.
    router.go("/active-search");
    ASSERT_TRUE(waitUntil([&] { return pageItems(1).size() == 2; }));
    QPointer<QQuickItem> searchRoot;
    // The root is recognised by its page object, because the order of items in the visual tree is
    // no promise of the order in the stack.
    for (QQuickItem *item : pageItems(1))
        if (item->property("page").value<QObject *>() == router.pages(1).constFirst())
            searchRoot = item;
    ASSERT_TRUE(searchRoot);
    router.go("/search");
    EXPECT_TRUE(waitUntil([&] { return pageItems(1).size() == 1; }));
    // The same item must remain; an equal page built again would have another address.
    EXPECT_EQ(pageItems(1).value(0), searchRoot.data());

    // Back on the home by its path: the same page item, shown again.
    router.go("/");
    EXPECT_EQ(router.currentIndex(), 0);
    ASSERT_TRUE(home);
    EXPECT_EQ(pageItems(0), QList<QQuickItem *>{home.data()});
    EXPECT_TRUE(home->isVisible());
}

TEST_F(RouterScene, HiddenTabsWaitForTheFirstTabToDrawAndATabChosenBeforeThenStaysBuilt)
{
    AppRouter &router = AppRouter::instance();
    Motion::instance().setDisableAnimations(true);
    const auto pageItems = [&](int index) { return findItems(branch(index), "routePage"); };
    // Nothing has been drawn yet: only the tab shown is built.
    ASSERT_EQ(pageItems(0).size(), 1);
    EXPECT_TRUE(pageItems(1).isEmpty());
    EXPECT_TRUE(pageItems(3).isEmpty());

    // A tab chosen now is built at once, and leaving it keeps it.
    router.goBranch(2);
    ASSERT_EQ(pageItems(2).size(), 1);
    const QPointer<QQuickItem> chosen = pageItems(2).constFirst();
    router.goBranch(0);

    // Once the window has drawn and gone still, the others are built beside it.
    ASSERT_TRUE(waitUntil([&] { return pageItems(1).size() == 1 && pageItems(3).size() == 1; }));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(pageItems(2), QList<QQuickItem *>{chosen.data()});
}

TEST_F(RouterScene, AHiddenTabsPageShownWhileItsScreenStillLoadsGetsItsArguments)
{
    // A screen file the engine has not read yet, so the hidden page's load is still reading it
    // when the page is shown; its argument is required, as a tab's state machine is.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("WordScreen.qml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nItem { required property string word; property QtObject page }\n");
    file.close();
    const std::optional<RouteMatch> match = matchLocation("/search");
    ASSERT_TRUE(match);
    RoutePage page(*match, {});
    page.setScreen(QUrl::fromLocalFile(file.fileName()).toString());
    page.setArgument("word", "kept");

    for (const bool hiddenUntilBuilt : {false, true}) {
        SCOPED_TRACE(hiddenUntilBuilt ? "shown once built" : "shown while loading");
        QQuickItem tab(window.contentItem());
        tab.setVisible(false);
        QQmlComponent component(&engine, QUrl("qrc:/qt/qml/Velmora/Router/RoutePageItem.qml"));
        // Made inside the hidden tab, as its navigator makes it.
        std::unique_ptr<QObject> item(component.beginCreate(engine.rootContext()));
        ASSERT_TRUE(item) << component.errorString().toStdString();
        component.setInitialProperties(item.get(), {{"page", QVariant::fromValue(&page)}, {"animate", false}, {"background", true}});
        qobject_cast<QQuickItem *>(item.get())->setParentItem(&tab);
        component.completeCreate();
        const auto screen = [&] { return item->property("screen").value<QObject *>(); };
        QPointer<QObject> built;
        if (hiddenUntilBuilt) {
            ASSERT_TRUE(waitUntil([&] { return (built = screen()) != nullptr; }));
        }
        tab.setVisible(true);
        ASSERT_TRUE(screen()) << "built at once when shown";
        if (hiddenUntilBuilt) {
            EXPECT_EQ(screen(), built.data()) << "a screen built in the background is the one shown";
        }
        EXPECT_EQ(screen()->property("word").toString(), "kept");
        EXPECT_EQ(screen()->property("page").value<QObject *>(), &page);
    }
}

TEST_F(RouterScene, PageTransitionsFollowTheAnimationsSwitch)
{
    AppRouter &router = AppRouter::instance();
    // Kinds: a slide page and a player page, with animations on and off.
    struct Case { const char *location; QVariant extra; bool animationsOff; bool settledAtOnce; };
    const QVariantMap title = {{"mediaId", 1}, {"mediaType", "movie"}, {"title", "T"}};
    for (const Case &c : {Case{"/media/movie/1", {}, false, false}, Case{"/media/movie/1", {}, true, true},
                          Case{"/player", title, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.location << (c.animationsOff ? ", animations off" : ""));
        Motion::instance().setDisableAnimations(c.animationsOff);
        router.push(c.location, c.extra);
        QQuickItem *page = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Matching on the page object skips items of other pages, such as one from the
            // previous round that is still leaving.
            for (QQuickItem *item : view->findChildren<QQuickItem *>("routePage"))
                if (item->property("page").value<QObject *>() == router.topPage())
                    page = item;
            return page != nullptr;
        }));
        QQuickItem *content = findItem(page, "pageContent");
        ASSERT_TRUE(content);
        // Read as soon as the item appears. A running transition shows in at least one of the
        // three values: offset, opacity or scale. With animations off, all three must already be
        // at rest.
        const bool settled = content->x() == 0 && page->opacity() == 1.0 && content->scale() == 1.0;
        EXPECT_EQ(settled, c.settledAtOnce);
        router.pop();
    }
}

TEST_F(RouterScene, PagesShowPlaceholdersAndTheErrorPage)
{
    AppRouter &router = AppRouter::instance();
    router.push("/media/tv/42");
    QQuickItem *details = findItemWhere(view.get(), "placeholderScreen", "routeTitle", "Media Details");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->property("itemTitle").toString(), QString::fromUtf8("Loading\u2026"));

    router.push("/genre/not-a-number");
    QQuickItem *error = findItem(view.get(), "routeErrorScreen");
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->property("message").toString().isEmpty());
    // Two pages were pushed, the details and the error page above them, so two pops are needed.
    router.pop();
    router.pop();
    EXPECT_TRUE(waitUntil([&] { return !findItem(view.get(), "routeErrorScreen"); }));
}

TEST_F(RouterScene, TheErrorPageSpeaksTheInterfaceLanguage)
{
    struct Case {
        const char *language;
        QStringList texts;
    };
    const Case cases[] = {
        {"en", {"Page not found", "No page for /no/such/page"}},
        {"fr", {"Page introuvable", "Aucune page pour /no/such/page"}},
    };
    AppRouter &router = AppRouter::instance();
    for (const Case &c : cases) {
        // The language is set before the push, so the error page is built with the new texts.
        ASSERT_TRUE(CurrentCatalogue::instance().setLanguage(QString::fromLatin1(c.language)));
        router.push("/no/such/page");
        QQuickItem *error = nullptr;
        // The assignment inside the condition is intended: it keeps the found item for the check
        // below.
        ASSERT_TRUE(waitUntil([&] { return (error = findItem(view.get(), "routeErrorScreen")) && error->isVisible(); }));
        // The full list is compared in tree order, so an untranslated or additional visible text
        // fails too.
        EXPECT_EQ(visibleTexts(error), c.texts) << c.language;
        router.pop();
        // The old error page must be gone first, or the next round could find it and read the
        // previous language.
        ASSERT_TRUE(waitUntil([&] { return !findItem(view.get(), "routeErrorScreen"); }));
    }
    // The catalogue is shared by the whole test program, so English is put back for later tests.
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
}
