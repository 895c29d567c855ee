// Feature flags against the stand-in backend (signed requests) with the real box store.

#include "core/api/api_test_env.h"
#include "core/storage/box.h"
#include "core/feature_flags/presentation/feature_flag_bloc.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray boxKey(32, '\x2a');

class FeatureFlagTest : public ApiTestBase {
protected:
    void SetUp() override
    {
        ApiTestBase::SetUp();
        useFixture("feature_flags.json");
        restart();
    }
    void TearDown() override
    {
        FeatureFlagBloc::setAppWide(nullptr);
        BoxStore::resetForTests(boxes.path());
        ApiTestBase::TearDown();
    }

    // A new start of the application: boxes and the process-wide cache built again from disk.
    void restart()
    {
        BoxStore::resetForTests(boxes.path());
        ApiClient::resetCacheOptions();
        await(BoxStore::openBox(QString::fromLatin1(FeatureFlagRepository::boxName),
                                std::make_shared<const BoxCipher>(boxKey)));
    }

    static void useFixture(const char *name)
    {
        RequestOptions options;
        options.cache = CacheOptions::noCache();
        await(ApiClient::create()->post(backend->baseUrl() + QStringLiteral("/backend-control/feature-flags"),
                                        QJsonValue(QJsonObject{{"fixture", QLatin1String(name)}}), options));
    }

    static void backendDown() { useEnv({{"BACKEND_URL", QStringLiteral("http://127.0.0.1:1/backend")}}); }

    struct Run {
        std::vector<std::string> states;   // names of the states seen, in order
        std::vector<bool> loadingAnswers;  // isFeatureEnabled("server_2_player", true) while loading
        QHash<QString, bool> flags;
    };

    Run runBloc()
    {
        auto repository = std::make_shared<FeatureFlagRepository>(ApiClient::create());
        BlocPtr<FeatureFlagBloc> bloc(new FeatureFlagBloc(repository));
        FeatureFlagBloc::setAppWide(bloc.get());
        Run run;
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [&run, raw = bloc.get()] {
            if (raw->stateIs<FeatureFlagLoading>()) {
                run.states.push_back("loading");
                run.loadingAnswers.push_back(isFeatureEnabled(QStringLiteral("server_2_player"), true));
                run.loadingAnswers.push_back(isFeatureEnabled(QStringLiteral("show_ads")));
            } else if (raw->stateIs<FeatureFlagLoaded>()) {
                run.states.push_back("loaded");
            }
        });
        EXPECT_TRUE(bloc->stateIs<FeatureFlagInitial>());
        bloc->fetchFeatureFlags();
        EXPECT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
        if (const auto *loaded = bloc->stateAs<FeatureFlagLoaded>())
            run.flags = loaded->flags;
        return run;
    }

    static QJsonValue stored()
    {
        const BoxPtr box = BoxStore::box(QString::fromLatin1(FeatureFlagRepository::boxName));
        return box ? box->get(QString::fromLatin1(FeatureFlagRepository::cacheKey)).toJson() : QJsonValue();
    }

    QTemporaryDir boxes;
};

} // namespace

