// The response cache: fresh answers without the network, revalidation, the error step,
// per-request options, persistence across a restart and damaged files.

#include "api_test_env.h"

#include <QDir>
#include <QDirIterator>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// The tests tell a replayed answer from a fetched one by the hits number in the body: a stored
// body repeats its old count, while a new fetch brings the next one.
class ResponseCacheTest : public ApiTestBase {
protected:
    // toInt gives 0 when hits is absent or not a number, so an unexpected body cannot pass for the
    // 1 or 2 that the tests look for.
    static int hitsIn(const ApiResponse &response) { return response.object().value("hits").toInt(); }
};

} // namespace

TEST_F(ResponseCacheTest, FreshEntryIsServedWithoutTheNetworkOrASignature)
{
    auto api = ApiClient::create();
    const QString address = probe(QStringLiteral("/probe/fresh?cc=max-age%3D600"));
    const ApiResponse first = await(api->get(address));
    EXPECT_FALSE(first.fromCache);
    EXPECT_FALSE(first.object().value("signature").toString().isEmpty());
    // With the record emptied here, the count of 0 below covers what came after the first answer
    // and shows that the second get stayed off the network.
    backend->clearRequests();

    const ApiResponse second = await(ApiClient::create()->get(address)); // another client, same store
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(hitsIn(second), 1);
    EXPECT_EQ(hitsOn(QStringLiteral("/probe/fresh")), 0);

    // Another query is another entry.
    EXPECT_FALSE(await(api->get(probe(QStringLiteral("/probe/fresh?cc=max-age%3D600&page=2")))).fromCache);
}

// The no-cache answer may not be reused without asking, and its ETag gives the second request
// something to ask with. The caller must end up with the stored body, still marked with hit 1.
TEST_F(ResponseCacheTest, StaleEntryIsRevalidatedAndA304TakesTheStoredAnswer)
{
    auto api = ApiClient::create();
    // Under the shared options and under per-request options alike.
    RequestOptions perRequest;
    // Setting cache is what makes options per-request; the plain RequestOptions{} of the first
    // round leaves it unset, so the shared ones apply.
    perRequest.cache = CacheOptions::standard(std::nullopt);
    for (const RequestOptions &options : {RequestOptions{}, perRequest}) {
        SCOPED_TRACE(options.cache ? "per-request" : "shared");
        // Both rounds expect exactly two recorded requests; without this the second round would
        // find four.
        backend->clearRequests();
        // The per number gives the two rounds separate entries. With one address, the second round
        // would begin with the answer stored by the first.
        const QString address = probe(QStringLiteral("/probe/etag?etag=%22v1%22&cc=no-cache&per=")
                                      + (options.cache ? QStringLiteral("1") : QStringLiteral("0")));
        EXPECT_EQ(hitsIn(await(api->get(address, options))), 1);
        const ApiResponse second = await(api->get(address, options));
        EXPECT_TRUE(second.fromCache);
        // The caller sees the status of the stored answer, not the 304 that confirmed it.
        EXPECT_EQ(second.status, 200);
        EXPECT_EQ(hitsIn(second), 1); // the stored body
        const QJsonArray seen = backend->requests();
        // ASSERT stops here if the record is empty, because last() below needs at least one
        // element.
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen.last().toObject().value("headers").toObject().value("if-none-match").toString(),
                  QStringLiteral("\"v1\""));
    }

    // Without validators a stale entry is simply fetched again.
    const QString plain = probe(QStringLiteral("/probe/plain"));
    EXPECT_EQ(hitsIn(await(api->get(plain))), 1);
    EXPECT_EQ(hitsIn(await(api->get(plain))), 2);
}

