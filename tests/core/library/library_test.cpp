// The watch history and the library state machine over real encrypted box files.

#include "core/storage/box.h"
#include "core/storage/box_write_queue.h"
#include "core/library/library_bloc.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray boxKey(32, '\x31');

MediaListModel title(int id, const QString &name, const QString &type = QStringLiteral("movie"))
{
    MediaListModel item;
    item.id = id;
    item.title = name;
    item.mediaType = type;
    item.posterPath = QStringLiteral("/p%1.jpg").arg(id);
    return item;
}

MediaListModel watched(int id, double progress, const QString &type, int minutesAgo)
{
    MediaListModel item = title(id, QStringLiteral("T%1").arg(id), type);
    item.progress = progress;
    item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    return item;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes"))); }

    // A new start: the encrypted boxes opened again from their files.
    void restart()
    {
        BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes")));
        for (const char *name : {LibraryRepository::boxName, PlaylistRepository::boxName})
            await(BoxStore::openBox(QString::fromLatin1(name), std::make_shared<const BoxCipher>(boxKey)));
    }
    BoxPtr history() const { return BoxStore::box(QString::fromLatin1(LibraryRepository::boxName)); }
    BoxValue stored(int id) const { return history()->get(BoxKey(id)); }

    // Adds the event and waits until the bloc has no handler running.
    void send(LibraryBloc &bloc, LibraryEvent event)
    {
        bloc.add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }));
    }

    QTemporaryDir dir;
    std::shared_ptr<LibraryRepository> repository = std::make_shared<LibraryRepository>();
};

TEST_F(LibraryTest, PlayerStartTicksAndFinalizeWriteTheResumePointAndOnlyTheFinalizeReloads)
{
    BlocPtr<LibraryBloc> bloc(new LibraryBloc(repository));
    send(*bloc, LibraryLoadRequested{});
    ASSERT_TRUE(bloc->loaded());
    QSignalSpy states(bloc.get(), &BlocBase::stateChanged);

    MediaListModel started = title(550, QStringLiteral("Fight Club"))
                                 .copyWith(0.1, {.lastWatchedAt = QDateTime::currentDateTime()});
    send(*bloc, LibraryPlaybackStarted{started});
    ASSERT_EQ(states.count(), 1);
    ASSERT_EQ(bloc->stateAs<LibraryLoaded>()->items.value(0).id, 550);

    send(*bloc, LibraryProgressTick{550, 0.05, 6000, 120000, std::nullopt, std::nullopt});
    send(*bloc, LibraryProgressTick{550, 0.1, 12000, 120000, std::nullopt, std::nullopt});
    EXPECT_EQ(states.count(), 1) << "ticks write silently";
    EXPECT_EQ(stored(550).value(QStringLiteral("last_position_ms")).toInt(), 12000);
    EXPECT_EQ(bloc->stateAs<LibraryLoaded>()->items.value(0).lastPositionMs, 0) << "the state keeps its moment";

    send(*bloc, LibraryProgressFinalized{550, 20000.0 / 120000, 20000, 120000, std::nullopt, std::nullopt});
    EXPECT_EQ(states.count(), 2);
    ASSERT_TRUE(bloc->loaded());
    EXPECT_EQ(bloc->stateAs<LibraryLoaded>()->items.value(0).lastPositionMs, 20000);
    EXPECT_EQ(bloc->items()->count(), 1);

    restart();
    const BoxValue record = stored(550);
    EXPECT_EQ(record.value(QStringLiteral("last_position_ms")).toInt(), 20000);
    EXPECT_EQ(record.value(QStringLiteral("duration_ms")).toInt(), 120000);
    EXPECT_NEAR(record.value(QStringLiteral("progress")).toDouble(), 20000.0 / 120000, 1e-9);
    EXPECT_EQ(record.value(QStringLiteral("title")).toString(), QStringLiteral("Fight Club"));
    EXPECT_EQ(record.toMap().size(), 22);
}

