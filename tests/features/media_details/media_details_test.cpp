// The details repository and state machine against the stand-in TMDB over loopback, with
// the metadata language in a real settings box and usage events reaching the stand-in backend.

#include "core/analytics/data/analytics_api_service.h"
#include "core/analytics/data/analytics_repository.h"
#include "features/media_details/presentation/media_details_bloc.h"
#include "features/media_details/details_test_env.h"

#include <QDate>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>

using namespace velmora;
using namespace velmora::test;

Q_IMPORT_QML_PLUGIN(Velmora_MediaDetailsPlugin)

namespace {

QList<qint64> episodeSeasons(const QList<EpisodeModel> &episodes)
{
    QList<qint64> seasons;
    for (const auto &e : episodes)
        if (!seasons.contains(e.seasonNumber))
            seasons << e.seasonNumber;
    return seasons;
}

class MediaDetailsTest : public DetailsTestBase {
protected:
    void SetUp() override
    {
        DetailsTestBase::SetUp();
        // The boxes stay on disk for the whole program: no language an earlier test chose.
        await(BoxStore::box(QStringLiteral("settings_box"))->deleteKey(QString::fromLatin1(LocaleSettings::boxKey)));
        ApiConstants::setTodayProvider([] { return QDate(2026, 6, 15); });
        client = ApiClient::create();
        repository = std::make_shared<MediaDetailsRepository>(client);
        analytics = std::make_shared<AnalyticsRepository>(std::make_shared<AnalyticsApiService>(client));
        bloc.reset(new MediaDetailsBloc(repository, analytics));
        log = std::make_unique<StateLog<MediaDetailsBloc>>(bloc.get());
    }
    void TearDown() override
    {
        log.reset();
        bloc.reset();
        // Usage events go out unawaited, and each send holds the client until it has ended: once
        // the client is gone, no send of this test can reach the next one's event log.
        const std::weak_ptr<ApiClient> sending = client;
        client.reset();
        repository.reset();
        analytics.reset();
        EXPECT_TRUE(waitUntil([&] { return sending.expired(); })) << "a request of this test still runs";
        DetailsTestBase::TearDown();
    }

    std::shared_ptr<ApiClient> client;
    std::shared_ptr<MediaDetailsRepository> repository;
    std::shared_ptr<AnalyticsRepository> analytics;
    BlocPtr<MediaDetailsBloc> bloc;
    std::unique_ptr<StateLog<MediaDetailsBloc>> log;
};

} // namespace

TEST_F(MediaDetailsTest, FilmLoadsThenGetsSimilarTitlesWithTheCastlessRetryInItsLanguage)
{
    setMetadataLanguage(SupportedLocale::de);
    bloc->requestDetails(550, "movie");
    ASSERT_TRUE(log->settle());

    ASSERT_EQ(log->states.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<MediaDetailsLoading>(log->states[0]));
    const auto &first = std::get<MovieDetailsLoaded>(log->states[1]);
    EXPECT_EQ(first.movie.title, QStringLiteral("Papierfäuste"));
    EXPECT_TRUE(first.similar.isEmpty());
    const auto &last = std::get<MovieDetailsLoaded>(log->states[2]);
    EXPECT_EQ(idsOf(last.similar), QList<int>{706}) << "the cast's other film; page 2 of the genres is empty";

    const QString base = ApiConstants::baseUrl();
    const QString withCast = base
        + "/discover/movie?&primary_release_date.gte=2010-01-01&primary_release_date.lte=2026-06-15"
          "&with_release_type=2|3|4|5|6&vote_count.gte=5&with_genres=18|53&with_cast=819"
          "&sort_by=vote_average.desc&page=1&language=de";
    const QString withoutCast = base
        + "/discover/movie?&primary_release_date.gte=2010-01-01&primary_release_date.lte=2026-06-15"
          "&with_release_type=2|3|4|5|6&vote_count.gte=5&with_genres=18|53"
          "&sort_by=vote_average.desc&page=2&language=de";
    EXPECT_EQ(ApiConstants::withLanguage(ApiConstants::customHistoryRecommendations({18, 53, 35}, 550, 819, "movie"), "de"),
              withCast);
    const auto seen = tmdbRequests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].path, "/movie/550");
    EXPECT_EQ(seen[0].query, (QJsonObject{{"append_to_response", "credits,videos"}, {"language", "de"}}));
    EXPECT_EQ(seen[1].path, "/discover/movie");
    EXPECT_EQ(seen[1].query, queryOf(withCast));
    EXPECT_EQ(seen[2].query, queryOf(withoutCast));

    // What the layouts read.
    EXPECT_EQ(bloc->status(), "movie");
    EXPECT_EQ(bloc->trailerKey(), "PfTrailer001") << "the official trailer before the teaser";
    EXPECT_EQ(bloc->castModel()->count(), 4);
    EXPECT_EQ(bloc->similarModel()->count(), 1);
    EXPECT_TRUE(bloc->collection().isEmpty());
    EXPECT_EQ(bloc->details().value("id").toInt(), 550);

    ASSERT_TRUE(waitUntil([] { return !usageEvents().isEmpty(); }));
    const QJsonObject event = usageEvents().first().toObject();
    EXPECT_EQ(event.value("event").toString(), "media_view");
    EXPECT_EQ(event.value("mediaId").toString(), "550");
    EXPECT_EQ(event.value("mediaType").toString(), "movie");
}

