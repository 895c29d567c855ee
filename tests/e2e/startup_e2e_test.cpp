// Start-up of the real application core, offscreen, against the stand-in backend: the boxes,
// the root, the router's back handling through the real key path, and the failures that stop
// start-up (as processes of the real program).

#include "core/api/app_directory.h"
#include "program/app_providers.h"
#include "program/startup.h"
#include "program/velmora_application.h"
#include "core/constants/dot_env.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/storage/box.h"
#include "core/widgets/nav_destination.h"
#include "l10n/current_catalogue.h"
#include "features/downloads/data/services/download_tracker_service.h"
#include "core/feature_flags/data/feature_flags.h"
#include "core/storage/secure_box_service.h"
#include "core/video/mpv_player_engine.h"
#include "core/router/quick_items.h"
#include "support/test_support.h"
#include "velmora_session.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::await;
using velmora::test::findItem;
using velmora::test::findItemWhere;
using velmora::test::waitUntil;

namespace {

const QStringList nineBoxes = {"search_history", "settings_box", "library_box", "playlists_box", "analytics_box",
                               "feature_flags_box", "ad_links_box", "ad_manager_box", "subtitle_style_box"};

class Startup : public test::StandInSuite {
protected:

    void SetUp() override
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        backend->clearRequests();
        qunsetenv("FORCE_TV_MODE");
        AppRouter::instance().reset();
        AppRouter::instance().setClock([this] { return nowUs; });
        AppRouter::instance().setExitHandler([this] { ++exits; });
    }

    void TearDown() override
    {
        test::endVelmora(session);
        qunsetenv("FORCE_TV_MODE");
    }

    void start()
    {
        session = await(startVelmora(), std::chrono::seconds(60));
        ASSERT_TRUE(session && session->window && session->root);
        ASSERT_TRUE(waitUntil([&] { return session->windowPrepared && session->window->isExposed(); }));
    }

    QQuickItem *item(const QString &name) { return findItem(session->window->contentItem(), name); }
    void pressBack() { QTest::keyClick(session->window.data(), Qt::Key_Escape); }
    bool exitHintShown() { return item("exitHint") && item("exitHint")->property("shown").toBool(); }

    test::TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
    qint64 nowUs = 50'000'000;
    int exits = 0;
};


bool requested(const test::StandInBackend &backend, const QString &pathEnd)
{
    for (const QJsonValue &request : backend.requests())
        if (request.toObject().value("path").toString().endsWith(pathEnd))
            return true;
    return false;
}

// Runs the real program; returns its exit status, standard error in `errors`.
int runProgram(const QString &program, const QProcessEnvironment &environment, QString *errors)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

TEST_F(Startup, DesktopRootOpensTheBoxesAndShowsTheShell)
{
    start();
    EXPECT_FALSE(session->isTv);
    EXPECT_EQ(session->root->objectName(), "velmoraApp");
    const QString documents = QDir(home.path()).filePath("Documents");
    for (const QString &box : nineBoxes)
        EXPECT_TRUE(QFile::exists(QDir(documents).filePath(box + ".box"))) << box.toStdString();
    EXPECT_EQ(session->window->size(), QSize(1280, 720));
    EXPECT_EQ(session->window->minimumSize(), QSize(1060, 640));
    EXPECT_TRUE(session->window->flags() & Qt::FramelessWindowHint);
    EXPECT_EQ(session->window->color().alpha(), 0);
    EXPECT_EQ(session->allowedOrientations, Qt::PortraitOrientation | Qt::InvertedPortraitOrientation);
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_TRUE(item("railItem_" + QString::number(tab))) << tab;
    EXPECT_TRUE(item("customDesktopTitleBar"));
    EXPECT_TRUE(item("keyringView") && !item("keyringView")->isVisible()) << "a key that comes at once shows no wait";
    // The task bar's icon is handed over once the root has drawn.
    EXPECT_TRUE(waitUntil([&] { return !session->window->icon().isNull(); }));

    // The eager provider fetches the flags though no screen reads them; the app-open event goes out.
    EXPECT_TRUE(session->root->property("providers").value<QObject *>()->property("created").toStringList()
                    .contains("FeatureFlagBloc"));
    EXPECT_TRUE(waitUntil([&] { return requested(*backend, "/api/app/feature-flags"); }));
    // The switches the backend serves are the ones in force (show_ads is off by default).
    EXPECT_TRUE(waitUntil([] { return isFeatureEnabled(QStringLiteral("show_ads"), false); }));
    EXPECT_FALSE(isFeatureEnabled(QStringLiteral("server_2_player"), true));
    EXPECT_TRUE(waitUntil([&] { return requested(*backend, "/api/app/analytics"); }));
    EXPECT_TRUE(MpvPlayerEngine::lowLatencyDefault());
    EXPECT_TRUE(session->downloadTrackingStarted);
    EXPECT_TRUE(waitUntil([] { return sl.get<DownloadTrackerService>()->isInitialized(); }));
}