TEST_F(LibraryTest, ProgressWritesKeepWhatTheReportLacks)
{
    MediaListModel series = title(1399, QStringLiteral("Thrones"), QStringLiteral("tv"));
    series.seasonNumber = 2;
    series.episodeNumber = 5;
    series.durationMs = 3000000;
    series.progress = 0.1;
    const QString locale = series.toJson().value(QStringLiteral("snapshot_locale")).toString();
    ASSERT_TRUE(await(repository->ensureProgressRecord(series)));
    EXPECT_FALSE(await(repository->ensureProgressRecord(title(1399, QStringLiteral("Other"))))) << "one record per id";

    struct Case {
        const char *name;
        qint64 duration;
        std::optional<int> season, episode;
        qint64 expectDuration;
        int expectSeason, expectEpisode;
    } cases[] = {
        {"duration 0 keeps the stored one", 0, std::nullopt, std::nullopt, 3000000, 2, 5},
        {"a new episode replaces both", 2900000, 3, 1, 2900000, 3, 1},
        {"an episode alone keeps the season", -1, std::nullopt, 4, 2900000, 3, 4},
    };
    qint64 position = 1000;
    for (const Case &c : cases) {
        position += 1000;
        await(repository->updateProgressById(1399, 0.5, position, c.duration, c.season, c.episode));
        const BoxValue record = stored(1399);
        EXPECT_EQ(record.value(QStringLiteral("duration_ms")).toInt(), c.expectDuration) << c.name;
        EXPECT_EQ(record.value(QStringLiteral("season_number")).toInt(), c.expectSeason) << c.name;
        EXPECT_EQ(record.value(QStringLiteral("episode_number")).toInt(), c.expectEpisode) << c.name;
        EXPECT_EQ(record.value(QStringLiteral("last_position_ms")).toInt(), position) << c.name;
        EXPECT_EQ(record.value(QStringLiteral("title")).toString(), QStringLiteral("Thrones")) << c.name;
        EXPECT_EQ(record.value(QStringLiteral("snapshot_locale")).toString(), locale) << c.name;
    }

    // A report for an id without a record creates nothing, yet the final report still reloads.
    BlocPtr<LibraryBloc> bloc(new LibraryBloc(repository));
    QSignalSpy states(bloc.get(), &BlocBase::stateChanged);
    send(*bloc, LibraryProgressTick{77, 0.5, 5000, 10000, 1, 1});
    send(*bloc, LibraryProgressFinalized{77, 0.5, 5000, 10000, 1, 1});
    EXPECT_FALSE(history()->containsKey(BoxKey(77)));
    EXPECT_EQ(states.count(), 1);
    EXPECT_TRUE(bloc->loaded());
}

TEST_F(LibraryTest, ReportsSentBackToBackNeverLoseEachOthersFields)
{
    MediaListModel series = title(60625, QStringLiteral("Rick"), QStringLiteral("tv"));
    ASSERT_TRUE(await(repository->ensureProgressRecord(series)));
    BlocPtr<LibraryBloc> bloc(new LibraryBloc(repository));
    // No waiting between them: the tick's season and duration must survive the finalize.
    bloc->add(LibraryProgressTick{60625, 0.2, 6000, 30000, 4, 7});
    bloc->add(LibraryProgressFinalized{60625, 0.6, 18000, 0, std::nullopt, std::nullopt});
    bloc->add(LibraryProgressTick{60625, 0.7, 21000, 0, std::nullopt, 8});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    restart();
    const BoxValue record = stored(60625);
    EXPECT_EQ(record.value(QStringLiteral("season_number")).toInt(), 4);
    EXPECT_EQ(record.value(QStringLiteral("episode_number")).toInt(), 8);
    EXPECT_EQ(record.value(QStringLiteral("duration_ms")).toInt(), 30000);
    EXPECT_EQ(record.value(QStringLiteral("last_position_ms")).toInt(), 21000);
}

