// Usage events against the stand-in backend, which records what it accepted (signed requests only).

#include "core/api/api_test_env.h"
#include "core/storage/box.h"
#include "core/analytics/data/analytics_repository.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class AnalyticsTest : public ApiTestBase {
protected:
    void SetUp() override
    {
        ApiTestBase::SetUp();
        api = ApiClient::create();
        eventsBefore = events().size(); // the backend's list only grows during a run
        restart();
    }
    void TearDown() override
    {
        BoxStore::resetForTests(boxes.path());
        ApiTestBase::TearDown();
    }

    void restart()
    {
        BoxStore::resetForTests(boxes.path());
        await(BoxStore::openBox(QString::fromLatin1(AnalyticsRepository::boxName),
                                std::make_shared<const BoxCipher>(QByteArray(32, '\x11'))));
        repository = std::make_shared<AnalyticsRepository>(std::make_shared<AnalyticsApiService>(api));
    }

    QJsonArray events() const
    {
        RequestOptions options;
        options.cache = CacheOptions::noCache();
        const QJsonArray all =
            await(api->get(backend->baseUrl() + QStringLiteral("/backend-control/analytics"), options)).array();
        return all;
    }
    QJsonArray newEvents() const
    {
        const QJsonArray all = events();
        QJsonArray fresh;
        for (qsizetype i = eventsBefore; i < all.size(); ++i)
            fresh.append(all.at(i));
        return fresh;
    }

    QTemporaryDir boxes;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<AnalyticsRepository> repository;
    qsizetype eventsBefore = 0;
};

} // namespace

TEST_F(AnalyticsTest, FirstStartMakesTheIdOnceAndSendsTheVersionOnlyThen)
{
    await(repository->sendEvent(AnalyticsEvent::appOpen));
    await(repository->sendEvent(AnalyticsEvent::playStart,
                                {.mediaId = QStringLiteral("550"), .mediaType = QStringLiteral("movie"),
                                 .serverId = QStringLiteral("server_2")}));
    const QJsonArray first = newEvents();
    ASSERT_EQ(first.size(), 2);
    const QString id = first.at(0).toObject().value("installationId").toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^vl_\\d{13}_[0-9a-f]{16}$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(first.at(1).toObject().value("installationId").toString(), id);
    EXPECT_EQ(first.at(0).toObject().value("__body").toString(),
              QStringLiteral(R"({"installationId":"%1","event":"app_open","appVersion":"%2"})")
                  .arg(id, AnalyticsRepository::platformVersion()));
    EXPECT_EQ(first.at(1).toObject().value("__body").toString(),
              QStringLiteral(R"({"installationId":"%1","event":"play_start","mediaId":"550","mediaType":"movie",)"
                             R"("serverId":"server_2","appVersion":"%2"})")
                  .arg(id, AnalyticsRepository::platformVersion()));
    const BoxPtr box = BoxStore::box(QString::fromLatin1(AnalyticsRepository::boxName));
    EXPECT_EQ(box->get(QString::fromLatin1(AnalyticsRepository::idKey)).toString(), id);

    // A second start reuses the id and sends no version.
    restart();
    eventsBefore = events().size();
    await(repository->sendEvent(AnalyticsEvent::search, {.query = QString()}));
    const QJsonArray second = newEvents();
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.at(0).toObject().value("__body").toString(),
              QStringLiteral(R"({"installationId":"%1","event":"search"})").arg(id));
    EXPECT_EQ(await(repository->getInstallationId()), id);
}

TEST_F(AnalyticsTest, EventsSentTogetherOnTheFirstRunShareOneId)
{
    auto a = repository->sendEvent(AnalyticsEvent::mediaView, {.mediaId = QStringLiteral("1"), .mediaType = QStringLiteral("tv")});
    auto b = repository->sendEvent(AnalyticsEvent::download, {.mediaId = QStringLiteral("2"), .mediaType = QStringLiteral("movie")});
    await(std::move(a));
    await(std::move(b));
    const QJsonArray sent = newEvents();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).toObject().value("installationId"), sent.at(1).toObject().value("installationId"));
    QStringList names{sent.at(0).toObject().value("event").toString(), sent.at(1).toObject().value("event").toString()};
    names.sort();
    EXPECT_EQ(names, (QStringList{"download", "media_view"}));
}

TEST_F(AnalyticsTest, FailuresNeverReachTheCaller)
{
    // Backend unreachable, a server error, a wrong signing key.
    useEnv({{"BACKEND_URL", QStringLiteral("http://127.0.0.1:1/backend")}});
    EXPECT_NO_THROW(await(repository->sendEvent(AnalyticsEvent::appOpen)));
    useEnv({});
    backend->setFault(QStringLiteral("/backend/api/app/analytics"), 500);
    EXPECT_NO_THROW(await(repository->sendEvent(AnalyticsEvent::appOpen)));
    backend->clearFaults();
    useEnv({{"BACKEND_SECRET_KEY", QStringLiteral("wrong")}});
    EXPECT_NO_THROW(await(repository->sendEvent(AnalyticsEvent::appOpen)));
    useEnv({});
    EXPECT_EQ(newEvents().size(), 0);
    // The service itself reports the failure.
    backend->setFault(QStringLiteral("/backend/api/app/analytics"), 503);
    AnalyticsApiService service(api);
    EXPECT_THROW(await(service.sendEvent(std::nullopt, AnalyticsEvent::appOpen, QStringLiteral("vl_1_00"))), ApiError);
    backend->clearFaults();
}
