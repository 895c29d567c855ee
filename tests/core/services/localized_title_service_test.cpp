// Title re-localisation over real box files against the stand-in TMDB on loopback.

#include "core/api/api_test_env.h"
#include "core/services/localized_title_service.h"
#include "core/storage/box.h"
#include "core/library/library_repository.h"

#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray boxKey(32, '\x44');

// The stand-in's catalogue: 14 films and 6 series.
const QList<int> films = {550, 603, 604, 605, 700, 701, 702, 703, 704, 705, 706, 707, 708, 709};
const QList<int> series = {42, 1399, 1400, 1401, 1402, 1403};

BoxValue record(int id, const QString &type, const QString &locale, const QString &title = QStringLiteral("Old"))
{
    BoxMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("overview"), QStringLiteral("old overview"));
    if (!type.isEmpty())
        map.insert(QStringLiteral("media_type"), type);
    map.insert(QStringLiteral("progress"), 0.1);
    if (!locale.isEmpty())
        map.insert(QStringLiteral("snapshot_locale"), locale);
    return BoxValue(std::move(map));
}

class LocalizedTitleTest : public ApiTestBase {
protected:
    void SetUp() override
    {
        ApiTestBase::SetUp();
        BoxStore::resetForTests(boxes.path());
        for (const char *name : {"library_box", "playlists_box"})
            await(BoxStore::openBox(QString::fromLatin1(name), std::make_shared<const BoxCipher>(boxKey)));
        await(BoxStore::openBox(QStringLiteral("watchlist_box")));
        owned = std::make_unique<LocalizedTitleService>(ApiClient::create());
    }
    void TearDown() override
    {
        BoxStore::resetForTests(boxes.path());
        ApiTestBase::TearDown();
    }
    static BoxPtr box(const char *name) { return BoxStore::box(QString::fromLatin1(name)); }

    // The TMDB title requests the backend saw, in order.
    static QJsonArray titleRequests()
    {
        QJsonArray out;
        for (const auto &entry : backend->requests()) {
            const QString path = entry.toObject().value(QStringLiteral("path")).toString();
            if (path.startsWith(QStringLiteral("/tmdb/3/movie/")) || path.startsWith(QStringLiteral("/tmdb/3/tv/")))
                out.append(entry);
        }
        return out;
    }

    QTemporaryDir boxes;
    std::unique_ptr<LocalizedTitleService> owned;
    LocalizedTitleService &service() { return *owned; }
};