// An answer is stored first, then the same path is made to fail. For 404, 400 and no response the
// stored answer comes back; 401, 403, 500 and 503 reach the caller as ApiError.
TEST_F(ResponseCacheTest, ErrorStepUnderTheSharedOptions)
{
    struct Case {
        const char *path;
        int status;      // 0 with a delay: no response at all
        bool storedExpected;
    };
    const Case cases[] = {
        {"/probe/err404", 404, true},   {"/probe/err500", 500, false}, {"/probe/err401", 401, false},
        {"/probe/err503", 503, false},  {"/probe/err403", 403, false}, {"/probe/err400", 400, true},
        {"/probe/errnone", 0, true},
    };
    auto api = ApiClient::create();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QString address = probe(QLatin1String(c.path));
        ASSERT_EQ(hitsIn(await(api->get(address))), 1);
        // For status 0 the backend is given a delay of 2000, far beyond the 300ms receive time-out
        // below, so the client gives up before an answer comes. The other cases pass a delay of 0
        // and fail by their status.
        backend->setFault(QLatin1String(c.path), c.status, c.status == 0 ? 2000 : 0);
        RequestOptions options; // time-out only; cache options stay the shared ones
        options.receiveTimeout = 300ms;
        try {
            const ApiResponse response = await(api->get(address, options));
            // Whether get returns or throws picks the branch, and both branches check that this
            // outcome was the expected one, so neither can pass unnoticed.
            EXPECT_TRUE(c.storedExpected);
            EXPECT_TRUE(response.fromCache);
            EXPECT_EQ(hitsIn(response), 1);
        } catch (const ApiError &error) {
            EXPECT_FALSE(c.storedExpected) << error.what();
            EXPECT_EQ(error.status(), c.status);
        }
    }
}

// The answer does get stored under the per-request options, as the last step shows by reading it
// back; yet the time-out, the 404 and the 503 must all surface as errors.
TEST_F(ResponseCacheTest, PerRequestOptionsNeverAnswerAFailureFromTheCache)
{
    auto api = ApiClient::create();
    RequestOptions options;
    options.cache = CacheOptions::standard(24h);
    options.receiveTimeout = 300ms;
    const QString address = probe(QStringLiteral("/probe/daily"));
    ASSERT_EQ(hitsIn(await(api->get(address, options))), 1);

    for (int status : {0, 404, 503}) {
        SCOPED_TRACE(status);
        backend->setFault(QStringLiteral("/probe/daily"), status, status == 0 ? 2000 : 0);
        EXPECT_THROW(await(api->get(address, options)), ApiError);
    }
    // The shared options would still have answered from the same store.
    backend->setFault(QStringLiteral("/probe/daily"), 404);
    // The fault is now 404 and not the 503 left by the loop, because the shared options replay a
    // stored answer for 404 but pass a 503 on.
    EXPECT_TRUE(await(api->get(address)).fromCache);
}