TEST_F(LibraryTest, StartingATitleAlreadyInTheHistoryChangesNothingAndEmitsNothing)
{
    MediaListModel film = watched(10, 0.4, QStringLiteral("movie"), 60);
    film.lastPositionMs = 40000;
    ASSERT_TRUE(await(repository->ensureProgressRecord(film)));
    const BoxValue before = stored(10);
    BlocPtr<LibraryBloc> bloc(new LibraryBloc(repository));
    QSignalSpy states(bloc.get(), &BlocBase::stateChanged);
    // A series with the same id shares the record, so starting it creates nothing either.
    send(*bloc, LibraryPlaybackStarted{title(10, QStringLiteral("Series"), QStringLiteral("tv")).copyWith(0.1)});
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(stored(10), before);
}

TEST_F(LibraryTest, AnUnreadableRecordIsSkippedAndTheRestLoadNewestFirst)
{
    await(repository->ensureProgressRecord(watched(1, 0.5, QStringLiteral("movie"), 30)));
    await(repository->ensureProgressRecord(watched(2, 0.5, QStringLiteral("tv"), 5)));
    MediaListModel undated = title(3, QStringLiteral("Undated"));
    await(repository->ensureProgressRecord(undated));
    await(history()->put(BoxKey(4), BoxValue(QStringLiteral("not a record"))));
    await(history()->put(BoxKey(5), BoxValue(BoxMap{{"id", 5}, {"title", 42}})));
    restart();

    const LibraryRead read = await(repository->readLibrary());
    QList<int> ids;
    for (const MediaListModel &item : read.items)
        ids << item.id;
    EXPECT_EQ(ids, (QList<int>{2, 1, 3}));
    EXPECT_EQ(read.skipped, 2);

    BlocPtr<LibraryBloc> bloc(new LibraryBloc(repository));
    send(*bloc, LibraryLoadRequested{});
    ASSERT_TRUE(bloc->loaded());
    EXPECT_EQ(bloc->stateAs<LibraryLoaded>()->items.size(), 3);
    EXPECT_EQ(bloc->skippedRecords(), 2);
    EXPECT_TRUE(history()->containsKey(BoxKey(4))) << "reading never deletes what it cannot read";
}

TEST_F(LibraryTest, IdQueriesOfTheCollectionPage)
{
    // Newest first: id 1 is the most recent.
    const struct { int id; double progress; const char *type; } records[] = {
        {1, 0.5, "movie"},  {2, 0.01, "movie"}, {3, 0.95, "movie"},      {4, 0.3, "tv"},
        {5, 0.96, "collection"}, {6, 0.99, "tv"}, {7, 0.011, "movie"},
    };
    int minutes = 0;
    for (const auto &r : records)
        await(repository->ensureProgressRecord(watched(r.id, r.progress, QString::fromLatin1(r.type), ++minutes)));
    for (int id = 100; id < 112; ++id)
        await(repository->ensureProgressRecord(watched(id, 0.5, QStringLiteral("movie"), 100 + id)));

    const QList<int> continuing = await(repository->fetchContinueWatchingMovieIds());
    EXPECT_EQ(continuing, (QList<int>{1, 7, 100, 101, 102, 103, 104, 105, 106, 107}));
    EXPECT_EQ(await(repository->fetchWatchedMovieIds()), (QSet<int>{3, 5}));

    BoxStore::resetForTests(dir.filePath(QStringLiteral("closed")));
    EXPECT_TRUE(await(repository->fetchContinueWatchingMovieIds()).isEmpty()) << "no open box reads as empty";
    EXPECT_TRUE(await(repository->fetchLibraryItems()).isEmpty());
}

