// ApiClient over real HTTP on loopback against the stand-in backend's probe and backend routes.

#include "api_test_env.h"

#include "core/api/api_logger_interceptor.h"
#include "core/api/api_signature_interceptor.h"
#include "core/api/signing_settings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageAuthenticationCode>
#include <QPointer>
#include <QTimer>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

class ApiClientTest : public ApiTestBase {};

QByteArray hmac(const QByteArray &key, const QString &path, const QString &timestamp)
{
    return QMessageAuthenticationCode::hash(path.toUtf8() + ':' + timestamp.toUtf8(), key, QCryptographicHash::Sha256)
        .toHex();
}

} // namespace

TEST_F(ApiClientTest, SignsByHostAndKeyRules)
{
    struct Case {
        const char *name;
        std::map<QString, std::optional<QString>> env;
        const char *host;
        bool signedExpected;
        // Which key the signature must use: "server" (the backend's), "empty", "fallback".
        const char *key;
    };
    const Case cases[] = {
        {"configured hosts match", {}, "127.0.0.1", true, "server"},
        {"unrelated host not signed", {{"BACKEND_HOST", "backend.example"}, {"TMDB_HOST", "tmdb.example"}},
         "localhost", false, ""},
        {"missing BACKEND_HOST signs every host", {{"BACKEND_HOST", std::nullopt}, {"TMDB_HOST", "tmdb.example"}},
         "localhost", true, "server"},
        {"missing TMDB_HOST signs every host", {{"TMDB_HOST", std::nullopt}, {"BACKEND_HOST", "backend.example"}},
         "localhost", true, "server"},
        {"empty key signs with the empty key", {{"BACKEND_SECRET_KEY", ""}}, "127.0.0.1", true, "empty"},
        {"missing key signs with the fallback", {{"BACKEND_SECRET_KEY", std::nullopt}}, "127.0.0.1", true,
         "fallback"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString serverKey = [] {
            useEnv({});
            return DotEnv::get(QStringLiteral("BACKEND_SECRET_KEY"));
        }();
        useEnv(c.env);
        auto api = ApiClient::create();
        RequestOptions options;
        options.cache = CacheOptions::noCache();
        const ApiResponse response = await(api->get(probe(QStringLiteral("/probe/sign/a%20b?x=1"), QLatin1String(c.host)), options));
        const QJsonObject body = response.object();
        EXPECT_EQ(body.value("rawPath").toString(), QStringLiteral("/probe/sign/a%20b"));
        const QString signature = body.value("signature").toString();
        const QString timestamp = body.value("timestamp").toString();
        if (!c.signedExpected) {
            EXPECT_TRUE(signature.isEmpty());
            EXPECT_TRUE(timestamp.isEmpty());
            continue;
        }
        ASSERT_EQ(signature.size(), 64);
        EXPECT_NEAR(timestamp.toLongLong(), QDateTime::currentMSecsSinceEpoch(), 60000);
        QByteArray key;
        if (QLatin1String(c.key) == QLatin1String("server"))
            key = serverKey.toUtf8();
        else if (QLatin1String(c.key) == QLatin1String("fallback"))
            key = QByteArray(signing_settings::fallbackKey);
        EXPECT_EQ(signature.toLatin1(), hmac(key, QStringLiteral("/probe/sign/a%20b"), timestamp));
        EXPECT_EQ(body.value("signatureValid").toBool(), QLatin1String(c.key) == QLatin1String("server"));
    }
}

TEST_F(ApiClientTest, QueryIsNotSigned)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    ApiSignatureInterceptor::setClock([now] { return now; });
    auto api = ApiClient::create();
    RequestOptions options;
    options.cache = CacheOptions::noCache();
    const auto first = await(api->get(probe(QStringLiteral("/probe/query?page=1")), options)).object();
    const auto second = await(api->get(probe(QStringLiteral("/probe/query?page=2&q=x")), options)).object();
    ApiSignatureInterceptor::setClock(nullptr);
    EXPECT_EQ(first.value("timestamp"), second.value("timestamp"));
    EXPECT_EQ(first.value("signature"), second.value("signature"));
    EXPECT_TRUE(first.value("signatureValid").toBool());
    EXPECT_TRUE(second.value("signatureValid").toBool());
}

TEST_F(ApiClientTest, BackendRejectsUnsignedAndAcceptsSigned)
{
    // Signed by the client: accepted.
    auto api = ApiClient::create();
    const QString flags = DotEnv::get(QStringLiteral("BACKEND_URL")) + QStringLiteral("/api/app/feature-flags");
    RequestOptions options;
    options.cache = CacheOptions::noCache();
    EXPECT_EQ(await(api->get(flags, options)).status, 200);
    // Not signed (host does not qualify): 401 reaches the caller as an HTTP status error.
    useEnv({{"BACKEND_HOST", "backend.example"}, {"TMDB_HOST", "tmdb.example"}});
    QString unsignedAddress = flags;
    unsignedAddress.replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    const ApiError error = failureOf(api->get(unsignedAddress, options));
    EXPECT_EQ(error.kind(), ApiError::Kind::HttpStatus);
    EXPECT_EQ(error.status(), 401);
}

