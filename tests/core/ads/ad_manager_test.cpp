// The advertising gate over real box files and the stand-in backend. The browser is the one
// part that cannot run here: the launcher is replaced by a recording (or failing) one.

#include "core/api/api_test_env.h"
#include "core/di/service_locator.h"
#include "core/services/url_launcher.h"
#include "core/storage/box.h"
#include "core/ads/presentation/ad_cubit.h"
#include "core/ads/presentation/ad_helper.h"
#include "core/feature_flags/presentation/feature_flag_bloc.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray boxKey(32, '\x5a');
const QString usableLink = QStringLiteral("https://ads.example.com/watch?id=4");

class AdGateTest : public ApiTestBase {
protected:
    void SetUp() override
    {
        ApiTestBase::SetUp();
        BoxStore::resetForTests(boxes.path());
        for (const char *name : {"ad_links_box", "ad_manager_box", "feature_flags_box"})
            await(BoxStore::openBox(QString::fromLatin1(name), std::make_shared<const BoxCipher>(boxKey)));
        useFixture("ad-links", "ad_links.json");
        sl.reset();
        sl.registerLazySingleton<AdRepository>([] { return std::make_shared<AdRepository>(ApiClient::create()); });
        sl.registerLazySingleton<AdCubit>([] { return AdCubit::createStarted(sl.get<AdRepository>()); });
        UrlLauncher::setOpener([this](const QUrl &url) {
            opened << url.toString();
            if (launcherFails)
                throw std::runtime_error("no browser");
            return true;
        });
        AdHelper::setClock([this] { return clock; });
    }
    void TearDown() override
    {
        FeatureFlagBloc::setAppWide(nullptr);
        flags.reset();
        sl.reset();
        UrlLauncher::setOpener(nullptr);
        AdHelper::setClock(nullptr);
        BoxStore::resetForTests(boxes.path());
        ApiTestBase::TearDown();
    }

    static void useFixture(const char *what, const char *name)
    {
        RequestOptions options;
        options.cache = CacheOptions::noCache();
        await(ApiClient::create()->post(backend->baseUrl() + QStringLiteral("/backend-control/") + QLatin1String(what),
                                        QJsonValue(QJsonObject{{"fixture", QLatin1String(name)}}), options));
    }

    // The app-wide flags, loaded by the real bloc from its stored copy (the backend is out of
    // reach for that one fetch, so the stored list is what it reads).
    void loadFlags(bool showAds, bool cooldown)
    {
        QJsonArray features{QJsonObject{{"key", "show_ads"}, {"enabled", showAds}},
                            QJsonObject{{"key", "ad_cooldown_enabled"}, {"enabled", cooldown}}};
        await(BoxStore::box(QStringLiteral("feature_flags_box"))
                  ->put(QStringLiteral("cached_features_list"), BoxValue::fromJson(features)));
        useEnv({{"BACKEND_URL", QStringLiteral("http://127.0.0.1:1/backend")}});
        flags.reset(new FeatureFlagBloc(std::make_shared<FeatureFlagRepository>(ApiClient::create())));
        flags->fetchFeatureFlags();
        ASSERT_TRUE(waitUntil([&] { return flags->loaded(); }));
        FeatureFlagBloc::setAppWide(flags.get());
        useEnv({});
    }

    std::optional<bool> gate()
    {
        QObject screen;
        return await(AdHelper::show(QPointer<QObject>(&screen)));
    }
    BoxValue lastWatched() const
    {
        return BoxStore::box(QStringLiteral("ad_manager_box"))->get(QStringLiteral("last_ad_watched_at"));
    }
    // The cubit's first fetch has landed.
    void waitForFreshLinks()
    {
        ASSERT_TRUE(waitUntil([] { return sl.get<AdCubit>()->getActiveAdUrls().contains(QStringLiteral("  https://ads.example.com/watch?id=4  ")); }));
    }

    QTemporaryDir boxes;
    BlocPtr<FeatureFlagBloc> flags;
    QStringList opened;
    bool launcherFails = false;
    QDateTime clock = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
};