TEST_F(MediaDetailsTest, SimilarTitlesComeOncePerMediaTypeAndIdWhereTheyFirstCame)
{
    // Four results (so the genres are asked too, with the same answer): a film twice, a series
    // with the film's id, and the title itself.
    const QJsonArray results{QJsonObject{{"id", 1}, {"title", "One"}}, QJsonObject{{"id", 1}, {"name", "One"}, {"media_type", "tv"}},
                             QJsonObject{{"id", 1}, {"title", "One again"}}, QJsonObject{{"id", 550}, {"title", "Itself"}}};
    backend->setFault("/tmdb/3/discover/movie", 200, 0, false,
                      QJsonDocument(QJsonObject{{"results", results}}).toJson(QJsonDocument::Compact));
    const QList<MediaListModel> similar = await(repository->getSimilars(550, {18}, "en", 819, "movie"));
    ASSERT_EQ(tmdbRequests().size(), 2u);
    ASSERT_EQ(similar.size(), 2);
    EXPECT_EQ(similar[0].mediaType, "movie");
    EXPECT_EQ(similar[0].title, "One");
    EXPECT_EQ(similar[1].mediaType, "tv");
    EXPECT_EQ(similar[1].id, 1);
}

TEST_F(MediaDetailsTest, FilmsWithCollectionsAndTrailersOfferOnlyPlayableYouTubeVideos)
{
    struct Case {
        int id;
        QStringList videos;
        int collection;
    };
    const Case cases[] = {
        {7201, {"SrTrailer01", "SrTeaser001"}, 1003}, // a Vimeo trailer, an unsafe key and an empty key left out
        {604, {"GhrTrailer02", "GhrTrailer01"}, 1001}, // the official trailer first
        {708, {}, 0},
    };
    for (const Case &c : cases) {
        const MovieDetailsModel film = await(repository->getMovieDetails(c.id, "en"));
        QStringList keys;
        for (const auto &v : film.youtubeVideos)
            keys << v.key;
        EXPECT_EQ(keys, c.videos) << c.id;
        EXPECT_EQ(film.trailerKey.value_or(QString()), c.videos.value(0)) << c.id;
        EXPECT_EQ(film.belongsToCollection ? film.belongsToCollection->id : 0, c.collection) << c.id;
    }
    bloc->requestDetails(7201, "movie");
    ASSERT_TRUE(log->settle());
    EXPECT_EQ(bloc->collection().value("name").toString(), "Castellan Saga");
    EXPECT_EQ(bloc->videosModel()->get(0).value("thumbnailUrl").toString(),
              backend->baseUrl() + "/youtube-images/vi/SrTrailer01/mqdefault.jpg");
}

