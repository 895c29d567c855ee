// Search against the stand-in catalogue: debounce with a manual clock, the latest query wins,
// the history in a real search_history box, and what the repository shows or drops.

#include "features/discovery_test_env.h"
#include "features/search/presentation/search_bloc.h"

#include <QCoroSignal>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// A clock the test moves by hand: sleepers wake when enough time has been added.
class ManualClock : public QObject {
    Q_OBJECT
public:
    QCoro::Task<> sleep(std::chrono::milliseconds wait)
    {
        const qint64 deadline = m_now + wait.count();
        ++m_sleepers;
        while (m_now < deadline)
            co_await qCoro(this, &ManualClock::ticked);
        --m_sleepers;
    }
    void advance(qint64 ms)
    {
        m_now += ms;
        Q_EMIT ticked();
        QCoreApplication::processEvents();
    }
    int sleepers() const { return m_sleepers; }

Q_SIGNALS:
    void ticked();

private:
    qint64 m_now = 0;
    int m_sleepers = 0;
};

class SearchTest : public DiscoveryTest {
protected:
    BlocPtr<SearchBloc> makeBloc(QString language = QStringLiteral("en"))
    {
        SearchBlocServices services;
        services.sleep = [this](std::chrono::milliseconds wait) { return clock.sleep(wait); };
        services.isTv = [this] { return tv; };
        services.reportSearch = [this](const QString &query) { reported << query; };
        services.metadataLanguage = [language] { return language; };
        return BlocPtr<SearchBloc>(new SearchBloc(std::make_shared<SearchRepository>(ApiClient::create()),
                                                  std::make_shared<SearchHistoryRepository>(), services));
    }
    static int searchRequests() { return int(requestsTo(QStringLiteral("/tmdb/3/search/multi")).size()); }
    static bool idle(SearchBloc &bloc) { return bloc.runningHandlers() == 0; }

    ManualClock clock;
    bool tv = false;
    QStringList reported;
};

} // namespace

TEST_F(SearchTest, TypingKeyByKeySearchesOnceAndSavesTheQueryFirst)
{
    await(box("search_history")->add(QStringLiteral("glass")));
    auto bloc = makeBloc();
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));
    EXPECT_EQ(bloc->history(), QStringList{"glass"});

    QStringList statuses;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { statuses << bloc->status(); });
    const QString word = QStringLiteral("batman");
    for (int i = 1; i <= word.size(); ++i) {
        bloc->queryChanged(word.left(i));
        QCoreApplication::processEvents();
        clock.advance(300);
    }
    EXPECT_EQ(statuses, QStringList(6, QStringLiteral("loading")));
    EXPECT_EQ(searchRequests(), 0) << "nothing is searched while typing";
    clock.advance(150);
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));

    EXPECT_EQ(searchRequests(), 2) << "one search: two pages in English";
    ASSERT_EQ(bloc->status(), QStringLiteral("success"));
    EXPECT_EQ(bloc->query(), word);
    EXPECT_EQ(bloc->stateAs<SearchSuccess>()->results.first().title, QStringLiteral("Batman of the Badlands"));
    EXPECT_EQ(bloc->history(), (QStringList{"batman", "glass"}));
    EXPECT_EQ(reported, QStringList{"batman"});
    EXPECT_EQ(bloc->resultCount(), bloc->stateAs<SearchSuccess>()->results.size());
    for (const QJsonValue &request : requestsTo(QStringLiteral("/tmdb/3/search/multi")))
        EXPECT_TRUE(queryValue(request, QStringLiteral("language")).isEmpty());

    // Saved to disk: the history survives a restart.
    restartBoxes();
    EXPECT_EQ(SearchHistoryRepository().load(), (QStringList{"batman", "glass"}));
}

TEST_F(SearchTest, ShortQueriesAreShownButNeitherReportedNorSavedAndTvWaitsLonger)
{
    auto bloc = makeBloc();
    bloc->queryChanged(QStringLiteral("  "));
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));
    EXPECT_EQ(bloc->status(), QStringLiteral("idle"));

    bloc->queryChanged(QStringLiteral("ash"));
    clock.advance(450);
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));
    EXPECT_EQ(bloc->status(), QStringLiteral("success"));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(bloc->history().isEmpty());

    bloc->queryChanged(QStringLiteral("zzzzqq"));
    clock.advance(450);
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));
    EXPECT_EQ(bloc->status(), QStringLiteral("empty"));
    EXPECT_EQ(reported, QStringList{"zzzzqq"}) << "reported though nothing was found";
    EXPECT_TRUE(bloc->history().isEmpty()) << "not saved without results";

    tv = true;
    auto tvBloc = makeBloc();
    tvBloc->queryChanged(QStringLiteral("glass"));
    clock.advance(2999);
    EXPECT_EQ(tvBloc->status(), QStringLiteral("loading"));
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return idle(*tvBloc); }));
    EXPECT_EQ(tvBloc->status(), QStringLiteral("success"));
}

