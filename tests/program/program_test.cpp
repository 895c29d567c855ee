// The composition root: the registry filled without making anything, each root's providers with
// their first events, the root's flags as every reader sees them, and the audio preferences
// that the player routes start with.

#include "core/api/api_client.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "features/discovery_test_env.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"
#include "core/feature_flags/data/feature_flags.h"
#include "features/home/presentation/home_bloc.h"
#include "features/search/presentation/search_bloc.h"
#include "core/settings/settings_bloc.h"
#include "program/app_providers.h"
#include "program/injection_container.h"
#include "program/route_pages.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class ProgramTest : public DiscoveryTest {
protected:
    void SetUp() override
    {
        DiscoveryTest::SetUp();
        sl.reset();
        initDependencies();
        AppRouter::instance().reset();
        installRoutePages(AppRouter::instance());
    }
    void TearDown() override
    {
        AppRouter::instance().reset();
        AppRouter::instance().setPageBuilder({});
        AppRouter::instance().setAudioPreferencesReader({});
        sl.reset();
        DiscoveryTest::TearDown();
    }

    static bool settled(QObject *bloc)
    {
        return waitUntil([&] { return static_cast<BlocBase *>(bloc)->runningHandlers() == 0; }, std::chrono::seconds(20));
    }
};

} // namespace

TEST_F(ProgramTest, TheRegistryIsFilledWithoutMakingAnything)
{
    EXPECT_TRUE(sl.isRegistered<ApiClient>());
    EXPECT_TRUE(sl.isRegistered<HomeBloc>());
    const auto shared = sl.get<ApiClient>();
    EXPECT_EQ(shared.get(), sl.get<ApiClient>().get());
    EXPECT_NE(sl.get<HomeBloc>(), sl.get<HomeBloc>());
}

TEST_F(ProgramTest, EachRootProvidesItsTableWithTheFirstEvents)
{
    struct Case {
        bool tv;
        QStringList types;
        QStringList eager;
    };
    const std::vector<Case> cases = {
        {false,
         {"FeatureFlagBloc", "HomeBloc", "LibraryBloc", "DownloadsBloc", "SettingsBloc", "NetworkBloc", "WatchlistBloc",
          "StreamingServerBloc", "VersionBloc", "SearchBloc"},
         {"FeatureFlagBloc", "SettingsBloc"}},
        {true,
         {"HomeBloc", "LibraryBloc", "NetworkBloc", "WatchlistBloc", "StreamingServerBloc", "FeatureFlagBloc",
          "VersionBloc", "SearchBloc"},
         {"FeatureFlagBloc"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tv ? "TV root" : "desktop root");
        AppProviders providers;
        providers.setTv(c.tv);
        providers.componentComplete();
        EXPECT_EQ(providers.types(), c.types);
        EXPECT_EQ(providers.created(), c.eager);

        auto *home = qobject_cast<HomeBloc *>(providers.read("HomeBloc"));
        ASSERT_TRUE(home);
        EXPECT_FALSE(home->stateIs<HomeInitial>()) << "HomeLoadRequested is added at creation";
        ASSERT_TRUE(settled(home));
        EXPECT_TRUE(home->loaded()) << home->errorMessage().toStdString();

        auto *search = qobject_cast<SearchBloc *>(providers.read("SearchBloc"));
        ASSERT_TRUE(search);
        EXPECT_EQ(search->status(), QStringLiteral("idle"));

        auto *downloads = qobject_cast<DownloadsBloc *>(providers.read("DownloadsBloc"));
        if (c.tv) {
            EXPECT_FALSE(downloads) << "nothing that needs downloads is reachable on TV";
            EXPECT_FALSE(providers.read("SettingsBloc"));
            continue;
        }
        ASSERT_TRUE(downloads);
        ASSERT_TRUE(settled(downloads));
        EXPECT_TRUE(downloads->loaded()) << downloads->errorMessage().toStdString();
    }
}

TEST_F(ProgramTest, EveryReaderSeesTheFlagsTheRootLoaded)
{
    // The stand-in serves show_ads on (its readers default to off) and server_2_player off.
    EXPECT_FALSE(isFeatureEnabled("show_ads", false));
    {
        AppProviders providers;
        providers.componentComplete();
        EXPECT_TRUE(waitUntil([] { return isFeatureEnabled("show_ads", false); }));
        EXPECT_FALSE(isFeatureEnabled("server_2_player", true));
        EXPECT_TRUE(isFeatureEnabled("a_switch_nobody_serves", true));
    }
    // The root is gone: every reader has its own default again.
    EXPECT_FALSE(isFeatureEnabled("show_ads", false));
    EXPECT_TRUE(isFeatureEnabled("server_2_player", true));
}

TEST_F(ProgramTest, PlayerRoutesStartWithTheSettingsAudioPreferencesAndTheDefaultsOnTv)
{
    await(box("settings_box")->put(QString::fromLatin1(SettingsKeys::preferredAudioLanguage), BoxValue(QStringLiteral("Hindi"))));
    await(box("settings_box")->put(QString::fromLatin1(SettingsKeys::lastSelectedAudioLanguage), BoxValue(QStringLiteral("Tamil"))));
    const QVariantMap title = {{"mediaId", 550}, {"mediaType", "movie"}, {"title", "Fight Club"}, {"year", "1999"}};

    struct Case {
        bool tv;
        QString preferred;
        QString lastSelected;
    };
    const std::vector<Case> cases = {
        {false, "Hindi", "Tamil"},
        {true, "Original Language", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tv ? "TV root" : "desktop root");
        AppProviders providers;
        providers.setTv(c.tv);
        providers.componentComplete();
        if (QObject *settings = providers.read("SettingsBloc")) {
            ASSERT_TRUE(settled(settings));
        }
        for (const QString route : {"/player", "/moviebox-player", "/varavir-player"}) {
            AppRouter::instance().push(route, title);
            auto *page = qobject_cast<RoutePage *>(AppRouter::instance().topPage());
            ASSERT_TRUE(page && page->error().isEmpty()) << route.toStdString();
            EXPECT_EQ(page->startEvent().value("preferredAudioLanguage").toString(), c.preferred) << route.toStdString();
            EXPECT_EQ(page->startEvent().value("lastSelectedAudioLanguage").toString(), c.lastSelected)
                << route.toStdString();
            AppRouter::instance().pop();
        }
    }
}
