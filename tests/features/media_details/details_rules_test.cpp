// What the three details layouts show and hand on, as tables: the display values from the
// route's record and the loaded details, the play item, Watch Now, the download button, the
// picker's form and remembered order, and the TV header gate.

#include "core/storage/box.h"
#include "features/media_details/presentation/details_meta.h"
#include "features/media_details/presentation/tv_header_gate.h"
#include "l10n/current_catalogue.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::await;

namespace {

// Checks the rules behind the details layouts by giving each a route record and a loading, loaded
// or failed state and comparing the result with a table row. Most records are parsed from JSON, so
// the models' reading of it is tested along the way. Texts come from the catalogue shared by the
// whole process, so a test that changes the language has to set it back. The episode order also
// needs a settings box on disk, and the header gate needs a running event loop for its delayed
// checks.
const AppLocalizations &english() { return CurrentCatalogue::instance().messages(); }
// Read from the catalogue at each call, so it follows the language in use at that moment.
QString loadingTitle() { return english().loadingTitle(); }

// Text that does not parse gives an empty object without an error, so a slip in a fixture shows up
// as missing values in the checks.
QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

MediaListModel routeItem(const char *text) { return MediaListModel::fromJson(json(text)); }

// A record that knows only its id and type. Its title is the same loading text that the play item
// tests pass to detailsPlayItem, which lets the rule tell it from a real record.
MediaListModel placeholder(int id, const char *type)
{
    MediaListModel item;
    item.id = id;
    item.mediaType = QString::fromLatin1(type);
    item.title = loadingTitle();
    return item;
}

// Every text and path differs from those of fightClub, so an expected value shows which of the two
// it came from.
MovieDetailsLoaded film603()
{
    return {MovieDetailsModel::fromJson(json(R"({
        "id": 603, "title": "Glass Horizon", "overview": "A thief who steals secrets.",
        "poster_path": "/poster_603.jpg", "backdrop_path": "/backdrop_603.jpg", "release_date": "2010-07-16",
        "runtime": 148, "vote_average": 8.34, "vote_count": 34000, "popularity": 88.2,
        "original_title": "Glass Horizon", "original_language": "en", "origin_country": ["US"],
        "genres": [{"id": 28, "name": "Action"}, {"id": 878, "name": "Science Fiction"}],
        "belongs_to_collection": {"id": 1001, "name": "Glass Horizon Collection", "poster_path": "/c.jpg", "backdrop_path": null},
        "videos": {"results": [{"key": "abcdefghijk", "name": "Trailer", "type": "Trailer", "site": "YouTube", "official": true}]}
    })")), {}};
}

// A film whose details know less than the route's record.
MovieDetailsLoaded thinFilm()
{
    // The title and overview are empty, the vote is 0 and "201" is too short to hold a year, so
    // the route's values should stand. Only the runtime adds something: 45 minutes.
    return {MovieDetailsModel::fromJson(json(R"({"id": 7, "title": "", "overview": "", "vote_average": 0,
                                                 "release_date": "201", "runtime": 45})")), {}};
}

// The default list holds the specials, season 0, and two ordinary seasons. Pass another JSON list
// to change what the series contains.
SeriesDetailsLoaded series42(const char *seasons = R"([{"season_number": 0, "name": "Specials"},
                                                      {"season_number": 1, "name": "Season 1"},
                                                      {"season_number": 2, "name": "Season 2"}])")
{
    // The total is worked out from how often "season_number" occurs in the list: once gives 1,
    // anything else gives 3. So "[]" makes a series that claims three seasons but lists none.
    const QByteArray text = QByteArray(R"({"id": 42, "name": "The Answer Station", "first_air_date": "2019-05-02",
        "number_of_seasons": )") + (QByteArray(seasons).count("season_number") == 1 ? "1" : "3") + R"(, "vote_average": 7.26,
        "poster_path": "/poster_42.jpg", "genres": [{"id": 18, "name": "Drama"}], "seasons": )" + seasons + "}";
    SeriesDetailsLoaded loaded;
    loaded.series = SeriesDetailsModel::fromJson(QJsonDocument::fromJson(text).object());
    return loaded;
}

// Has no backdrop, genres or runtime, so where those appear in a result they came from the loaded
// details.
const char *const fightClub = R"({"id": 550, "title": "Paper Fists", "media_type": "movie", "vote_average": 7.3,
                                  "release_date": "1999-10-15", "poster_path": "/poster_550.jpg", "overview": "Soap."})";

} // namespace

