// The registry's recipes for the discovery types: shared and fresh objects as the table says,
// and a home feed made by the registry reads the row configuration the settings stored.

#include "program/injection_container.h"
#include "core/di/service_locator.h"
#include "features/discovery_test_env.h"
#include "features/genre_media/presentation/genre_media_bloc.h"
#include "features/home/presentation/home_bloc.h"
#include "features/live_sports/presentation/live_sports_bloc.h"
#include "features/network_media/presentation/network_media_bloc.h"
#include "features/search/presentation/search_bloc.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class DiscoveryRegistryTest : public DiscoveryTest {
protected:
    void SetUp() override
    {
        DiscoveryTest::SetUp();
        sl.reset();
        initDependencies();
    }
    void TearDown() override
    {
        sl.reset();
        DiscoveryTest::TearDown();
    }
};

} // namespace

TEST_F(DiscoveryRegistryTest, RepositoriesAreSharedAndBlocsAreNewPerLookup)
{
    EXPECT_EQ(sl.get<HomeRepository>(), sl.get<HomeRepository>());
    EXPECT_EQ(sl.get<LiveSportsRepository>(), sl.get<LiveSportsRepository>());
    EXPECT_EQ(sl.get<SearchRepository>(), sl.get<SearchRepository>());
    EXPECT_EQ(sl.get<GenreMediaRepository>(), sl.get<GenreMediaRepository>());
    EXPECT_EQ(sl.get<NetworkMediaRepository>(), sl.get<NetworkMediaRepository>());
    EXPECT_NE(sl.get<GenreMediaBloc>(), sl.get<GenreMediaBloc>());
    EXPECT_NE(sl.get<NetworkMediaBloc>(), sl.get<NetworkMediaBloc>());
    EXPECT_NE(sl.get<LiveSportsBloc>(), sl.get<LiveSportsBloc>());
    const auto search = sl.get<SearchBloc>();
    EXPECT_EQ(search->status(), QStringLiteral("idle")) << "made with its history loaded";
}

TEST_F(DiscoveryRegistryTest, TheRegistrysHomeFeedReadsTheStoredRowConfiguration)
{
    await(box("settings_box")
              ->put(QStringLiteral("settings_home_list_customization"),
                    HomeListConfig::defaults().withPreset(HomeListPreset::bollywood).toMap()));
    const auto home = sl.get<HomeBloc>();
    home->loadRequested();
    ASSERT_TRUE(waitUntil([&] { return home->runningHandlers() == 0; }, std::chrono::seconds(20)));
    ASSERT_TRUE(home->loaded()) << home->errorMessage().toStdString();
    EXPECT_EQ(home->stateAs<HomeLoaded>()->homeListConfig.preset(), HomeListPreset::bollywood);
    EXPECT_EQ(home->stateAs<HomeLoaded>()->homeListConfig.featuredSource(), HomeListId::bollywood);
}