TEST_F(LocalizedTitleTest, TwentyStaleTitlesGoOutInBatchesOfEightAndKeepWritesMadeMeanwhile)
{
    for (int id : films)
        await(box("library_box")->put(BoxKey(id), record(id, QStringLiteral("movie"), QStringLiteral("en"))));
    for (int id : series)
        await(box("library_box")->put(BoxKey(id), record(id, QStringLiteral("tv"), QStringLiteral("en"))));
    backend->setFault(QStringLiteral("/tmdb/3/*"), 0, 250); // every answer takes a while

    // Sampled while the run goes on: requests seen by the backend against records rewritten.
    auto rewritten = [] {
        int count = 0;
        for (const BoxValue &value : box("library_box")->values())
            count += value.value(QStringLiteral("snapshot_locale")).toString() == u"de";
        return count;
    };
    std::vector<std::pair<int, int>> samples;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        // In this order: the log is read over HTTP while the run goes on, and writes only grow.
        const int seen = int(titleRequests().size());
        samples.emplace_back(seen, rewritten());
    });
    sampler.start(30);

    // Midway, the player writes progress of a title of the last batch and one title is removed.
    LibraryRepository library;
    bool touched = false;
    QTimer midway;
    midway.setSingleShot(true);
    QObject::connect(&midway, &QTimer::timeout, [&] {
        library.updateProgressById(1403, 0.75, 1000, 2000, 1, 2);
        library.removeFromLibrary(709);
        touched = true;
    });
    midway.start(100);

    const int count = await(service().refreshStaleTitles(QStringLiteral("de")), std::chrono::seconds(30));
    sampler.stop();
    ASSERT_TRUE(touched);

    EXPECT_EQ(count, 19) << "the removed title is not written back";
    const QJsonArray requests = titleRequests();
    ASSERT_EQ(requests.size(), 20);
    for (const auto &entry : requests)
        EXPECT_EQ(entry.toObject().value(QStringLiteral("query")).toObject().value(QStringLiteral("language")).toString(),
                  QStringLiteral("de"));
    // No request of a batch goes out before the whole previous batch is written.
    for (const auto &[seen, written] : samples) {
        EXPECT_LE(seen, 20);
        if (seen > 8) {
            EXPECT_GE(written, 8) << seen << " requests with only " << written << " written";
        }
        if (seen > 16) {
            EXPECT_GE(written, 15) << seen << " requests with only " << written << " written";
        }
        if (written < 8) {
            EXPECT_LE(seen, 8);
        }
    }

    const BoxValue ticked = box("library_box")->get(BoxKey(1403));
    EXPECT_DOUBLE_EQ(ticked.value(QStringLiteral("progress")).toDouble(), 0.75) << "the progress write survived";
    EXPECT_EQ(ticked.value(QStringLiteral("snapshot_locale")).toString(), QStringLiteral("de"));
    EXPECT_TRUE(box("library_box")->get(BoxKey(709)).isNull()) << "a removed title stays removed";
    EXPECT_NE(box("library_box")->get(BoxKey(550)).value(QStringLiteral("title")).toString(), QStringLiteral("Old"));

    // Everything now carries the language: a second run sends nothing.
    backend->clearRequests();
    EXPECT_EQ(await(service().refreshStaleTitles(QStringLiteral("de"))), 0);
    EXPECT_EQ(titleRequests().size(), 0);
}

TEST_F(LocalizedTitleTest, WhatIsFetchedAndHow)
{
    // English target: no language parameter. No media type but a season: a series.
    await(box("library_box")->put(BoxKey(550), record(550, QStringLiteral("movie"), QStringLiteral("hi"))));
    BoxValue bare = record(1399, QString(), QString());
    BoxMap withSeason = bare.toMap();
    withSeason.insert(QStringLiteral("season_number"), 2);
    await(box("watchlist_box")->put(BoxKey(1399), BoxValue(withSeason)));
    // Never fetched: a collection, a record already in English, an unknown id.
    await(box("watchlist_box")->put(QStringLiteral("collection_10"), record(10, QStringLiteral("collection"), QString())));
    await(box("library_box")->put(BoxKey(603), record(603, QStringLiteral("movie"), QStringLiteral("en"))));
    await(box("library_box")->put(BoxKey(999999), record(999999, QStringLiteral("movie"), QStringLiteral("de"))));

    const int count = await(service().refreshStaleTitles(QStringLiteral("en")));
    EXPECT_EQ(count, 2);

    QStringList paths;
    for (const auto &entry : titleRequests()) {
        paths << entry.toObject().value(QStringLiteral("path")).toString();
        EXPECT_FALSE(entry.toObject().value(QStringLiteral("query")).toObject().contains(QStringLiteral("language")));
    }
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"/tmdb/3/movie/550", "/tmdb/3/movie/999999", "/tmdb/3/tv/1399"}));
    const BoxValue film = box("library_box")->get(BoxKey(550));
    EXPECT_EQ(film.value(QStringLiteral("title")).toString(), QStringLiteral("Paper Fists"));
    EXPECT_EQ(film.value(QStringLiteral("snapshot_locale")).toString(), QStringLiteral("en"));
    EXPECT_EQ(box("watchlist_box")->get(BoxKey(1399)).value(QStringLiteral("title")).toString(), QStringLiteral("Crowns of Ash"));
    EXPECT_EQ(box("library_box")->get(BoxKey(999999)).value(QStringLiteral("title")).toString(), QStringLiteral("Old"))
        << "a failed fetch leaves the record as it was";
}