TEST(DetailsMetaRules, RouteValuesGiveWayToTheLoadedDetailsWhereTheyHaveThem)
{
    struct Case {
        const char *name;
        MediaListModel item;
        MediaDetailsState state;
        QString title, poster, backdrop, rating, year, length, overview;
        QStringList genres;
        QString trailer;
        bool collection;
        // False in the rows whose rating text is empty: the failed placeholder and the vote of
        // 1e308.
        bool showsRating;
    };
    // Records hold only paths, and the rule puts the address in front. Without a path the result
    // must be empty, not this prefix alone.
    const QString posters = QStringLiteral("https://image.tmdb.org/t/p/w500");
    const QString backdrops = QStringLiteral("https://image.tmdb.org/t/p/original");
    // Votes are shown with one decimal, so 8.34 reads "8.3" and 7.26 reads "7.3". A runtime of 148
    // minutes is 2 × 60 + 28, hence "2h 28m". The three seasons come from the series' own total,
    // which counts the specials.
    const Case cases[] = {
        {"route record while loading", routeItem(fightClub), MediaDetailsLoading{}, "Paper Fists",
         posters + "/poster_550.jpg", "", "7.3", "1999", "", "Soap.", {}, "", false, true},
        {"film loaded", routeItem(fightClub), film603(), "Glass Horizon", posters + "/poster_603.jpg",
         backdrops + "/backdrop_603.jpg", "8.3", "2010", "2h 28m", "A thief who steals secrets.",
         {"Action", "Science Fiction"}, "abcdefghijk", true, true},
        {"details without title, images, votes or a full date", routeItem(fightClub), thinFilm(), "Paper Fists",
         posters + "/poster_550.jpg", "", "7.3", "1999", "45m", "Soap.", {}, "", false, true},
        {"series loaded", placeholder(42, "tv"), series42(), "The Answer Station", posters + "/poster_42.jpg", "",
         "7.3", "2019", "3 Seasons", "", {"Drama"}, "", false, true},
        {"one season", placeholder(42, "tv"), series42(R"([{"season_number": 1, "name": "Season 1"}])"),
         "The Answer Station", posters + "/poster_42.jpg", "", "7.3", "2019", "1 Season", "", {"Drama"}, "", false, true},
        {"failed: the route's placeholder alone", placeholder(0, "tv"), MediaDetailsError{}, loadingTitle(), "", "",
         "", "", "", "", {}, "", false, false},
        {"a rating outside 0-10 and an empty date",
         routeItem(R"({"id": 9, "title": "Huge", "media_type": "movie", "vote_average": 1e308, "vote_count": 5,
                      "release_date": ""})"),
         MediaDetailsLoading{}, "Huge", "", "", "", "", "", "", {}, "", false, false},
    };
    for (const Case &c : cases) {
        // Adds the row's name to each failure below, since the checks themselves do not say which
        // case they belong to.
        SCOPED_TRACE(c.name);
        const DetailsMeta meta = resolveDetailsMeta(c.item, c.state, english());
        EXPECT_EQ(meta.title, c.title);
        EXPECT_EQ(meta.posterUrl, c.poster);
        EXPECT_EQ(meta.backdropUrl, c.backdrop);
        EXPECT_EQ(meta.ratingText, c.rating);
        EXPECT_EQ(meta.year, c.year);
        EXPECT_EQ(meta.lengthLabel, c.length);
        EXPECT_EQ(meta.overview, c.overview);
        EXPECT_EQ(meta.genres, c.genres);
        EXPECT_EQ(meta.trailerKey, c.trailer);
        // Only the presence of a collection is compared, not its name or images.
        EXPECT_EQ(meta.collection.has_value(), c.collection);
        EXPECT_EQ(meta.showsRating(), c.showsRating);
    }
}

