// The collection record with its release filter at an injected moment, and the collection
// page's state machine over the stand-in TMDB and a real library box.

#include "features/media_details/details_test_env.h"
#include "features/movie_collection/presentation/movie_collection_bloc.h"

#include <QJsonArray>

using namespace velmora;
using namespace velmora::test;

namespace {

// The date and poster are JSON values, not strings, so a test can also pass null for them.
QJsonObject part(int id, const QJsonValue &date, const QJsonValue &poster = QStringLiteral("/p.jpg"))
{
    return QJsonObject{{"id", id}, {"title", QStringLiteral("Part %1").arg(id)}, {"release_date", date}, {"poster_path", poster}};
}

// Enough for the highlight and up-next rules, which are tested here on ids alone.
MediaListModel film(int id)
{
    MediaListModel item;
    item.id = id;
    return item;
}

class MovieCollectionTest : public DetailsTestBase {
protected:
    // Writes one progress record to the library. How recent it is comes from `minutesAgo`, not
    // from the order of the calls, so a test may add records in any order. The assertion inside
    // ends this helper, not the calling test.
    void remember(int id, double progress, int minutesAgo, const QString &type = QStringLiteral("movie"))
    {
        MediaListModel item;
        item.id = id;
        item.title = QStringLiteral("T%1").arg(id);
        item.mediaType = type;
        item.progress = progress;
        item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        ASSERT_TRUE(await(library->ensureProgressRecord(item)));
    }

    // A given moment is fixed for the life of the repository, so release checks give the same
    // result on any day. Without one the clock stays empty and the repository has to find the
    // moment itself.
    std::shared_ptr<MovieCollectionRepository> repositoryAt(std::optional<QDateTime> now)
    {
        MovieCollectionRepository::Clock clock;
        if (now)
            clock = [now] { return *now; };
        return std::make_shared<MovieCollectionRepository>(ApiClient::create(), clock);
    }

    std::shared_ptr<LibraryRepository> library = std::make_shared<LibraryRepository>();
};

} // namespace

