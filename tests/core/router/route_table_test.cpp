/*
 * Checks the static route table in both directions: a location is matched to a route with decoded
 * parameters, and a named route with parameters is turned back into a location. It also pins the
 * order of the tab branches, the number of routes outside them and the onboarding redirect.
 */
#include "core/router/route_table.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(RouteTable, MatchesLocationsToRoutesWithTheirParameters)
{
    struct Case { QString location; QString path; QVariantMap params; };
    // A query and a trailing slash do not take part in the match, and parameters are
    // percent-decoded after it: "/network/HBO%20Max/" gives the id "HBO Max". Parameters stay
    // text, so "42" is not yet a number here.
    const std::vector<Case> cases = {
        {"/", "/", {}},
        {"/search", "/search", {}},
        {"/active-search", "/active-search", {}},
        {"/library", "/library", {}},
        {"/library/watchlist", "/library/watchlist", {}},
        {"/library/settings/home-customization", "/library/settings/home-customization", {}},
        {"/media/tv/42", "/media/:type/:id", {{"type", "tv"}, {"id", "42"}}},
        {"/media/movie/550?from=home", "/media/:type/:id", {{"type", "movie"}, {"id", "550"}}},
        {"/network/HBO%20Max/", "/network/:id", {{"id", "HBO Max"}}},
        {"/person/7", "/person/:id", {{"id", "7"}}},
    };
    for (const Case &c : cases) {
        const auto match = matchLocation(c.location);
        ASSERT_TRUE(match) << c.location.toStdString();
        EXPECT_EQ(match->route->path, c.path) << c.location.toStdString();
        EXPECT_EQ(match->params, c.params) << c.location.toStdString();
    }
    // These miss for different reasons: empty, no leading slash, too few segments, no such path
    // and one segment too many.
    for (const QString unknown : {"", "media/tv/1", "/media/tv", "/nowhere", "/person/1/2"})
        EXPECT_FALSE(matchLocation(unknown)) << unknown.toStdString();
}

TEST(RouteTable, HoldsTheShellBranchesAndSeventeenTopLevelRoutes)
{
    int topLevel = 0;
    // A negative branch marks a route outside the tabs; the comparison adds 1 for such a route and
    // 0 otherwise.
    for (const RouteDef &route : routeTable())
        topLevel += route.branch < 0;
    EXPECT_EQ(topLevel, 17);
    const QStringList roots = {"/", "/search", "/library/watchlist", "/library"};
    for (int branch = 0; branch < 4; ++branch)
        EXPECT_EQ(branchRoot(branch)->path, roots[branch]);
    // Stops the test on a null result before the lines below dereference it.
    ASSERT_TRUE(routeNamed("Active Search"));
    EXPECT_EQ(routeNamed("Active Search")->branch, 1);
    EXPECT_EQ(routeNamed("Active Search")->page, PageKind::FadeRise);
    EXPECT_EQ(routeNamed("varavir_player")->page, PageKind::Player);
    EXPECT_EQ(routeNamed(""), nullptr);
}

TEST(RouteTable, RedirectsOnboardingHomeAndBuildsNamedLocations)
{
    EXPECT_EQ(redirectLocation("/onboarding"), "/");
    EXPECT_EQ(redirectLocation("/onboarding?step=2"), "/");
    EXPECT_EQ(redirectLocation("/library"), "/library");
    EXPECT_EQ(locationFor(*routeNamed("Media Details"), {{"type", "tv"}, {"id", 42}}), "/media/tv/42");
    // The slash inside the id is escaped, otherwise it would split the id into two segments and
    // the location would no longer match.
    EXPECT_EQ(locationFor(*routeNamed("network_media"), {{"id", "a/b"}}), "/network/a%2Fb");
    // A missing parameter gives an empty location, not a path with a gap in it.
    EXPECT_EQ(locationFor(*routeNamed("Media Details"), {{"type", "tv"}}), "");
}