TEST_F(LocalizedTitleTest, PlaylistItemsAreRewrittenInThePlaylistAsStoredNow)
{
    BoxMap playlist;
    playlist.insert(QStringLiteral("id"), QStringLiteral("p1"));
    playlist.insert(QStringLiteral("title"), QStringLiteral("Weekend"));
    playlist.insert(QStringLiteral("mediaItems"),
                    BoxValue::list({record(550, QStringLiteral("movie"), QStringLiteral("en")),
                                    record(1400, QStringLiteral("tv"), QStringLiteral("en")),
                                    record(701, QStringLiteral("movie"), QStringLiteral("hi"))}));
    await(box("playlists_box")->put(QStringLiteral("p1"), BoxValue(playlist)));
    backend->setFault(QStringLiteral("/tmdb/3/*"), 0, 200);

    // While the fetches run the user removes the first item and renames the playlist.
    QTimer midway;
    midway.setSingleShot(true);
    QObject::connect(&midway, &QTimer::timeout, [] {
        BoxMap changed = box("playlists_box")->get(QStringLiteral("p1")).toMap();
        changed.insert(QStringLiteral("title"), QStringLiteral("Renamed"));
        BoxList items = changed.value(QStringLiteral("mediaItems")).toList();
        items.removeAt(0);
        changed.insert(QStringLiteral("mediaItems"), BoxValue::list(items));
        box("playlists_box")->put(QStringLiteral("p1"), BoxValue(changed));
    });
    midway.start(60);

    EXPECT_EQ(await(service().refreshStaleTitles(QStringLiteral("hi"))), 1);
    const BoxValue stored = box("playlists_box")->get(QStringLiteral("p1"));
    EXPECT_EQ(stored.value(QStringLiteral("title")).toString(), QStringLiteral("Renamed"));
    const BoxList items = stored.value(QStringLiteral("mediaItems")).toList();
    ASSERT_EQ(items.size(), 2) << "the removed item stays removed";
    EXPECT_EQ(items.at(0).value(QStringLiteral("id")).toInt(), 1400);
    EXPECT_EQ(items.at(0).value(QStringLiteral("snapshot_locale")).toString(), QStringLiteral("hi"));
    EXPECT_EQ(items.at(1).value(QStringLiteral("snapshot_locale")).toString(), QStringLiteral("hi")) << "already in hi";
}

TEST_F(LocalizedTitleTest, ACallDuringARunJoinsIt)
{
    for (int id : films.mid(0, 4))
        await(box("library_box")->put(BoxKey(id), record(id, QStringLiteral("movie"), QStringLiteral("en"))));
    backend->setFault(QStringLiteral("/tmdb/3/*"), 0, 150);
    auto first = service().refreshStaleTitles(QStringLiteral("es"));
    auto second = service().refreshStaleTitles(QStringLiteral("es"));
    EXPECT_EQ(await(std::move(first)), 4);
    EXPECT_EQ(await(std::move(second)), 4);
    EXPECT_EQ(titleRequests().size(), 4) << "one run, not two";
}

TEST_F(LocalizedTitleTest, ClosedPlaylistsBoxContributesNothingAndIsNotOpened)
{
    await(BoxStore::closeBox(QStringLiteral("playlists_box")));
    await(BoxStore::closeBox(QStringLiteral("library_box")));
    EXPECT_EQ(await(service().refreshStaleTitles(QStringLiteral("de"))), 0);
    EXPECT_FALSE(BoxStore::isBoxOpen(QStringLiteral("playlists_box")));
    EXPECT_FALSE(BoxStore::isBoxOpen(QStringLiteral("library_box"))) << "an encrypted box is never opened without its key";
}

} // namespace