TEST(MovieCollectionRecord, OnlyReleasedPartsInReleaseOrder)
{
    const QJsonObject json{
        {"id", 1003.0},
        {"overview", "Saga."},
        {"poster_path", "/c.jpg"},
        {"parts", QJsonArray{part(1, "2027"), part(2, "2026"), part(3, "2026-12-31"), part(4, "2026-06-15"),
                             part(5, "2026-06-15T12:00:00"), part(6, "TBA"), part(7, "soon"), part(8, "", "/8.jpg"),
                             part(9, QJsonValue(), QJsonValue()), part(10, "  ", "  "), part(11, "2011-07-07"), "x"}},
    };
    // At 10:00 on 15 June 2026 part 4, dated that day, is out, but part 5, at 12:00 the same day,
    // is not. The bare year 2026 counts as out and 2027 does not.
    const QDateTime midMorning(QDate(2026, 6, 15), QTime(10, 0));
    const MovieCollectionModel collection = MovieCollectionModel::fromJson(json, midMorning);
    EXPECT_EQ(collection.id, 1003);
    EXPECT_EQ(collection.name, QString()) << "a missing name is empty";
    // The order is that of plain text: "2011-07-07", "2026", "2026-06-15", "9999-12-31", "TBA",
    // "soon". Part 8 has no date but a poster and is kept, while parts 9 and 10 have neither and
    // are dropped, as is the entry "x", which is no object.
    EXPECT_EQ(idsOf(collection.parts), (QList<int>{11, 2, 4, 8, 6, 7}))
        << "future dates and years left out, TBA and soon kept, the undated part sorted as 9999-12-31";
    EXPECT_EQ(collection.parts.first().mediaType, "movie");
    EXPECT_EQ(collection.posterUrl(), "https://image.tmdb.org/t/p/w500/c.jpg");
    EXPECT_EQ(collection.backdropUrl(), QString());

    // Midnight is the first moment of part 3's day, so this checks that the limit itself counts as
    // released. Part 1 stays out because its year, 2027, has not begun.
    const MovieCollectionModel newYearsEve =
        MovieCollectionModel::fromJson(json, QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    EXPECT_TRUE(idsOf(newYearsEve.parts).contains(3)) << "released once its day has begun";
    EXPECT_TRUE(idsOf(newYearsEve.parts).contains(5));
    EXPECT_FALSE(idsOf(newYearsEve.parts).contains(1));

    // A collection is saved in the same record type as a film, so the media type tells them apart
    // and the popularity field carries the film count, here 6.
    const MediaListModel saved = collection.toSavedItem();
    EXPECT_EQ(saved.mediaType, "collection");
    EXPECT_EQ(saved.id, 1003);
    EXPECT_EQ(saved.popularity, 6.0) << "the number of released films";
    EXPECT_EQ(saved.title, QString());
    EXPECT_EQ(saved.originalTitle, QString());
    EXPECT_EQ(saved.posterPath, QStringLiteral("/c.jpg"));
    EXPECT_EQ(saved.voteAverage, 0);
    EXPECT_FALSE(saved.releaseDate.has_value());

    // A null parts value is read as an empty list, but a value of the wrong type, such as text for
    // the id or a number for the name, throws.
    EXPECT_TRUE(MovieCollectionModel::fromJson(QJsonObject{{"parts", QJsonValue()}}).parts.isEmpty());
    for (const QJsonObject &broken : {QJsonObject{{"id", "1"}}, QJsonObject{{"name", 3}}, QJsonObject{{"parts", "x"}}})
        EXPECT_THROW(MovieCollectionModel::fromJson(broken), std::exception);
}

TEST(MovieCollectionRecord, HighlightAndUpNextMarks)
{
    const QList<MediaListModel> parts{film(7), film(12), film(30)};
    // The first list holds in-progress ids, newest first. 5 is newer but belongs to no part, so 12
    // wins over 7. The last argument is the fallback for when no id in the list is a part.
    EXPECT_EQ(MovieCollectionBloc::highlightedMovieId({5, 12, 7}, parts, 30), 12) << "the most recent in-progress part";
    EXPECT_EQ(MovieCollectionBloc::highlightedMovieId({5}, parts, 30), 30);
    EXPECT_EQ(MovieCollectionBloc::highlightedMovieId({5}, parts, 99), 99) << "kept even when it is no part";
    EXPECT_FALSE(MovieCollectionBloc::highlightedMovieId({}, parts, std::nullopt).has_value());

    const QList<MediaListModel> abcd{film(1), film(2), film(3), film(4)};
    struct Case {
        std::optional<int> highlighted;
        QSet<int> watched;
        std::optional<int> expected;
    };
    // These are the same situations as in the timeline rows' table, so the bloc and the rows must
    // agree on the next film. The search starts after the highlight and does not wrap: with film 4
    // highlighted nothing follows, though films 1 to 3 are unwatched.
    const Case cases[] = {
        {2, {1}, 3},
        {2, {1, 2, 3, 4}, std::nullopt},
        {std::nullopt, {1}, 2},
        {4, {}, std::nullopt},
        {99, {}, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MovieCollectionBloc::nextUpId(abcd, c.highlighted, c.watched), c.expected) << c.highlighted.value_or(-1);
}

TEST_F(MovieCollectionTest, LoadedCollectionCarriesTheLibraryMarksAtTheInjectedDate)
{
    setMetadataLanguage(SupportedLocale::de);
    // The four records cover the cases: 0.97 counts as watched, 0.5 and 0.3 as in progress, and
    // the series entry must not reach the collection's marks.
    remember(7201, 0.97, 300);
    remember(7204, 0.5, 5);
    remember(7202, 0.3, 60);
    remember(42, 0.99, 10, QStringLiteral("tv"));

    // On this date film 7204 is not out, although its record is the newest. The highlight must
    // therefore fall to 7202, watched an hour ago, and not to a film that the page doesn't list.
    BlocPtr<MovieCollectionBloc> early(new MovieCollectionBloc(library, repositoryAt(QDateTime(QDate(2004, 1, 1), QTime(12, 0)))));
    StateLog<MovieCollectionBloc> log(early.get());
    early->requestCollection(1003, 7201);
    ASSERT_TRUE(log.settle());
    // The log must hold exactly the loading and the loaded state, which also makes the two index
    // reads below valid.
    ASSERT_EQ(log.states.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<MovieCollectionLoading>(log.states[0]));
    const auto &loaded = std::get<MovieCollectionLoaded>(log.states[1]);
    EXPECT_EQ(idsOf(loaded.collection.parts), (QList<int>{7201, 7202, 7221}))
        << "2005 and the bare year 2017 are still to come; the undated part with a poster is last";
    EXPECT_EQ(loaded.highlightedMovieId, 7202) << "the newest in-progress film that is out yet";
    EXPECT_EQ(loaded.watchedIds, (QSet<int>{7201}));
    // 7221 is the part after the highlighted 7202 in the released list and has no progress record.
    EXPECT_EQ(early->nextUpMovieId(), 7221);
    EXPECT_EQ(early->watchedCount(), 1);
    EXPECT_EQ(early->totalCount(), 3);
    EXPECT_TRUE(early->isWatched(7201));
    EXPECT_EQ(early->partsModel()->count(), 3);
    EXPECT_EQ(early->savedItem().value("media_type").toString(), "collection");
    const auto seen = tmdbRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/collection/1003");
    // The metadata language set at the start of the test reaches the request, and nothing else is
    // sent in the query.
    EXPECT_EQ(seen[0].query, (QJsonObject{{"language", "de"}}));

    // Same library, later date: 7204 is now listed, so its record from five minutes ago takes the
    // highlight. The next film is 7203, since the parts follow release order and not id order.
    BlocPtr<MovieCollectionBloc> today(new MovieCollectionBloc(library, repositoryAt(std::nullopt)));
    StateLog<MovieCollectionBloc> todayLog(today.get());
    today->requestCollection(1003);
    ASSERT_TRUE(todayLog.settle());
    const auto *now = today->stateAs<MovieCollectionLoaded>();
    ASSERT_TRUE(now);
    EXPECT_EQ(idsOf(now->collection.parts), (QList<int>{7201, 7202, 7204, 7203, 7221}));
    EXPECT_EQ(now->highlightedMovieId, 7204);
    EXPECT_EQ(today->nextUpMovieId(), 7203);
    EXPECT_EQ(idsOf(await(repositoryAt(std::nullopt)->getCollection(1001, "en")).parts), (QList<int>{603, 604}))
        << "the 2099 sequel is not out";
}

TEST_F(MovieCollectionTest, WithoutHistoryTheFilmTheUserCameFromIsMarkedAndFailuresGiveTheErrorState)
{
    BlocPtr<MovieCollectionBloc> bloc(new MovieCollectionBloc(library, repositoryAt(std::nullopt)));
    StateLog<MovieCollectionBloc> log(bloc.get());
    // The second argument is the film the user came from. No progress was recorded in this test,
    // so it becomes the highlight, and the part after it is up next.
    bloc->requestCollection(1002, 701);
    ASSERT_TRUE(log.settle());
    EXPECT_EQ(bloc->highlightedMovieId(), 701);
    EXPECT_EQ(bloc->nextUpMovieId(), 702);
    bloc->requestCollection(1002);
    ASSERT_TRUE(log.settle());
    // 0 stands for no highlight in this getter. It also shows that 701 from the earlier request is
    // not carried over to the next one.
    EXPECT_EQ(bloc->highlightedMovieId(), 0);

    const FetchFailure cases[] = {
        {"unknown collection", 7, 0, false},
        {"server error", 1001, 503, false},
        {"junk body", 1001, 0, true},
    };
    // The first case asks for id 7, which the fault path below doesn't cover, so its error comes
    // from the backend's own answer. The other two ask for 1001 and meet the injected status or
    // unreadable body.
    for (const FetchFailure &c : cases) {
        failNext("/tmdb/3/collection/1001", c.status, c.junk);
        // Emptied before each request so that index 0 is the loading state of this case and not
        // one left by the case before.
        log.states.clear();
        bloc->requestCollection(c.id);
        ASSERT_TRUE(log.settle()) << c.name;
        ASSERT_EQ(log.states.size(), 2u) << c.name;
        EXPECT_TRUE(std::holds_alternative<MovieCollectionLoading>(log.states[0])) << c.name;
        EXPECT_TRUE(std::holds_alternative<MovieCollectionError>(log.states[1])) << c.name;
    }
    // Both the faults and the stored responses are cleared, so the retry has to fetch a good
    // answer from the backend.
    backend->clearFaults();
    ApiClient::cacheOptions().store->clear();
    bloc->requestCollection(1001);
    ASSERT_TRUE(log.settle());
    EXPECT_TRUE(bloc->loaded()) << "a retry loads again";
}
