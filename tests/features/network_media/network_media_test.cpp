// The streaming-platform grid against the stand-in catalogue.

#include "features/discovery_test_env.h"
#include "features/network_media/presentation/network_media_bloc.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class NetworkMediaTest : public DiscoveryTest {
protected:
    BlocPtr<NetworkMediaBloc> makeBloc()
    {
        return BlocPtr<NetworkMediaBloc>(new NetworkMediaBloc(
            std::make_shared<NetworkMediaRepository>(ApiClient::create()), [] { return QStringLiteral("en"); }));
    }
    static void send(NetworkMediaBloc &bloc, NetworkMediaEvent event)
    {
        bloc.add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }));
    }
};

} // namespace

TEST_F(NetworkMediaTest, SeriesFirstThenFilmsOfThePlatform)
{
    auto bloc = makeBloc();
    send(*bloc, NetworkMediaFetchInitial{QStringLiteral("netflix"), QStringLiteral("Netflix")});
    ASSERT_TRUE(bloc->loaded());
    EXPECT_EQ(bloc->loadedState()->networkName(), QStringLiteral("netflix"));
    EXPECT_EQ(bloc->mediaType(), QStringLiteral("tv"));
    EXPECT_GT(bloc->itemCount(), 0);
    EXPECT_EQ(queryValue(requestsTo(QStringLiteral("/tmdb/3/discover/tv")).last(), QStringLiteral("with_networks")),
              QStringLiteral("213")) << "the name is matched ignoring case";

    send(*bloc, NetworkMediaTypeChanged{QStringLiteral("movie")});
    const QJsonValue films = requestsTo(QStringLiteral("/tmdb/3/discover/movie")).last();
    EXPECT_EQ(queryValue(films, QStringLiteral("with_watch_providers")), QStringLiteral("8"));
    EXPECT_EQ(queryValue(films, QStringLiteral("watch_region")), QStringLiteral("IN"));
    for (const MediaListModel &item : bloc->loadedState()->items)
        EXPECT_EQ(item.mediaType, QStringLiteral("movie"));
    EXPECT_GT(bloc->itemCount(), 0);
}

TEST_F(NetworkMediaTest, AnUnknownPlatformStillAsksWithAnEmptyId)
{
    auto bloc = makeBloc();
    send(*bloc, NetworkMediaFetchInitial{QStringLiteral("Nowhere TV"), QStringLiteral("Nowhere TV")});
    ASSERT_TRUE(bloc->loaded());
    const QJsonValue request = requestsTo(QStringLiteral("/tmdb/3/discover/tv")).last();
    EXPECT_TRUE(request.toObject().value("query").toObject().contains(QStringLiteral("with_networks")));
    EXPECT_TRUE(queryValue(request, QStringLiteral("with_networks")).isEmpty());

    backend->setFault(QStringLiteral("/tmdb/3/discover/tv"), 504);
    send(*bloc, NetworkMediaFetchInitial{QStringLiteral("Netflix"), QStringLiteral("Netflix")});
    EXPECT_EQ(bloc->errorMessage(), QStringLiteral("Failed to load Netflix titles."));
}