TEST_F(MediaDetailsTest, SeriesOpensOnItsFirstNumberedSeasonAndSwitchesSeasons)
{
    bloc->requestDetails(42, "tv");
    ASSERT_TRUE(log->settle());
    ASSERT_EQ(log->states.size(), 3u);
    const auto &opening = std::get<SeriesDetailsLoaded>(log->states[1]);
    EXPECT_EQ(opening.selectedSeason, 1) << "season 0 holds the specials";
    EXPECT_TRUE(opening.isLoadingEpisodes);
    EXPECT_TRUE(opening.episodes.isEmpty());
    const auto &ready = std::get<SeriesDetailsLoaded>(log->states[2]);
    EXPECT_FALSE(ready.isLoadingEpisodes);
    EXPECT_EQ(ready.episodes.size(), 8);
    EXPECT_EQ(ready.episodes[0].name, "Arrival");
    EXPECT_FALSE(ready.episodes[1].runtime.has_value());
    EXPECT_FALSE(idsOf(ready.similar).contains(42));
    EXPECT_EQ(bloc->seasonsModel()->count(), 4);
    EXPECT_EQ(bloc->seasonsLabel(), "3 Seasons");

    log->states.clear();
    bloc->selectSeason(42, 3);
    ASSERT_TRUE(log->settle());
    ASSERT_EQ(log->states.size(), 2u);
    const auto &switching = std::get<SeriesDetailsLoaded>(log->states[0]);
    EXPECT_EQ(switching.selectedSeason, 3);
    EXPECT_TRUE(switching.isLoadingEpisodes);
    EXPECT_EQ(switching.episodes.size(), 8) << "the previous season stays until the new one arrives";
    const auto &switched = std::get<SeriesDetailsLoaded>(log->states[1]);
    EXPECT_EQ(switched.episodes.size(), 6);
    EXPECT_EQ(episodeSeasons(switched.episodes), QList<qint64>{3});
    EXPECT_EQ(switched.similar, ready.similar);
    EXPECT_EQ(bloc->episodesModel()->count(), 6);

    // A season the service does not have: an empty list, not an error.
    log->states.clear();
    bloc->selectSeason(42, 9);
    ASSERT_TRUE(log->settle());
    ASSERT_EQ(log->states.size(), 2u);
    const auto &missing = std::get<SeriesDetailsLoaded>(log->states[1]);
    EXPECT_EQ(missing.selectedSeason, 9);
    EXPECT_FALSE(missing.isLoadingEpisodes);
    EXPECT_TRUE(missing.episodes.isEmpty());
}

TEST_F(MediaDetailsTest, FailuresEndInTheErrorStateAndSeasonsIgnoreOtherStates)
{
    struct Case {
        const char *name;
        int id;
        const char *type;
        const char *faultPath;
        bool junk;
        size_t tmdbRequests;
    };
    const Case cases[] = {
        {"a person is no title", 819, "person", nullptr, false, 0},
        {"unknown film", 999999, "movie", nullptr, false, 1},
        {"unknown series", 1, "tv", nullptr, false, 1},
        {"junk body", 550, "movie", "/tmdb/3/movie/550", true, 1},
        {"server error", 42, "tv", "/tmdb/3/tv/42", false, 1},
    };
    for (const Case &c : cases) {
        backend->clearRequests();
        backend->clearFaults();
        if (c.faultPath)
            backend->setFault(c.faultPath, c.junk ? 0 : 503, 0, c.junk);
        BlocPtr<MediaDetailsBloc> own(new MediaDetailsBloc(repository, analytics));
        StateLog<MediaDetailsBloc> states(own.get());
        own->requestDetails(c.id, c.type);
        ASSERT_TRUE(states.settle()) << c.name;
        ASSERT_EQ(states.states.size(), 2u) << c.name;
        EXPECT_TRUE(std::holds_alternative<MediaDetailsLoading>(states.states[0])) << c.name;
        EXPECT_TRUE(std::holds_alternative<MediaDetailsError>(states.states[1])) << c.name;
        EXPECT_EQ(tmdbRequests().size(), c.tmdbRequests) << c.name;
        own->selectSeason(42, 1);
        EXPECT_EQ(states.states.size(), 2u) << c.name << ": no season outside a series";
    }
    ASSERT_TRUE(waitUntil([] { return usageEvents().size() == 5; }));
    // One for every request, the person's too; each goes out on its own, so they may land in
    // any order.
    QStringList sent;
    QStringList asked;
    for (const QJsonValue &event : usageEvents())
        sent << event.toObject().value("mediaType").toString();
    for (const Case &c : cases)
        asked << QString::fromLatin1(c.type);
    sent.sort();
    asked.sort();
    EXPECT_EQ(sent, asked) << "sent for every request";

    // A repeated request from Loading does not publish Loading twice; a layout's own request
    // only counts when the route sent none.
    backend->setFault("/tmdb/3/movie/603", 0, 300);
    bloc->requestIfIdle(603, "movie");
    bloc->requestDetails(603, "movie");
    bloc->requestIfIdle(550, "movie");
    ASSERT_TRUE(log->settle());
    ASSERT_EQ(log->states.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<MediaDetailsLoading>(log->states[0]));
    EXPECT_EQ(std::get<MovieDetailsLoaded>(log->states[2]).movie.id, 603);
}

