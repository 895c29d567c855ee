// The update check against the stand-in backend, and the wrapper's dialog in a real QML
// scene. The browser cannot run here: the launcher is a recording one.

#include "core/api/api_test_env.h"
#include "core/widgets/qml_scene.h"
#include "support/frames.h"
#include "core/services/url_launcher.h"
#include "core/storage/box.h"
#include "core/version_manager/presentation/app_update_controller.h"
#include "core/version_manager/presentation/version_bloc.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_VersionManagerPlugin)

using namespace velmora;
using namespace velmora::test;

namespace {

TEST(VersionComparisonTest, Cases)
{
    struct Case {
        const char *candidate;
        const char *installed;
        bool newer;
    };
    const Case cases[] = {
        {"1.2.10", "1.2.9", true},  {"1.2", "1.2.0", false},      {"2.0.0-beta", "1.9.9", true},
        {"1.2.3+7", "1.2.3+5", false}, {"1.x", "1.0", false},     {"1.0.0", "1.0.1", false},
        {"1.10", "1.9.9", true},    {"1.2.0.1", "1.2", true},     {"", "0.0.1", false},
        {"3", "2.99.99", true},     {"1.2.3-rc.9", "1.2.3", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionManagerService::isVersionNewer(QLatin1String(c.candidate), QLatin1String(c.installed)), c.newer)
            << c.candidate << " against " << c.installed;
}

TEST(VersionPromptTest, WhenTheDialogShows)
{
    // forced, user initiated, automatic checks -> shown
    const bool table[][4] = {
        {false, false, false, false}, {false, false, true, true}, {false, true, false, true},
        {true, false, false, true},   {true, true, true, true},
    };
    for (const auto &row : table)
        EXPECT_EQ(AppUpdateController::shouldPrompt(row[0], row[1], row[2]), row[3]);
}

class VersionCheckTest : public ApiTestBase {
protected:
    void SetUp() override
    {
        ApiTestBase::SetUp();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0+45"));
        BoxStore::resetForTests(boxes.path());
        await(BoxStore::openBox(QStringLiteral("settings_box")));
        useVersions("versions.json");
    }
    void TearDown() override
    {
        UrlLauncher::setOpener(nullptr);
        BoxStore::resetForTests(boxes.path());
        ApiTestBase::TearDown();
    }
    static void useVersions(const char *name)
    {
        RequestOptions options;
        options.cache = CacheOptions::noCache();
        await(ApiClient::create()->post(backend->baseUrl() + QStringLiteral("/backend-control/app-versions"),
                                        QJsonValue(QJsonObject{{"fixture", QLatin1String(name)}}), options));
        ApiClient::cacheOptions().store->clear();
    }
    static void waitIdle(VersionBloc &bloc) { ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; })); }

    QTemporaryDir boxes;
};

TEST_F(VersionCheckTest, StatesOfTheCheck)
{
    struct Case {
        const char *fixture;
        bool userInitiated;
        const char *state;
        const char *version;
        bool forced;
    };
    const Case cases[] = {
        {"versions.json", false, "updateAvailable", "99.1.0", false},
        {"versions_forced.json", true, "updateAvailable", "99.2.0", true},
        {"versions_current.json", true, "upToDate", "", false},
        // A failed check is an error, never "up to date".
        {"versions_failure.json", true, "error", "", false},
        {"versions_bad_type.json", false, "error", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        useVersions(c.fixture);
        BlocPtr<VersionBloc> bloc(new VersionBloc(std::make_shared<VersionManagerService>(ApiClient::create())));
        QStringList seen;
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { seen << bloc->stateName(); });
        bloc->checkForUpdates(c.userInitiated);
        waitIdle(*bloc);
        EXPECT_EQ(seen, (QStringList{"checking", QLatin1String(c.state)}));
        EXPECT_EQ(bloc->isUserInitiated(), c.userInitiated);
        EXPECT_EQ(bloc->version(), QLatin1String(c.version));
        EXPECT_EQ(bloc->forceUpdate(), c.forced);
        EXPECT_EQ(bloc->errorMessage().isEmpty(), QLatin1String(c.state) != u"error");
        // An answer it cannot use is named as such, never by its raw text.
        EXPECT_EQ(bloc->errorKey(), QLatin1String(c.state) == u"error" ? QStringLiteral("updateServerBadAnswer") : QString());
    }

    // The backend out of reach.
    useEnv({{"BACKEND_URL", QStringLiteral("http://127.0.0.1:1/backend")}});
    BlocPtr<VersionBloc> bloc(new VersionBloc(std::make_shared<VersionManagerService>(ApiClient::create())));
    bloc->checkForUpdates(true);
    waitIdle(*bloc);
    EXPECT_EQ(bloc->stateName(), QStringLiteral("error"));
    EXPECT_TRUE(bloc->isUserInitiated());
    EXPECT_EQ(bloc->errorKey(), QStringLiteral("updateServerUnreachable"));
}