// A case is sent twice, and the second answer must be a new fetch with hit 2. The cases use
// separate paths, so their counts all start at 1.
TEST_F(ResponseCacheTest, WhatIsNeverStored)
{
    auto api = ApiClient::create();
    struct Case {
        const char *name;
        // A function and not a ready task, since a case is sent twice and the second call has to
        // start a request of its own.
        std::function<QCoro::Task<ApiResponse>()> send;
    };
    RequestOptions noCache;
    noCache.cache = CacheOptions::noCache();
    RequestOptions bearerA, bearerB;
    bearerA.headers = {{"Authorization", "Bearer a"}};
    bearerB.headers = {{"Authorization", "Bearer b"}};
    // Three of the cases carry max-age=600, which alone would keep the answer fresh for ten
    // minutes. It is therefore the method, the option or the Vary header that keeps them out.
    const Case cases[] = {
        {"POST", [&] { return api->post(probe(QStringLiteral("/probe/p?cc=max-age%3D600")), QByteArray("{}")); }},
        {"no caching option", [&] { return api->get(probe(QStringLiteral("/probe/n?cc=max-age%3D600")), noCache); }},
        {"no-store answer", [&] { return api->get(probe(QStringLiteral("/probe/s?cc=no-store")), {}); }},
        {"Vary *", [&] { return api->get(probe(QStringLiteral("/probe/v?cc=max-age%3D600&vary=*")), {}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hitsIn(await(c.send())), 1);
        const ApiResponse again = await(c.send());
        EXPECT_FALSE(again.fromCache);
        EXPECT_EQ(hitsIn(again), 2);
    }

    // One credential's answer is never served to another.
    const QString address = probe(QStringLiteral("/probe/auth?cc=max-age%3D600"));
    // The order matters: bearer a stores an answer and gets it back, then the same address must
    // miss for bearer b and for a request without credentials, although the entry is still fresh.
    EXPECT_FALSE(await(api->get(address, bearerA)).fromCache);
    EXPECT_TRUE(await(api->get(address, bearerA)).fromCache);
    EXPECT_FALSE(await(api->get(address, bearerB)).fromCache);
    EXPECT_FALSE(await(api->get(address)).fromCache);

    // A bad JSON answer is not stored.
    const QString junk = probe(QStringLiteral("/probe/j?cc=max-age%3D600&junk=1"));
    EXPECT_THROW(await(api->get(junk)), ApiError);
    EXPECT_THROW(await(api->get(junk)), ApiError);
    // Two errors alone could also come from a stored bad answer; the count of 2 shows that the
    // second get reached the backend again.
    EXPECT_EQ(hitsOn(QStringLiteral("/probe/j")), 2);
}

// One entry goes through a restart, damage, truncation and expiry in turn. The steps build on each
// other: a miss fetches the answer again and so leaves a good entry for the next step.
TEST_F(ResponseCacheTest, SurvivesARestartAndDropsExpiredOrDamagedEntries)
{
    const QString address = probe(QStringLiteral("/probe/restart?cc=max-age%3D3600"));
    EXPECT_FALSE(await(ApiClient::create()->get(address)).fromCache);
    const QString folder = ApiClient::cacheOptions().store->directory();

    // A restart: the process-wide options and the store are built again from disk.
    ApiClient::resetCacheOptions();
    EXPECT_TRUE(await(ApiClient::create()->get(address)).fromCache);

    // Damaged files (torn write, garbage, a left-over temporary) read as misses, never as answers.
    QStringList entries = QDir(folder).entryList({QStringLiteral("*.entry")}, QDir::Files);
    // Exactly one entry means that the file changed below is the one for this address.
    ASSERT_EQ(entries.size(), 1);
    const QString entryPath = folder + u'/' + entries.first();
    QFile file(entryPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // XOR with a non-zero mask is sure to change the byte and leaves the length alone, so the
    // damage can be noticed from the content but not from the size.
    bytes[bytes.size() - 40] = char(bytes[bytes.size() - 40] ^ 0x5a);
    // readAll left the position at the end; without the seek the write would append and the
    // original bytes would stay intact.
    file.seek(0);
    file.write(bytes);
    file.close();
    QFile leftover(folder + QStringLiteral("/abc.entry.Xy12"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("partial");
    leftover.close();
    // The rebuilt store meets the damaged entry and the left-over file as a new process would.
    ApiClient::resetCacheOptions();
    const ApiResponse refetched = await(ApiClient::create()->get(address));
    EXPECT_FALSE(refetched.fromCache);
    EXPECT_EQ(refetched.object().value("hits").toInt(), 2);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/abc.entry.Xy12")));

    // Truncated to half: a miss again, then stored anew.
    QFile torn(entryPath);
    ASSERT_TRUE(torn.open(QIODevice::ReadWrite));
    torn.resize(torn.size() / 2);
    torn.close();
    // There is no reset this time, so the running store itself has to notice the cut file when it
    // is asked for the entry.
    EXPECT_FALSE(await(ApiClient::create()->get(address)).fromCache);
    EXPECT_TRUE(await(ApiClient::create()->get(address)).fromCache);

    // Beyond the 7-day staleness limit the entry is dropped when the store is created.
    ResponseCacheStore::setClock([] { return QDateTime::currentMSecsSinceEpoch() + 8LL * 24 * 3600 * 1000; });
    // The clock has to move before the store is rebuilt, as the age check runs at creation. Eight
    // days on, the entry is past the limit even if counted from the end of its one hour of
    // freshness.
    ApiClient::resetCacheOptions();
    EXPECT_EQ(ApiClient::cacheOptions().store->count(), 0);
}

// The fault is a 404, which the shared options answer from the store, so age alone decides: 6 days
// is within the 7-day limit and 8 days is beyond it.
TEST_F(ResponseCacheTest, StalenessLimitBoundsTheErrorFallback)
{
    auto api = ApiClient::create();
    const QString address = probe(QStringLiteral("/probe/week"));
    ASSERT_EQ(hitsIn(await(api->get(address))), 1);
    backend->setFault(QStringLiteral("/probe/week"), 404);
    ResponseCacheStore::setClock([] { return QDateTime::currentMSecsSinceEpoch() + 6LL * 24 * 3600 * 1000; });
    EXPECT_TRUE(await(api->get(address)).fromCache);
    ResponseCacheStore::setClock([] { return QDateTime::currentMSecsSinceEpoch() + 8LL * 24 * 3600 * 1000; });
    // Both clocks count from the real time, so the second shift replaces the first. The fallback
    // on day 6 must not renew the entry either: it would then be 2 days old here and still be
    // served.
    EXPECT_THROW(await(api->get(address)), ApiError);
}