TEST_F(LibraryTest, RemovalsClearAndPlaylistEventsEndInAFreshLoadedState)
{
    for (int id : {1, 2, 3, 4})
        await(repository->ensureProgressRecord(watched(id, 0.5, QStringLiteral("movie"), id)));
    BlocPtr<LibraryBloc> bloc(new LibraryBloc(repository));
    auto ids = [&] {
        QList<int> out;
        for (const MediaListModel &item : bloc->stateAs<LibraryLoaded>()->items)
            out << item.id;
        return out;
    };

    send(*bloc, LibraryItemRemoved{2});
    EXPECT_EQ(ids(), (QList<int>{1, 3, 4}));
    send(*bloc, LibraryItemsRemoved{{1, 4, 99}});
    EXPECT_EQ(ids(), (QList<int>{3}));
    EXPECT_EQ(bloc->stateAs<LibraryLoaded>()->playlists.size(), 3) << "starters seeded by the reload";

    send(*bloc, PlaylistCreated{QStringLiteral("Mine"), QStringLiteral("favorite")});
    const QList<PlaylistModel> playlists = bloc->stateAs<LibraryLoaded>()->playlists;
    ASSERT_EQ(playlists.size(), 4);
    EXPECT_EQ(playlists.at(1).title, QStringLiteral("Mine"));
    send(*bloc, PlaylistMediaToggled{playlists.at(1).id, title(3, QStringLiteral("T3"))});
    EXPECT_TRUE(bloc->isInPlaylist(playlists.at(1).id, title(3, QStringLiteral("T3")).toJsonObject().toVariantMap()));

    for (const PlaylistModel &playlist : playlists)
        send(*bloc, PlaylistDeleted{playlist.id});
    QStringList titles;
    for (const PlaylistModel &playlist : bloc->stateAs<LibraryLoaded>()->playlists)
        titles << playlist.title;
    EXPECT_EQ(titles, (QStringList{"Weekend Binge", "Sci-Fi Masterpieces", "Blockbuster Action"}));

    send(*bloc, LibraryHistoryCleared{});
    EXPECT_TRUE(bloc->stateAs<LibraryLoaded>()->items.isEmpty());
    restart();
    EXPECT_EQ(history()->length(), 0);
}

TEST_F(LibraryTest, EveryLoadPassesThroughLoading)
{
    BlocPtr<LibraryBloc> bloc(new LibraryBloc(repository));
    std::vector<std::string> seen;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] {
        seen.push_back(bloc->loading() ? "loading" : bloc->loaded() ? "loaded" : "other");
    });
    bloc->add(LibraryLoadRequested{});
    bloc->add(LibraryLoadRequested{});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "loading"), 2);
    EXPECT_EQ(seen.back(), "loaded");
}

TEST_F(LibraryTest, RestoreMergesOrReplacesTheHistory)
{
    await(repository->ensureProgressRecord(watched(1, 0.5, QStringLiteral("movie"), 1)));
    await(repository->ensureProgressRecord(watched(2, 0.5, QStringLiteral("movie"), 2)));
    const QList<MediaListModel> file{title(2, QStringLiteral("From file")), title(3, QStringLiteral("New"))};

    EXPECT_EQ(await(repository->restoreHistory(file, false)), 1);
    EXPECT_EQ(stored(2).value(QStringLiteral("title")).toString(), QStringLiteral("T2")) << "merge never changes";
    EXPECT_EQ(history()->length(), 3);

    EXPECT_EQ(await(repository->restoreHistory(file, true)), 2);
    restart();
    EXPECT_EQ(history()->keys(), (QList<BoxKey>{BoxKey(2), BoxKey(3)}));
    EXPECT_EQ(stored(2).value(QStringLiteral("title")).toString(), QStringLiteral("From file"));
}

TEST(BoxWriteQueueTurns, ALaterTurnOfTheSameBoxWaitsForTheEarlierOne)
{
    auto first = std::make_unique<BoxWriteQueue::Turn>(QStringLiteral("queue_box"));
    await(first->ready());
    bool otherBoxRan = false;
    bool secondRan = false;
    auto other = [&]() -> QCoro::Task<> {
        BoxWriteQueue::Turn turn(QStringLiteral("another_box"));
        co_await turn.ready();
        otherBoxRan = true;
    };
    auto second = [&]() -> QCoro::Task<> {
        BoxWriteQueue::Turn turn(QStringLiteral("Queue_Box"));
        co_await turn.ready();
        secondRan = true;
    };
    auto runningOther = other();
    auto runningSecond = second();
    QCoreApplication::processEvents();
    EXPECT_TRUE(otherBoxRan);
    EXPECT_FALSE(secondRan);
    first.reset();
    EXPECT_TRUE(waitUntil([&] { return secondRan; }));
    EXPECT_TRUE(BoxWriteQueue::isIdle(QStringLiteral("queue_box")));
}

} // namespace