TEST_F(FeatureFlagTest, FirstStartWithoutNetworkFallsBackToDefaults)
{
    backendDown();
    const Run run = runBloc();
    EXPECT_EQ(run.states, (std::vector<std::string>{"loading", "loaded"}));
    EXPECT_TRUE(run.flags.isEmpty());
    EXPECT_EQ(run.loadingAnswers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(stored().isUndefined() || stored().isNull());
}

TEST_F(FeatureFlagTest, FetchStoresTheListAndALaterStartUsesItAtOnce)
{
    const Run first = runBloc();
    EXPECT_EQ(first.states, (std::vector<std::string>{"loading", "loaded"}));
    EXPECT_TRUE(first.flags.value(QStringLiteral("show_ads")));
    EXPECT_FALSE(first.flags.value(QStringLiteral("server_2_player"), true));
    const QJsonArray raw = stored().toArray();
    ASSERT_EQ(raw.size(), 6);
    EXPECT_EQ(raw.at(3).toObject().value("name").toString(), QStringLiteral("Native player")); // kept as sent
    // The request was signed: the backend answers 401 otherwise.
    bool sawFlags = false;
    for (const auto &entry : backend->requests())
        if (entry.toObject().value("path").toString() == QStringLiteral("/backend/api/app/feature-flags"))
            sawFlags = entry.toObject().value("headers").toObject().contains("x-signature");
    EXPECT_TRUE(sawFlags);

    // A second start with the backend down: the stored switches at once, and they stay.
    restart();
    backendDown();
    const Run second = runBloc();
    EXPECT_EQ(second.states, (std::vector<std::string>{"loaded", "loaded"}));
    EXPECT_EQ(second.flags, first.flags);
    // The roots' bloc is closed now: callers get their defaults.
    EXPECT_TRUE(isFeatureEnabled(QStringLiteral("show_ads"), true));
}

TEST_F(FeatureFlagTest, BadAnswersKeepTheStoredList)
{
    runBloc();
    const QJsonValue before = stored();
    ASSERT_TRUE(before.isArray());
    for (const char *fixture : {"feature_flags_failure.json", "feature_flags_bad_item.json"}) {
        SCOPED_TRACE(fixture);
        useFixture(fixture);
        const Run run = runBloc();
        EXPECT_EQ(run.states, (std::vector<std::string>{"loaded", "loaded"}));
        EXPECT_TRUE(run.flags.value(QStringLiteral("show_ads")));
        EXPECT_EQ(stored(), before);
    }
    // A backend 401 (wrong key) is a failure like any other.
    useEnv({{"BACKEND_SECRET_KEY", QStringLiteral("wrong")}});
    useFixture("feature_flags_changed.json");
    EXPECT_TRUE(runBloc().flags.value(QStringLiteral("show_ads")));
    EXPECT_EQ(stored(), before);
}

TEST_F(FeatureFlagTest, ANewListReplacesTheStoredOneAndTheLastDuplicateWins)
{
    runBloc();
    useFixture("feature_flags_changed.json");
    const Run run = runBloc();
    EXPECT_TRUE(run.flags.value(QStringLiteral("show_ads")));    // false, then true: the last one
    EXPECT_FALSE(run.flags.value(QStringLiteral("media_download"), true));
    EXPECT_FALSE(run.flags.contains(QStringLiteral("server_3_player")));
    EXPECT_EQ(stored().toArray().size(), 3);
}

TEST_F(FeatureFlagTest, UnusableStoredValuesReadAsEmpty)
{
    const BoxPtr box = BoxStore::box(QString::fromLatin1(FeatureFlagRepository::boxName));
    FeatureFlagRepository repository(ApiClient::create());
    const BoxValue values[] = {BoxValue(QStringLiteral("junk")), BoxValue::intList({1, 2}),
                               BoxValue::fromJson(QJsonDocument::fromJson(R"([{"key": "show_ads", "enabled": 1}])").array()),
                               BoxValue::fromJson(QJsonDocument::fromJson(R"({"key": "show_ads"})").object())};
    for (const BoxValue &value : values) {
        await(box->put(QString::fromLatin1(FeatureFlagRepository::cacheKey), value));
        EXPECT_TRUE(repository.getLocalCachedFlags().isEmpty());
    }
    await(box->put(QString::fromLatin1(FeatureFlagRepository::cacheKey),
                   BoxValue::fromJson(QJsonDocument::fromJson(R"([{"key": "show_ads", "enabled": true, "name": null}])").array())));
    const auto flags = repository.getLocalCachedFlags();
    ASSERT_EQ(flags.size(), 1);
    EXPECT_TRUE(flags.first().enabled);

    // No bloc at all: every caller gets its default.
    FeatureFlagBloc::setAppWide(nullptr);
    EXPECT_TRUE(isFeatureEnabled(QStringLiteral("server_1_player"), true));
}