TEST(DetailsMetaRules, TheLengthLabelSpeaksTheInterfaceLanguage)
{
    // Stops here if German cannot be set: the length checks below take both sides from the same
    // catalogue and would pass in English too.
    ASSERT_TRUE(CurrentCatalogue::instance().setLanguage(QStringLiteral("de")));
    const DetailsMeta film = resolveDetailsMeta(routeItem(fightClub), film603(), CurrentCatalogue::instance().messages());
    const DetailsMeta series = resolveDetailsMeta(placeholder(42, "tv"), series42(), CurrentCatalogue::instance().messages());
    // The rule has to split 148 minutes into 2 and 28 itself; the wording is left to the
    // catalogue.
    EXPECT_EQ(film.lengthLabel, CurrentCatalogue::instance().messages().runtimeHoursMinutes(2, 28));
    EXPECT_EQ(series.lengthLabel, CurrentCatalogue::instance().messages().seasonsCount(3));
    // Shows that the language really changed, which the two comparisons above cannot tell.
    EXPECT_NE(series.lengthLabel, QStringLiteral("3 Seasons"));
    // Other tests compare English texts. The checks since the switch are EXPECTs, so a mismatch
    // does not skip this line.
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
}

TEST(DetailsPlayItemRules, TheRouteRecordUnlessItIsThePlaceholderAndEitherWayFilledFromTheDetails)
{
    struct Case {
        const char *name;
        MediaListModel item;
        MediaDetailsState state;
        QString title;
        // Optional, so that a missing path or date is told apart from an empty one.
        std::optional<QString> posterPath, backdropPath, releaseDate;
        QList<int> genreIds;
        // The film's 8.34 arrives in the play item as 8.3, while a full route record keeps its own
        // 7.3.
        double voteAverage;
        QString overview;
    };
    // Has the right id but no title, and is filled from the details just as the placeholder is.
    MediaListModel untitled = routeItem(R"({"id": 603, "media_type": "movie"})");
    // Record 550 is paired with the details of film 603, so a mixed result can be read off: its
    // own title, poster and date stay, and the backdrop and genres are taken over.
    const Case cases[] = {
        {"a full route record is kept while loading", routeItem(fightClub), MediaDetailsLoading{}, "Paper Fists",
         "/poster_550.jpg", std::nullopt, "1999-10-15", {}, 7.3, "Soap."},
        {"a full route record takes what it lacks from the details", routeItem(fightClub), film603(), "Paper Fists",
         "/poster_550.jpg", "/backdrop_603.jpg", "1999-10-15", {28, 878}, 7.3, "Soap."},
        {"the placeholder while loading", placeholder(603, "movie"), MediaDetailsLoading{}, loadingTitle(),
         std::nullopt, std::nullopt, std::nullopt, {}, 0, ""},
        {"the placeholder once loaded carries the film", placeholder(603, "movie"), film603(), "Glass Horizon",
         "/poster_603.jpg", "/backdrop_603.jpg", "2010-07-16", {28, 878}, 8.3, "A thief who steals secrets."},
        {"a record without a title counts as none", untitled, film603(), "Glass Horizon", "/poster_603.jpg",
         "/backdrop_603.jpg", "2010-07-16", {28, 878}, 8.3, "A thief who steals secrets."},
        {"a failed placeholder stays thin", placeholder(0, "tv"), MediaDetailsError{}, loadingTitle(), std::nullopt,
         std::nullopt, std::nullopt, {}, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MediaListModel play = detailsPlayItem(c.item, c.state, loadingTitle(), english());
        // Id and type come from the route in each row, even where the rest is filled from the
        // details.
        EXPECT_EQ(play.id, c.item.id);
        EXPECT_EQ(play.mediaType, c.item.mediaType);
        EXPECT_EQ(play.title.value_or(QString()), c.title);
        EXPECT_EQ(play.posterPath, c.posterPath);
        EXPECT_EQ(play.backdropPath, c.backdropPath);
        EXPECT_EQ(play.releaseDate, c.releaseDate);
        EXPECT_EQ(play.genreIds, c.genreIds);
        EXPECT_DOUBLE_EQ(play.voteAverage, c.voteAverage);
        EXPECT_EQ(play.overview, c.overview);
        // The play item names no season, for a series placeholder as well.
        EXPECT_FALSE(play.seasonNumber.has_value());
    }
    // The record's own progress travels on: the player chooser resumes from it.
    MediaListModel watched = routeItem(fightClub).copyWith(0.5, {.durationMs = 100000, .lastPositionMs = 50000});
    // Half of 100000 ms is 50000. Filling in the backdrop and genres must not reset the position.
    EXPECT_EQ(detailsPlayItem(watched, film603(), loadingTitle(), english()).lastPositionMs, 50000);
}

TEST(DetailsWatchNowRules, SeriesOpenThePickerOnceLoadedElseSeasonOneEpisodeOne)
{
    struct Case {
        const char *name;
        bool series;
        MediaDetailsState state;
        WatchNowPlan plan;
    };
    // A film expects the default plan in all three states. For a series, {false, 1, 1} plays
    // season 1, episode 1 directly, while {true, 1, nullopt} opens the picker and leaves the
    // episode open. Specials alone still count as loaded.
    const Case cases[] = {
        {"film loaded", false, film603(), {}},
        {"film loading", false, MediaDetailsLoading{}, {}},
        {"film failed", false, MediaDetailsError{}, {}},
        {"series loading", true, MediaDetailsLoading{}, {false, 1, 1}},
        {"series failed", true, MediaDetailsError{}, {false, 1, 1}},
        {"series loaded", true, series42(), {true, 1, std::nullopt}},
        {"series with only specials", true, series42(R"([{"season_number": 0, "name": "Specials"}])"),
         {true, 1, std::nullopt}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(watchNowPlan(c.series, c.state), c.plan);
    }
    // From seasons 0, 1 and 2 the picker lists 1 and 2, in that order.
    QList<qint64> numbers;
    for (const SeriesSeason &season : listedSeasons(series42().series))
        numbers << season.seasonNumber;
    EXPECT_EQ(numbers, (QList<qint64>{1, 2})) << "season 0 is never listed";
}

TEST(DetailsDownloadRules, RunningDownloadsOfTheTitleAndWhatTheButtonDoes)
{
    // Keys begin with the title's id. Ids 1, 12 and 123 share leading digits, so matching without
    // the underscore would mix their downloads.
    const QList<std::pair<QString, double>> entries = {
        {"12_720p_0_0", 0.2}, {"12_1080p_1_2", 0.6}, {"123_720p_0_0", 0.9}, {"1_720p_0_0", 0.5}};
    // Two entries belong to title 12, and the progress is their mean: (0.2 + 0.6) / 2 = 0.4.
    EXPECT_EQ(titleDownloads(12, entries), (TitleDownloads{2, 0.4}));
    EXPECT_EQ(titleDownloads(123, entries), (TitleDownloads{1, 0.9}));
    EXPECT_EQ(titleDownloads(99, entries), (TitleDownloads{}));
    // A download at 0.0 still counts as one, which sets it apart from a title with none.
    EXPECT_EQ(titleDownloads(12, {{"12_720p_0_0", 0.0}}), (TitleDownloads{1, 0.0})) << "the spinner's case";

    struct Case {
        const char *name;
        bool active;
        bool series;
        MediaDetailsState state;
        DownloadAction action;
    };
    // Specials alone give Nothing, because the list is there but has no season to offer; an empty
    // list gives EpisodesStillLoading, the same as a load that is running or has failed. Running
    // downloads win even while the series is loading.
    const Case cases[] = {
        {"running downloads come first", true, true, MediaDetailsLoading{}, DownloadAction::ShowProgress},
        {"a film", false, false, MediaDetailsLoading{}, DownloadAction::ChooseQuality},
        {"a loaded series", false, true, series42(), DownloadAction::PickEpisode},
        {"a series with only specials", false, true, series42(R"([{"season_number": 0, "name": "Specials"}])"),
         DownloadAction::Nothing},
        {"a series with no seasons", false, true, series42("[]"), DownloadAction::EpisodesStillLoading},
        {"a series still loading", false, true, MediaDetailsLoading{}, DownloadAction::EpisodesStillLoading},
        {"a series that failed", false, true, MediaDetailsError{}, DownloadAction::EpisodesStillLoading},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(downloadAction(c.active, c.series, c.state), c.action);
    }
}

TEST(EpisodesPickerRules, DialogAboveNineHundredPixelsAndTheRememberedOrder)
{
    // The limit itself is not yet a dialog: 900 is out, 901 is in.
    EXPECT_FALSE(episodesPickerIsDialog(900));
    EXPECT_TRUE(episodesPickerIsDialog(901));
    EXPECT_TRUE(episodesPickerIsDialog(1920));

    test::TemporaryHome home;
    // Closes what an earlier test may have left open, so the next check really runs without a box.
    BoxStore::resetForTests(home.path());
    // Reading without an open box falls back to ascending order instead of failing.
    EXPECT_FALSE(readEpisodesOrderDescending()) << "no box open";
    const BoxPtr box = await(BoxStore::openBox(QStringLiteral("settings_box")));
    struct Case {
        const char *name;
        BoxValue stored;
        bool descending;
    };
    // Only a stored boolean counts. The text "true" and the number 1 are not converted; they read
    // as false, like a missing key.
    const Case cases[] = {
        {"missing", BoxValue(), false},
        {"true", BoxValue(true), true},
        {"false", BoxValue(false), false},
        {"a text", BoxValue(QStringLiteral("true")), false},
        {"a number", BoxValue(1), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The missing case removes the key, so it differs from a stored value of the wrong type.
        if (c.stored.isNull())
            await(box->deleteKey(QStringLiteral("episodes_order_desc")));
        else
            await(box->put(QStringLiteral("episodes_order_desc"), c.stored));
        EXPECT_EQ(readEpisodesOrderDescending(), c.descending);
    }
    saveEpisodesOrderDescending(true);
    EXPECT_TRUE(readEpisodesOrderDescending()) << "seen at once, written behind";
    // The loop left the number 1 under this key, so the value turning into a boolean proves that
    // the delayed write has reached the box.
    ASSERT_TRUE(test::waitUntil([&] { return box->get(QStringLiteral("episodes_order_desc")).isBool(); }));
    // Lets go of the box before the temporary home goes out of scope, and leaves none open for
    // later tests.
    BoxStore::resetForTests(home.path());
}

TEST(TvHeaderGateRules, OpenFromTheActionsRowOrTheHeaderOnlyAndScrollChecksWhileInTheActions)
{
    TvHeaderGate gate;
    QSignalSpy checks(&gate, &TvHeaderGate::scrollTopCheck);
    struct Step {
        const char *name;
        bool actions;
        bool header;
        bool open;
    };
    // Focus moves as a user would: start, Up to the header, back, down to a row, up again.
    const Step steps[] = {
        {"nothing focused", false, false, false},
        {"Start Watching focused", true, false, true},
        {"Up into the header", false, true, true},
        {"back down to the actions", true, false, true},
        {"down to the seasons row", false, false, false},
        {"back up to the actions", true, false, true},
    };
    for (const Step &step : steps) {
        // The same state occurs in several steps, so the name is needed to tell which move failed.
        SCOPED_TRACE(step.name);
        // The region that gains focus reports after the one that lost it.
        if (!step.actions)
            gate.setActionsFocused(false);
        if (!step.header)
            gate.setHeaderFocused(false);
        gate.setActionsFocused(step.actions);
        gate.setHeaderFocused(step.header);
        // Lets queued work run first, so the gate is judged on its settled state after both
        // reports and not on the moment between them.
        QCoreApplication::processEvents();
        EXPECT_EQ(gate.open(), step.open);
        // Scroll checks are pending only while the actions row has focus. The header keeps the
        // gate open but leaves no check waiting.
        EXPECT_EQ(gate.scrollTopPending(), step.actions);
    }

    // Focus stays in the actions row: a check after the frame, at 250 and at 500 ms.
    // Each check is waited for; none comes before its time (a coarse timer may fire 5% early).
    checks.clear();
    // The clock starts before focus is reported, so the measured time cannot come out shorter than
    // the gate's own wait.
    QElapsedTimer since;
    since.start();
    // Focus has to leave and return, because the last step left it in the actions row; the return
    // starts a new round of checks.
    gate.setActionsFocused(false);
    gate.setActionsFocused(true);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // At least n, not exactly n: on a slow machine several checks may arrive during one wait.
        EXPECT_TRUE(test::waitUntil([&] { return checks.count() >= n; }));
        // Allows 10% under the nominal delay, more than the timer's 5%: the 250 ms check may come
        // from 225 ms on, the 500 ms one from 450 ms.
        EXPECT_GE(since.elapsed(), TvHeaderGate::scrollCheckDelaysMs[n - 1] * 90 / 100);
    }
    // The condition is never true, so this simply keeps the event loop running for 100 ms, giving
    // a surplus fourth check time to show up.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(checks.count(), 3);
    // Focus leaves before the later checks: they do nothing. Told only when the focus left
    // before the 250 ms check was due.
    checks.clear();
    since.restart();
    gate.setActionsFocused(false);
    gate.setActionsFocused(true);
    EXPECT_TRUE(test::waitUntil([&] { return checks.count() >= 1; }));
    gate.setActionsFocused(false);
    // A 250 ms timer firing 5% early is due at 237.5 ms; leaving before 230 ms is therefore ahead
    // of it.
    const bool leftInTime = since.elapsed() < 230;
    // Longer than the last delay of 500 ms, so a check that was not cancelled would have been
    // counted by now.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(600));
    if (leftInTime) {
        EXPECT_EQ(checks.count(), 1);
    }

    // Focus passing from the actions row to the header keeps the gate open all the way.
    gate.setActionsFocused(true);
    // Lets the gate open before the spy is made, so that this opening is not counted below.
    QCoreApplication::processEvents();
    QSignalSpy openings(&gate, &TvHeaderGate::openChanged);
    // Between these two reports neither region has focus, which is the gap the gate has to bridge.
    gate.setActionsFocused(false);
    gate.setHeaderFocused(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gate.open());
    // The open state alone would not show a brief close and reopen; that would have told of two
    // changes here.
    EXPECT_EQ(openings.count(), 0);

    // Scrolling needs an offset above 0.5: at 0.6 it happens, while 0.5 itself counts as the top.
    EXPECT_TRUE(TvHeaderGate::scrollsAt(true, 0.6));
    EXPECT_FALSE(TvHeaderGate::scrollsAt(true, 0.5)) << "already at the top";
    EXPECT_FALSE(TvHeaderGate::scrollsAt(false, 400)) << "focus has left the actions row";
}