TEST_F(Startup, RoutesAndBackHandlingThroughTheKeys)
{
    start();
    AppRouter &router = AppRouter::instance();

    router.go("/onboarding");
    EXPECT_EQ(router.location(), "/");

    // The details route of a series pushed without a record opens at once with the loading title.
    router.push("/media/tv/42");
    QQuickItem *details = findItem(session->window->contentItem(), "mediaDetailsScreen");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->property("item").toMap().value("title").toString(), QString::fromUtf8("Loading\u2026"));
    pressBack();
    EXPECT_EQ(router.rootDepth(), 0);

    router.goBranch(3);
    pressBack();
    EXPECT_EQ(router.currentIndex(), 0);
    EXPECT_FALSE(exitHintShown());

    pressBack();
    EXPECT_TRUE(exitHintShown());
    EXPECT_EQ(exits, 0);
    nowUs += 2'000'000; // exactly 2 s later: the hint again
    pressBack();
    EXPECT_EQ(exits, 0);
    nowUs += 1'500'000;
    pressBack();
    EXPECT_EQ(exits, 1);

    // A popup's override takes the back press and nothing else, on any tab.
    int closes = 0;
    router.setShellBackOverride([&] { ++closes; });
    router.goBranch(2);
    pressBack();
    pressBack();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(router.currentIndex(), 2);
    EXPECT_EQ(exits, 1);
    router.clearShellBackOverride();
}

TEST_F(Startup, InterfaceLanguageFollowsTheSettings)
{
    start();
    QObject *settings = session->root->property("settings").value<QObject *>();
    ASSERT_TRUE(settings);
    QMetaObject::invokeMethod(settings, "changeAppLocale", Q_ARG(QString, QStringLiteral("de")));
    EXPECT_TRUE(waitUntil([] { return CurrentCatalogue::instance().language() == QLatin1String("de"); }));
    EXPECT_EQ(localizedNavLabel(0), CurrentCatalogue::instance().messages().navHome());
    EXPECT_NE(localizedNavLabel(0), QStringLiteral("Home"));
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
}

TEST_F(Startup, TvSessionAttachesTheTvRoot)
{
    qputenv("FORCE_TV_MODE", "1");
    start();
    EXPECT_TRUE(session->isTv);
    EXPECT_EQ(session->root->objectName(), "tvApp");
    EXPECT_FALSE(session->downloadTrackingStarted);
    EXPECT_EQ(session->allowedOrientations, Qt::PortraitOrientation | Qt::InvertedPortraitOrientation
                                                | Qt::LandscapeOrientation | Qt::InvertedLandscapeOrientation);
    EXPECT_FALSE(item("railItem_0")); // no navigation control on TV
}

TEST_F(Startup, SecondInstanceStopsBeforeItsWindowAndSaysSo)
{
    start();
    QString errors;
    const int status = runProgram(VELMORA_APP_BINARY, QProcessEnvironment::systemEnvironment(), &errors);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(errors.contains("Velmora is already running.")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("is already open in another process")) << "it stopped before the boxes";

    // Once the first has gone, a start goes through again.
    session.reset();
    await(BoxStore::closeAll());
    sl.reset();
    DotEnv::reset();
    start();
}

TEST(StartupFailure, StopsWithTheErrorTextAndANonZeroStatus)
{
    QTemporaryDir dir;
    // The program alone in a folder: the plug-in beside it is missing.
    const QString lonely = dir.filePath("velmora_app");
    ASSERT_TRUE(QFile::copy(VELMORA_APP_BINARY, lonely));
    QFile emptyEnv(dir.filePath("empty.env"));
    ASSERT_TRUE(emptyEnv.open(QIODevice::WriteOnly));
    emptyEnv.close();
    QFile commentsEnv(dir.filePath("comments.env"));
    ASSERT_TRUE(commentsEnv.open(QIODevice::WriteOnly));
    commentsEnv.write("# endpoints go here\n\njunk\n");
    commentsEnv.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir.path());
    struct Case { QString program; QString envFile; QString error; };
    const std::vector<Case> cases = {
        {lonely, emptyEnv.fileName(), "Unable to resolve the native is_tv symbol: "},
        // An empty configuration stops start-up like a missing one, and so does one without a
        // KEY=VALUE line.
        {VELMORA_APP_BINARY, emptyEnv.fileName(), "The .env file is empty"},
        {VELMORA_APP_BINARY, commentsEnv.fileName(), "The .env file holds no KEY=VALUE line"},
    };
    for (const Case &c : cases) {
        QString errors;
        environment.insert("VELMORA_ENV_FILE", c.envFile);
        EXPECT_EQ(runProgram(c.program, environment, &errors), 1) << c.program.toStdString();
        EXPECT_TRUE(errors.contains(c.error)) << errors.toStdString();
    }
    EXPECT_FALSE(QDir(dir.filePath("Documents")).exists()); // stopped before the boxes
}

TEST(ProgramIcon, ABuildTreeTakesTheIconsItMadeFromPackagingAtEverySize)
{
    // This test lies beside the program in the build's bin/.
    QList<int> widths;
    for (const QSize &size : applicationIcon(QCoreApplication::applicationDirPath()).availableSizes())
        widths << size.width();
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (QList<int>{16, 22, 24, 32, 48, 64, 128, 256, 512}));
}

TEST(TvRoot, FollowsThePlatformLanguageAmongTheSupportedOnesElseEnglish)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"de_DE", "de"}, {"pt_BR", "pt"}, {"zh_CN", "zh"}, {"ar_EG", "ar"}, {"sv_SE", "en"}, {"C", "en"},
    };
    for (const auto &[system, language] : cases)
        EXPECT_EQ(AppProviders::tvLanguage(QLocale(system)), language) << system.toStdString();
    EXPECT_EQ(AppProviders::tvLanguages().size(), 22);
    EXPECT_EQ(AppProviders::desktopLanguages().size(), 22);
}