TEST_F(MediaDetailsTest, LateResultsApplyToTheCurrentStateAndOvertakenOnesAreDropped)
{
    // A season picked while the first episode list and similar titles are still coming.
    backend->setFault("/tmdb/3/discover/tv", 0, 700);
    bloc->requestDetails(42, "tv");
    ASSERT_TRUE(waitUntil([&] { return bloc->isSeries(); }));
    bloc->selectSeason(42, 2);
    ASSERT_TRUE(log->settle());
    const auto *series = bloc->stateAs<SeriesDetailsLoaded>();
    ASSERT_TRUE(series);
    EXPECT_EQ(series->selectedSeason, 2);
    EXPECT_EQ(episodeSeasons(series->episodes), QList<qint64>{2}) << "season 1's late list must not replace it";
    EXPECT_FALSE(series->isLoadingEpisodes);
    EXPECT_FALSE(series->similar.isEmpty()) << "the late similar titles still arrive";

    // Two quick season choices: the slower first one is overtaken.
    backend->clearFaults();
    backend->setFault("/tmdb/3/tv/42/season/1", 0, 500);
    log->states.clear();
    bloc->selectSeason(42, 1);
    bloc->selectSeason(42, 3);
    ASSERT_TRUE(log->settle());
    const auto &final = std::get<SeriesDetailsLoaded>(log->states.back());
    EXPECT_EQ(final.selectedSeason, 3);
    EXPECT_EQ(episodeSeasons(final.episodes), QList<qint64>{3});
    for (const auto &state : log->states)
        EXPECT_NE(episodeSeasons(std::get<SeriesDetailsLoaded>(state).episodes), QList<qint64>{1});

    // A film's similar titles arriving after the page asked for another title.
    backend->clearFaults();
    backend->setFault("/tmdb/3/discover/movie", 0, 500);
    log->states.clear();
    bloc->requestDetails(550, "movie");
    ASSERT_TRUE(waitUntil([&] { return bloc->isMovie(); }));
    backend->clearFaults();
    bloc->requestDetails(603, "movie");
    ASSERT_TRUE(log->settle());
    for (const auto &state : log->states)
        EXPECT_FALSE(std::holds_alternative<MediaDetailsError>(state)) << "a late result is no failure";
    const auto *film = bloc->stateAs<MovieDetailsLoaded>();
    ASSERT_TRUE(film);
    EXPECT_EQ(film->movie.id, 603);
}

TEST_F(MediaDetailsTest, AClosedPagePublishesNothingMore)
{
    backend->setFault("/tmdb/3/movie/550", 0, 300);
    MediaDetailsBloc *raw = bloc.get();
    QPointer<MediaDetailsBloc> alive(raw);
    int published = 0;
    QObject::connect(raw, &BlocBase::stateChanged, [&] { ++published; });
    raw->requestDetails(550, "movie");
    EXPECT_EQ(published, 1);
    log.reset();
    bloc.reset(); // closes
    ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }));
    EXPECT_EQ(published, 1);
}

TEST_F(MediaDetailsTest, TheLayoutsReadTheStateAndSendEventsFromQml)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.rootContext()->setContextProperty("pageBloc", bloc.get());
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Velmora.MediaDetails\n"
                      "QtObject { property MediaDetailsBloc bloc: pageBloc\n"
                      "  property string heading: bloc.title\n"
                      "  property int castCount: bloc.cast.count\n"
                      "  property int episodeCount: bloc.episodes.count\n"
                      "  property int season: bloc.selectedSeason\n"
                      "  function open() { bloc.requestIfIdle(42, 'tv') }\n"
                      "  function pick(n) { bloc.selectSeason(42, n) } }",
                      QUrl("qrc:/test/DetailsPage.qml"));
    std::unique_ptr<QObject> page(component.create());
    ASSERT_TRUE(page) << component.errorString().toStdString();
    QMetaObject::invokeMethod(page.get(), "open");
    ASSERT_TRUE(log->settle());
    EXPECT_EQ(page->property("heading").toString(), "The Answer Station");
    EXPECT_EQ(page->property("castCount").toInt(), 4);
    EXPECT_EQ(page->property("episodeCount").toInt(), 8);
    QMetaObject::invokeMethod(page.get(), "pick", Q_ARG(QVariant, 2));
    ASSERT_TRUE(log->settle());
    EXPECT_EQ(page->property("season").toInt(), 2);
    EXPECT_EQ(page->property("episodeCount").toInt(), 10);
}