TEST_F(AdGateTest, CooldownHoldsForOneHundredEightySeconds)
{
    loadFlags(true, true);
    sl.get<AdCubit>();
    waitForFreshLinks();

    const QDateTime t = clock;
    EXPECT_EQ(gate(), std::optional<bool>(true));
    ASSERT_EQ(opened, QStringList{usableLink}) << "first enabled, usable link by priority, trimmed";
    EXPECT_EQ(lastWatched(), BoxValue(t.toMSecsSinceEpoch()));

    clock = t.addMSecs(179'999);
    EXPECT_EQ(gate(), std::optional<bool>(true));
    EXPECT_EQ(opened.size(), 1) << "no ad within 180 s of the last";

    clock = t.addSecs(180);
    EXPECT_EQ(gate(), std::optional<bool>(true));
    EXPECT_EQ(opened.size(), 2) << "one opens at 180 s";
    EXPECT_EQ(lastWatched(), BoxValue(clock.toMSecsSinceEpoch()));

    // The clock set back: a last time in the future does not hold the gate.
    clock = t.addSecs(-60);
    gate();
    EXPECT_EQ(opened.size(), 3);

    // Stored values that are no time at all do not hold it either.
    for (const BoxValue &stored : {BoxValue(0), BoxValue(QStringLiteral("yesterday")), BoxValue(-5)}) {
        await(AdHelper::box()->put(QStringLiteral("last_ad_watched_at"), stored));
        EXPECT_FALSE(AdHelper::isCooldownActive());
    }
}

TEST_F(AdGateTest, OrderOfChecksWithALauncherThatFails)
{
    launcherFails = true;
    struct Case {
        const char *name;
        std::optional<std::pair<bool, bool>> flags; // show_ads, cooldown; nullopt = not loaded
        bool contextGone;
        std::optional<bool> result;
        int launches;
        bool recorded;
    };
    const std::vector<Case> cases = {
        {"flags not loaded", std::nullopt, false, true, 0, false},
        {"context gone", std::pair{true, true}, true, std::nullopt, 0, false},
        {"show_ads off", std::pair{false, true}, false, true, 0, false},
        {"launcher fails, cooldown on", std::pair{true, true}, false, false, 1, false},
        {"launcher fails, cooldown off", std::pair{true, false}, false, false, 1, false},
    };
    sl.get<AdCubit>();
    waitForFreshLinks();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        FeatureFlagBloc::setAppWide(nullptr);
        if (c.flags)
            loadFlags(c.flags->first, c.flags->second);
        std::optional<bool> result;
        if (c.contextGone) {
            auto *screen = new QObject;
            QPointer<QObject> context(screen);
            delete screen;
            result = await(AdHelper::show(context));
        } else {
            result = gate(); // completes: the caller goes on
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(opened.size(), c.launches);
        EXPECT_EQ(!lastWatched().isNull(), c.recorded);
    }
}

TEST_F(AdGateTest, WithoutCooldownEveryGateOpensAnAdAndNothingIsRecorded)
{
    loadFlags(true, false);
    sl.get<AdCubit>();
    waitForFreshLinks();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gate(), std::optional<bool>(true));
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(lastWatched().isNull());
}

TEST_F(AdGateTest, LinksComeFromTheSavedListFirstThenTheBackendOnce)
{
    // A list saved by an earlier run.
    const QJsonArray saved{QJsonObject{{"_id", "old"}, {"url", "https://saved.example.com/"}, {"priority", 3}}};
    await(BoxStore::box(QStringLiteral("ad_links_box"))->put(QStringLiteral("cached_ads_list"), BoxValue::fromJson(saved)));
    backend->setFault(QStringLiteral("/backend/api/app/ad-links"), 0, 300);

    auto cubit = sl.get<AdCubit>();
    EXPECT_EQ(cubit->getActiveAdUrls(), QStringList{QStringLiteral("https://saved.example.com/")}) << "at once";
    EXPECT_EQ(sl.get<AdCubit>(), cubit);
    waitForFreshLinks();
    EXPECT_EQ(hitsOn(QStringLiteral("/backend/api/app/ad-links")), 1) << "one download for the process";
    EXPECT_EQ(cubit->getActiveAdUrls(),
              (QStringList{"ads.example.com/plain", "ftp://ads.example.com/file", "  https://ads.example.com/watch?id=4  ",
                           "https://later.example.com/"}))
        << "enabled only, ascending priority, equal priorities in list order";
    EXPECT_EQ(LinuxAdViewer::usableUrls(cubit->getActiveAdUrls()),
              (QStringList{usableLink, QStringLiteral("https://later.example.com/")}));
    // The fresh list was saved raw for the next run.
    ASSERT_TRUE(waitUntil([] {
        return BoxStore::box(QStringLiteral("ad_links_box"))->get(QStringLiteral("cached_ads_list")).size() == 5;
    }));
}

TEST_F(AdGateTest, ABadAnswerKeepsTheSavedList)
{
    const QJsonArray saved{QJsonObject{{"url", "https://saved.example.com/"}}};
    await(BoxStore::box(QStringLiteral("ad_links_box"))->put(QStringLiteral("cached_ads_list"), BoxValue::fromJson(saved)));
    AdRepository repository(ApiClient::create());
    for (const char *fixture : {"ad_links_failure.json", "ad_links_bad_item.json"}) {
        SCOPED_TRACE(fixture);
        useFixture("ad-links", fixture);
        const QList<AdLinkModel> links = await(repository.fetchAdLinks());
        ASSERT_EQ(links.size(), 1);
        EXPECT_EQ(links.first().url, QStringLiteral("https://saved.example.com/"));
        EXPECT_TRUE(links.first().enabled);
        EXPECT_EQ(links.first().weight, 1);
    }
    // With the backend down and nothing saved, the gate opens nothing and answers false.
    await(BoxStore::box(QStringLiteral("ad_links_box"))->deleteKey(QStringLiteral("cached_ads_list")));
    useEnv({{"BACKEND_URL", QStringLiteral("http://127.0.0.1:1/backend")}});
    loadFlags(true, true);
    useEnv({{"BACKEND_URL", QStringLiteral("http://127.0.0.1:1/backend")}});
    sl.get<AdCubit>();
    EXPECT_EQ(gate(), std::optional<bool>(false));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(lastWatched().isNull());
}

} // namespace
