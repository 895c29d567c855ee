// What the grid screens derive from a grid's state: the filter's type and count, the hero's
// title and image, and the title the TV strip shows.

#include "core/media_grid/media_grid_controller.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

MediaListModel title(int id, const char *type = "movie", const char *backdrop = nullptr, const char *poster = nullptr)
{
    MediaListModel item;
    item.id = id;
    item.mediaType = QString::fromLatin1(type);
    item.title = QStringLiteral("Title %1").arg(id);
    if (backdrop)
        item.backdropPath = QString::fromLatin1(backdrop);
    if (poster)
        item.posterPath = QString::fromLatin1(poster);
    return item;
}

MediaGridPage page(QList<MediaListModel> items, const char *type = "tv")
{
    MediaGridPage loaded;
    loaded.title = QStringLiteral("Drama");
    loaded.mediaType = QString::fromLatin1(type);
    loaded.items = std::move(items);
    return loaded;
}

TEST(MediaGridDerivations, TheFilterShowsTheLoadedTypeAndCountElseTheFirstTypeAndNone)
{
    const MediaGridPage empty = page({});
    const MediaGridPage three = page({title(1), title(2), title(3)});
    struct Case { const MediaGridPage *loaded; const char *type; int count; };
    const Case cases[] = {
        {nullptr, "movie", -1}, // initial, loading and error: the first type, no count
        {&empty, "tv", 0},      // an empty grid still counts 0
        {&three, "tv", 3},      // the titles loaded so far, not a total
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MediaGridController::selectedType(c.loaded, QStringLiteral("movie")), QString::fromLatin1(c.type));
        EXPECT_EQ(MediaGridController::shownCountOf(c.loaded), c.count);
    }
}

TEST(MediaGridDerivations, TheHeroShowsTheFirstTitleWithItsBackdropElseItsPoster)
{
    struct Case { std::optional<MediaListModel> first; const char *image; };
    const Case cases[] = {
        {title(1, "movie", "/back.jpg", "/poster.jpg"), "/back.jpg"},
        {title(2, "movie", nullptr, "/poster.jpg"), "/poster.jpg"},
        {title(3, "movie", "", "/poster.jpg"), "/poster.jpg"}, // an empty path is no image
        {title(4), ""},
        {std::nullopt, ""},
    };
    for (const Case &c : cases) {
        const MediaGridPage loaded = page(c.first ? QList<MediaListModel>{*c.first, title(99, "movie", "/other.jpg")}
                                                  : QList<MediaListModel>{});
        const std::optional<MediaListModel> featured = MediaGridController::featuredOf(&loaded);
        EXPECT_EQ(featured.has_value(), c.first.has_value());
        if (featured) {
            EXPECT_EQ(featured->id, c.first->id);
        }
        EXPECT_EQ(MediaGridController::heroImageOf(featured), QString::fromLatin1(c.image));
    }
    EXPECT_FALSE(MediaGridController::featuredOf(nullptr)) << "no hero title before a grid is loaded";
}

TEST(MediaGridDerivations, TheTvStripKeepsItsTitleWhileTheListHoldsIt)
{
    const MediaGridPage films = page({title(1), title(2), title(3)}, "movie");
    const MediaGridPage series = page({title(5, "tv"), title(2, "tv")}, "tv");
    const MediaGridPage none = page({}, "movie");
    using Phase = MediaGridPhase;
    struct Case { Phase phase; const MediaGridPage *loaded; std::optional<MediaListModel> shown; std::optional<int> expected; };
    const Case cases[] = {
        {Phase::Loaded, &films, std::nullopt, 1},      // a new list: its first title
        {Phase::Loaded, &films, title(3), 3},          // a next page keeps the focused title
        {Phase::Loaded, &series, title(2), 5},         // series 2 is not film 2: the first series
        {Phase::Loading, nullptr, title(3), std::nullopt}, // loading clears it
        {Phase::Loaded, &none, title(3), 3},           // an empty list changes nothing
        {Phase::Error, nullptr, title(3), 3},
    };
    for (const Case &c : cases) {
        const std::optional<MediaListModel> shown = MediaGridController::shownAfter(c.phase, c.loaded, c.shown);
        EXPECT_EQ(shown ? std::optional<int>(shown->id) : std::nullopt, c.expected);
    }
}

} // namespace
} // namespace velmora