// The wrapper in a real scene: what it shows for the start-up and the manual check.
class UpdateWrapperScene : public VersionCheckTest {
protected:
    void SetUp() override
    {
        VersionCheckTest::SetUp();
        UrlLauncher::setOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        scene.reset();
        VersionCheckTest::TearDown();
    }

    void load()
    {
        scene = std::make_unique<QmlScene>("import QtQuick\nimport Velmora.VersionManager\nAppUpdateWrapper {}",
                                           QSize(1100, 700));
        ASSERT_TRUE(scene->ok()) << scene->errors().toStdString();
        root = scene->root();
        window = scene->window();
        controller = root->property("controller").value<AppUpdateController *>();
        ASSERT_TRUE(controller);
        ASSERT_TRUE(waitUntil([&] { return controller->bloc()->runningHandlers() == 0; }));
        ASSERT_TRUE(waitForFrame(window)); // the start-up check's answer drawn (the dialog opens with it, or not)
    }
    // Built at its first prompt.
    QObject *dialog() const { return root->property("dialog").value<QObject *>(); }
    bool dialogOpen() const
    {
        return dialog() && (dialog()->property("opened").toBool() || dialog()->property("visible").toBool());
    }
    QQuickItem *inDialog(const char *name) const
    {
        // What the dialog declares is its own child, wherever its scroller lays it out.
        return dialog() ? dialog()->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
    }

    std::unique_ptr<QmlScene> scene;
    QQuickWindow *window = nullptr;
    QQuickItem *root = nullptr;
    AppUpdateController *controller = nullptr;
    QStringList opened;
};

TEST_F(UpdateWrapperScene, AutomaticChecksOffShowNothingAtStartButTheManualCheckDoes)
{
    await(BoxStore::box(QStringLiteral("settings_box"))->put(QStringLiteral("settings_automatic_update_checks"), false));
    load();
    EXPECT_EQ(controller->bloc()->stateName(), QStringLiteral("updateAvailable"));
    EXPECT_EQ(dialog(), nullptr) << "no dialog is built before its first prompt";

    controller->bloc()->checkForUpdates(true);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
    QQuickItem *later = inDialog("updateLaterButton");
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->isVisible());
    EXPECT_EQ(inDialog("updateDialogTitle")->property("text").toString(), QStringLiteral("New Update Available"));
    EXPECT_EQ(inDialog("updateDialogBody")->property("text").toString(), QStringLiteral("Faster start-up and a new player."));

    QMetaObject::invokeMethod(inDialog("updateNowButton"), "clicked");
    EXPECT_EQ(opened, QStringList{AppUpdateController::downloadPageUrl()});
    EXPECT_TRUE(dialogOpen()) << "the dialog stays open after Update Now";

    // A second answer while it is open: still the one dialog.
    controller->bloc()->checkForUpdates(true);
    ASSERT_TRUE(waitUntil([&] { return controller->bloc()->runningHandlers() == 0; }));
    EXPECT_EQ(window->contentItem()->findChildren<QObject *>(QStringLiteral("updateDialog")).size()
                  + root->findChildren<QObject *>(QStringLiteral("updateDialog")).size(),
              1);

    QMetaObject::invokeMethod(later, "clicked");
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(); }));
}

TEST_F(UpdateWrapperScene, AForcedUpdateCannotBeDismissed)
{
    await(BoxStore::box(QStringLiteral("settings_box"))->put(QStringLiteral("settings_automatic_update_checks"), false));
    useVersions("versions_forced.json");
    load();
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); })) << "a forced version shows even with automatic checks off";
    EXPECT_FALSE(inDialog("updateLaterButton")->isVisible());
    EXPECT_EQ(inDialog("updateDialogBody")->property("text").toString(),
              QStringLiteral("A new version of Velmora is available with performance improvements and bug fixes."));

    QTest::keyClick(window, Qt::Key_Escape);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); // the barrier
    // Both handled and drawn; then past the time a closing dialog would take to go.
    EXPECT_TRUE(test::waitForFrame(window));
    test::waitPastTimers(std::chrono::milliseconds(350));
    EXPECT_TRUE(dialogOpen());
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(inDialog("updateNowButton"), "clicked");
    EXPECT_EQ(opened.size(), 3);
}

} // namespace