TEST_F(SearchTest, ALateAnswerNeverReplacesANewerStateButIsStillSaved)
{
    auto bloc = makeBloc();
    backend->setFault(QStringLiteral("/tmdb/3/search/multi"), 0, 500);
    bloc->queryChanged(QStringLiteral("glass"));
    clock.advance(450);
    ASSERT_TRUE(waitUntil([&] { return searchRequests() == 2; }));
    bloc->queryChanged(QString()); // the field is cleared while the search runs
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));
    EXPECT_EQ(bloc->status(), QStringLiteral("idle"));
    EXPECT_EQ(SearchHistoryRepository().load(), QStringList{"glass"});
    EXPECT_EQ(reported, QStringList{"glass"});

    // An older search finishing after a newer one has been shown is dropped too.
    backend->clearFaults();
    bloc->queryChanged(QStringLiteral("glass horizon"));
    clock.advance(450);
    bloc->queryChanged(QStringLiteral("crowns"));
    clock.advance(450);
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));
    EXPECT_EQ(bloc->query(), QStringLiteral("crowns"));
}

TEST_F(SearchTest, ATransportFailureIsAnErrorWithRetryNotNoResults)
{
    auto bloc = makeBloc(QStringLiteral("hi"));
    backend->setFault(QStringLiteral("/tmdb/3/search/multi"), 503);
    bloc->queryChanged(QStringLiteral("glass"));
    clock.advance(450);
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));
    EXPECT_EQ(bloc->status(), QStringLiteral("error"));
    EXPECT_EQ(bloc->query(), QStringLiteral("glass"));
    EXPECT_TRUE(bloc->history().isEmpty());

    backend->clearFaults();
    backend->clearRequests();
    bloc->retry();
    clock.advance(450);
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));
    ASSERT_EQ(bloc->status(), QStringLiteral("success"));
    EXPECT_EQ(searchRequests(), 4) << "Hindi and English, two pages each";
    QStringList keys;
    for (const MediaListModel &item : bloc->stateAs<SearchSuccess>()->results)
        keys << item.mediaType + u'_' + QString::number(item.id);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << "every title listed once";

    bloc->historyCleared();
    ASSERT_TRUE(waitUntil([&] { return idle(*bloc); }));
    EXPECT_EQ(bloc->status(), QStringLiteral("idle"));
    EXPECT_TRUE(bloc->history().isEmpty());
    EXPECT_EQ(box("search_history")->length(), 0);
}

TEST_F(SearchTest, HistoryKeepsFifteenDistinctQueriesNewestFirst)
{
    const SearchHistoryRepository repository;
    for (int i = 1; i <= 15; ++i)
        repository.save(QStringLiteral("query %1").arg(i));
    repository.save(QStringLiteral("  QUERY 3 "));
    QStringList history = repository.load();
    EXPECT_EQ(history.size(), 15);
    EXPECT_EQ(history.first(), QStringLiteral("QUERY 3")) << "the new spelling, trimmed, is the newest";
    EXPECT_EQ(history.count(QStringLiteral("query 3")), 0);

    repository.save(QStringLiteral("query 16"));
    history = repository.load();
    EXPECT_EQ(history.size(), 15);
    EXPECT_FALSE(history.contains(QStringLiteral("query 1"))) << "the oldest goes";
    EXPECT_EQ(history.first(), QStringLiteral("query 16"));
}

TEST(SearchItemTest, OnlyShowableTitlesAndPeopleAreKept)
{
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const struct {
        const char *name;
        QJsonObject item;
        bool kept;
    } cases[] = {
        {"a released film", {{"media_type", "movie"}, {"id", 1}, {"poster_path", "/p.jpg"}, {"release_date", "2001-01-01"}}, true},
        {"a film without a date", {{"media_type", "movie"}, {"id", 2}, {"poster_path", "/p.jpg"}}, false},
        {"a film with a blank date", {{"media_type", "movie"}, {"id", 3}, {"poster_path", "/p.jpg"}, {"release_date", "  "}}, false},
        {"an unreadable date", {{"media_type", "movie"}, {"id", 4}, {"poster_path", "/p.jpg"}, {"release_date", "soon"}}, false},
        {"released tomorrow", {{"media_type", "movie"}, {"id", 5}, {"poster_path", "/p.jpg"}, {"release_date", tomorrow}}, false},
        {"a series judged by its first air date", {{"media_type", "tv"}, {"id", 6}, {"poster_path", "/p.jpg"}, {"release_date", "2001-01-01"}}, false},
        {"a series on air", {{"media_type", "tv"}, {"id", 7}, {"poster_path", "/p.jpg"}, {"first_air_date", "2011-04-17"}}, true},
        {"a collection", {{"media_type", "collection"}, {"id", 8}, {"poster_path", "/p.jpg"}}, false},
        {"no picture at all", {{"media_type", "movie"}, {"id", 9}, {"release_date", "2001-01-01"}}, false},
        {"a person with a profile", {{"media_type", "person"}, {"id", 10}, {"profile_path", "/f.jpg"}}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SearchRepository::readItem(c.item).has_value(), c.kept) << c.name;

    const MediaListModel person =
        *SearchRepository::readItem({{"media_type", "person"}, {"id", 10}, {"profile_path", "/f.jpg"}, {"name", QJsonValue()}});
    EXPECT_EQ(person.title, QStringLiteral("Unknown"));
    EXPECT_EQ(person.overview, QStringLiteral("Acting"));
    EXPECT_EQ(person.posterPath, QStringLiteral("/f.jpg"));
    EXPECT_EQ(person.mediaType, QStringLiteral("person"));
}

#include "search_test.moc"