TEST_F(ApiClientTest, DefaultsBaseAddressAndHeaders)
{
    useEnv({{"TMDB_BASE_URL", backend->baseUrl() + QStringLiteral("/probe/base")}});
    auto api = ApiClient::create();
    RequestOptions options;
    options.cache = CacheOptions::noCache();
    options.headers = {{"X-Extra", "1"}};
    const auto body = await(api->get(QStringLiteral("/movie/550?language=en"), options)).object();
    EXPECT_EQ(body.value("rawPath").toString(), QStringLiteral("/probe/base/movie/550"));
    const QJsonObject headers = body.value("headers").toObject();
    EXPECT_EQ(headers.value("content-type").toString(), QStringLiteral("application/json"));
    EXPECT_EQ(headers.value("x-extra").toString(), QStringLiteral("1"));

    // A full address ignores the base; POST sends the JSON body.
    const auto posted = await(api->post(probe(QStringLiteral("/probe/post")), QJsonValue(QJsonObject{{"a", 1}}), options))
                            .object();
    EXPECT_EQ(posted.value("method").toString(), QStringLiteral("POST"));
    EXPECT_EQ(posted.value("body").toString(), QStringLiteral(R"({"a":1})"));
}

TEST_F(ApiClientTest, TypedFailures)
{
    auto api = ApiClient::create();
    RequestOptions quick;
    quick.cache = CacheOptions::noCache();
    quick.receiveTimeout = 300ms;

    backend->setFault(QStringLiteral("/probe/slow"), 0, 3000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(failureOf(api->get(probe(QStringLiteral("/probe/slow")), quick)).kind(), ApiError::Kind::Timeout);
    EXPECT_LT(clock.elapsed(), 2500);

    EXPECT_EQ(failureOf(api->get(probe(QStringLiteral("/probe/junk?junk=1")), quick)).kind(), ApiError::Kind::BadJson);
    RequestOptions bytes = quick;
    bytes.responseType = ResponseType::Bytes;
    EXPECT_TRUE(await(api->get(probe(QStringLiteral("/probe/junk?junk=1")), bytes)).body.startsWith("<html>"));

    const ApiError missing = failureOf(api->get(probe(QStringLiteral("/probe/missing?status=404")), quick));
    EXPECT_EQ(missing.kind(), ApiError::Kind::HttpStatus);
    EXPECT_EQ(missing.status(), 404);
    EXPECT_TRUE(missing.body().contains("rawPath"));

    // A closed port: connection error.
    EXPECT_EQ(failureOf(api->get(QStringLiteral("http://127.0.0.1:1/nothing"), quick)).kind(),
              ApiError::Kind::Connection);
}

TEST_F(ApiClientTest, CancelTokenAbortsTheRequest)
{
    auto api = ApiClient::create();
    backend->setFault(QStringLiteral("/probe/cancel"), 0, 3000);
    CancelToken token;
    RequestOptions options;
    options.cancelToken = token;
    QTimer::singleShot(100, [token]() mutable { token.cancel(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(failureOf(api->get(probe(QStringLiteral("/probe/cancel")), options)).kind(), ApiError::Kind::Cancelled);
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST_F(ApiClientTest, ARequestWhoseContextGoesEndsWithACancellation)
{
    auto api = ApiClient::create();
    backend->setFault(QStringLiteral("/probe/gone"), 0, 3000);
    auto *caller = new QObject;
    // Lives in the awaiting frame: its end shows the frame finished rather than stayed parked.
    struct FrameEnd {
        bool *ended;
        ~FrameEnd() { *ended = true; }
    };
    bool frameEnded = false;
    std::optional<ApiError::Kind> failure;
    auto run = [&]() -> QCoro::Task<> {
        FrameEnd end{&frameEnded};
        try {
            co_await api->get(probe(QStringLiteral("/probe/gone")), RequestOptions::boundTo(caller));
        } catch (const ApiError &error) {
            failure = error.kind();
        }
    };
    QElapsedTimer clock;
    clock.start();
    auto task = run();
    QTimer::singleShot(50, [caller] { delete caller; });
    ASSERT_TRUE(waitUntil([&] { return frameEnded; }, 2000ms));
    EXPECT_LT(clock.elapsed(), 2500) << "aborted, not waited out";
    EXPECT_EQ(failure, ApiError::Kind::Cancelled);

    // A context already gone sends nothing; a live one changes nothing; none binds nothing.
    backend->clearRequests();
    RequestOptions gone;
    gone.withContext(nullptr);
    EXPECT_EQ(failureOf(api->get(probe(QStringLiteral("/probe/never")), gone)).kind(), ApiError::Kind::Cancelled);
    EXPECT_TRUE(backend->requests().isEmpty());
    QObject alive;
    EXPECT_EQ(await(api->get(probe(QStringLiteral("/probe/alive")), RequestOptions::boundTo(&alive))).status, 200);
    EXPECT_EQ(await(api->get(probe(QStringLiteral("/probe/alive")), RequestOptions::boundTo(nullptr))).status, 200);
}

TEST_F(ApiClientTest, ClientMayGoAwayWhileItsRequestRuns)
{
    auto api = ApiClient::create();
    backend->setFault(QStringLiteral("/probe/orphan"), 0, 200);
    auto task = api->get(probe(QStringLiteral("/probe/orphan")));
    api.reset();
    EXPECT_EQ(await(std::move(task)).status, 200);
}

TEST(ApiLogger, IsOffAndNeverPrintsSecrets)
{
    ApiLoggerInterceptor logger;
    EXPECT_FALSE(logger.enabled());
    const QString text = ApiLoggerInterceptor::describeHeaders(
        {{"X-Signature", "abcdef0123"}, {"Authorization", "Bearer tok123"}, {"X-Timestamp", "1700000000000"},
         {"Accept", "application/json"}});
    EXPECT_FALSE(text.contains(QStringLiteral("abcdef0123")));
    EXPECT_FALSE(text.contains(QStringLiteral("tok123")));
    EXPECT_TRUE(text.contains(QStringLiteral("application/json")));
}
