// The downloads page and the download sheets in real QML scenes: the real state machine,
// download manager, tracker and boxes, against the stand-in backend's slow video file and
// its subtitle service over loopback. Screenshots of the layouts are saved as artefacts.

#include "../downloads/downloads_test_support.h"

#include "core/di/service_locator.h"
#include "core/playback/subtitle_cache_service.h"
#include "core/playback/subtitle_source.h"
#include "core/widgets/motion.h"
#include "core/widgets/empty_state_disc.h"
#include "core/widgets/qml_scene.h"
#include "core/widgets/shell_navigation.h"
#include "features/downloads/data/repositories/downloads_repository.h"
#include "features/downloads/data/services/download_tracker_service.h"
#include "features/downloads/data/services/subtitle_download_service.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"
#include "features/player/data/streaming_repository.h"
#include "core/settings/settings_repository.h"
#include "l10n/current_catalogue.h"
#include "program/qml_modules.h"
#include "support/frames.h"

#include <QQuickItem>
#include <QTest>

using namespace velmora;
using velmora::test::QmlScene;
using namespace std::chrono_literals;

namespace {

const QByteArray opener = R"(
import QtQuick
import Velmora.DownloadsScreens
Item {
    id: root
    property QtObject downloadsBloc: null
    property var sheet: null
    // What lies under the sheet takes taps, as the similar titles of a details page do.
    property int tapsBeneath: 0
    TapHandler { onTapped: root.tapsBeneath++ }
    function openQuality(item, season, episode) { sheet = DownloadSheets.showQuality(root, downloadsBloc, item, season, episode) }
    function openProgress(mediaId) { sheet = DownloadSheets.showProgress(root, downloadsBloc, mediaId) }
}
)";

const QByteArray page = R"(
import QtQuick
import Velmora.DownloadsScreens
DownloadsScreen { }
)";

const QVariantMap slowFilm{{"id", 7301}, {"title", "Slow Film"}, {"media_type", "movie"},
                           {"release_date", "2026-01-01"}, {"poster_path", "/slow.jpg"}};
const QString firstKey = QStringLiteral("7301_1080p (1)_0_0");

class DownloadsScreensTest : public test::DownloadsFixture {
protected:
    void SetUp() override
    {
        importQmlModules();
        DownloadsFixture::SetUp();
        Motion::instance().setDisableAnimations(true);
        BoxPtr settingsBox = test::await(BoxStore::openBox(SettingsKeys::boxName));
        test::await(settingsBox->put(SettingsKeys::downloadSubtitles, true));
        auto streaming = std::make_shared<StreamingRepository>(ApiClient::create(), std::make_shared<SubtitleCacheService>());
        streaming->setRetrySleeper([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        subtitles = std::make_shared<SubtitleDownloadService>(streaming);
        tracker = std::make_shared<DownloadTrackerService>(repository, settings, subtitles);
        bloc = makeBloc<DownloadsBloc>(repository, settings, subtitles, tracker);
        bloc->add(DownloadsLoadRequested{});
        ASSERT_TRUE(test::waitUntil([&] { return bloc->loaded(); }));
        ShellNavigation::instance().setPushHandler([this](const QString &path, const QVariant &extra) {
            pushedPath = path;
            pushedExtra = extra.toMap();
        });
    }
    void TearDown() override
    {
        ShellNavigation::instance().setPushHandler({});
        pageScene.reset();
        sheetScene.reset();
        bloc.reset();
        tracker.reset();
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        Motion::instance().setDisableAnimations(false);
        DownloadsFixture::TearDown();
    }

    std::unique_ptr<QmlScene> scene(const QByteArray &qml, QSize size)
    {
        auto made = std::make_unique<QmlScene>(qml, size);
        EXPECT_TRUE(made->ok()) << made->errors().toStdString();
        if (made->ok())
            made->root()->setProperty("downloadsBloc", QVariant::fromValue(bloc.get()));
        EXPECT_TRUE(test::waitForFrame(made->window()));
        return made;
    }
    void openQuality(const QVariantMap &item = slowFilm)
    {
        QMetaObject::invokeMethod(sheetScene->root(), "openQuality", Q_ARG(QVariant, item), Q_ARG(QVariant, QVariant()),
                                  Q_ARG(QVariant, QVariant()));
        ASSERT_TRUE(test::waitUntil([&] { return visible(*sheetScene, "qualityRow").size() > 0; }, 15s));
        ASSERT_TRUE(shownAtRest(*sheetScene, "qualityRow"));
    }
    void openProgress(int mediaId)
    {
        QMetaObject::invokeMethod(sheetScene->root(), "openProgress", Q_ARG(QVariant, mediaId));
        ASSERT_TRUE(test::waitUntil([&] { return openSheet() && openSheet()->property("opened").toBool(); }));
    }
    QObject *openSheet() const { return sheetScene->root()->property("sheet").value<QObject *>(); }
    bool sheetOpen() const
    {
        QObject *sheet = openSheet();
        return sheet && sheet->property("visible").toBool();
    }
    static QList<QQuickItem *> visible(const QmlScene &in, const QString &name)
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            if (item->objectName() == name)
                found.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(in.window()->contentItem());
        return found;
    }
    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }
    // The index-th shown item of that name once it is at rest (its sheet or dialog has come in), or null.
    static QQuickItem *shownAtRest(const QmlScene &in, const QString &name, int index = 0)
    {
        return test::waitSettledInWindow(in.window(), [&] { return visible(in, name).value(index); }, 10s);
    }
    // Clicks it where the user sees it; the caller waits for what the click does.
    static void click(QmlScene &in, const QString &name, int index = 0)
    {
        QQuickItem *target = shownAtRest(in, name, index);
        ASSERT_TRUE(target) << name.toStdString() << " #" << index << " is not shown at rest";
        QTest::mouseClick(in.window(), Qt::LeftButton, {}, in.centreOf(target));
    }
    static int count(const QmlScene &in, const QString &name) { return int(visible(in, name).size()); }
    QString snackText(const QmlScene &in) const
    {
        const auto texts = visible(in, "snackBarText");
        return texts.isEmpty() ? QString() : textOf(texts.last());
    }
    std::optional<ActiveDownload> active(const QString &key) const
    {
        const auto *loaded = bloc->stateAs<DownloadsLoaded>();
        return loaded ? loaded->activeDownloads.value(key) : std::nullopt;
    }
    const QList<DownloadModel> items() const { return bloc->stateAs<DownloadsLoaded>()->items; }
    void seed(const CompletedDownload &download)
    {
        writeFile(download.filePath, QByteArray(4096, 'x'));
        test::await(repository->saveCompletedDownload(download));
    }

    std::shared_ptr<DownloadsRepository> repository = std::make_shared<DownloadsRepository>();
    std::shared_ptr<SettingsRepository> settings = std::make_shared<SettingsRepository>();
    std::shared_ptr<SubtitleDownloadService> subtitles;
    std::shared_ptr<DownloadTrackerService> tracker;
    std::shared_ptr<DownloadsBloc> bloc;
    std::unique_ptr<QmlScene> sheetScene;
    std::unique_ptr<QmlScene> pageScene;
    QString pushedPath;
    QVariantMap pushedExtra;
};

TEST_F(DownloadsScreensTest, ADownloadFromTheQualitySheetRunsIsCancelledRunsAgainAndPlaysOffline)
{
    sheetScene = scene(opener, {420, 860});
    pageScene = scene(page, {1280, 800});
    openQuality();
    // The first tab (Original Audio): the repeated address once, the shared quality numbered.
    const auto labels = visible(*sheetScene, "qualityLabel");
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(textOf(labels.at(0)), "1080p (1)");
    EXPECT_EQ(textOf(labels.at(1)), "1080P (2)");
    sheetScene->screenshot("downloads_quality_sheet_mobile");

    click(*sheetScene, "qualityRow");
    ASSERT_TRUE(test::waitUntil([&] { return !sheetOpen(); }));
    ASSERT_TRUE(test::waitUntil([&] { return snackText(*sheetScene) == "Direct file download started in background!"; }));
    ASSERT_TRUE(active(firstKey));
    EXPECT_EQ(sheetScene->root()->property("tapsBeneath").toInt(), 0) << "the row's click went on to what lay under it";

    // Progress rises in the progress sheet and on the page.
    openProgress(7301);
    ASSERT_TRUE(sheetOpen());
    ASSERT_TRUE(test::waitUntil([&] { return active(firstKey) && active(firstKey)->progress > 0.05; }));
    const double seen = active(firstKey)->progress;
    ASSERT_TRUE(test::waitUntil([&] { return active(firstKey) && active(firstKey)->progress > seen; }));
    // The sheet's row shows a percentage once the first progress reaches it.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto percent = visible(*sheetScene, "percentText");
        return percent.size() == 1 && textOf(percent.first()).endsWith('%');
    })) << textOf(visible(*sheetScene, "percentText").value(0)).toStdString();
    ASSERT_TRUE(shownAtRest(*sheetScene, "activeDownloadCard"));
    sheetScene->screenshot("downloads_progress_sheet_mobile");
    ASSERT_TRUE(test::waitUntil([&] { return count(*pageScene, "activeDownloadCard") == 1; }));
    ASSERT_TRUE(shownAtRest(*pageScene, "activeDownloadCard"));
    EXPECT_EQ(textOf(visible(*pageScene, "runningHeader").value(0)), "Downloading (1)");
    EXPECT_TRUE(visible(*pageScene, "downloadFilters").isEmpty());   // nothing finished yet
    pageScene->screenshot("downloads_page_running_desktop");

    // Cancelled from the sheet: the row goes, the sheet closes itself, the page's card goes.
    click(*sheetScene, "cancelDownloadButton");
    ASSERT_TRUE(test::waitUntil([&] { return !sheetOpen(); }));
    EXPECT_FALSE(active(firstKey));
    EXPECT_TRUE(test::waitUntil([&] {
        return count(*pageScene, "activeDownloadCard") == 0 && count(*pageScene, "downloadsEmptyView") == 1;
    }));

    // Started again; while it runs the sheet marks the quality and refuses a second start.
    openQuality();
    click(*sheetScene, "qualityRow");
    ASSERT_TRUE(test::waitUntil([&] { return active(firstKey).has_value(); }));
    openQuality();
    ASSERT_EQ(visible(*sheetScene, "downloadingMark").size(), 1);
    click(*sheetScene, "qualityRow");
    ASSERT_TRUE(test::waitUntil([&] { return snackText(*sheetScene) == "This quality is already downloading…"; }));
    EXPECT_TRUE(sheetOpen());
    QMetaObject::invokeMethod(openSheet(), "close");

    // Finished: the record with its subtitles, shown as a group; playing it pushes the player.
    ASSERT_TRUE(test::waitUntil([&] { return !items().isEmpty() && !items().first().subtitles.isEmpty(); }, 30s));
    ASSERT_TRUE(test::waitUntil([&] { return count(*pageScene, "downloadGroupCard") == 1; }));
    EXPECT_EQ(textOf(visible(*pageScene, "groupTitle").value(0)), "Slow Film");
    EXPECT_TRUE(textOf(visible(*pageScene, "storageChipText").value(0)).startsWith("Storage: "));
    click(*pageScene, "groupHeader");
    ASSERT_TRUE(test::waitUntil([&] { return count(*pageScene, "downloadEpisodeRow") == 1; }));
    ASSERT_TRUE(shownAtRest(*pageScene, "downloadEpisodeRow"));
    pageScene->screenshot("downloads_page_finished_desktop");
    click(*pageScene, "playDownloadButton");
    ASSERT_TRUE(test::waitUntil([&] { return !pushedPath.isEmpty(); }));
    EXPECT_EQ(pushedPath, "/player");
    EXPECT_TRUE(pushedExtra.value("isOffline").toBool());
    EXPECT_TRUE(QFile::exists(pushedExtra.value("streamUrl").toString()));
    EXPECT_EQ(pushedExtra.value("subtitle").toString(), "Offline Mode • 1080p (1)");
    const QVariantList tracks = pushedExtra.value("subtitles").toList();
    ASSERT_FALSE(tracks.isEmpty());
    EXPECT_TRUE(QFile::exists(QUrl(tracks.first().value<SubtitleSource>().url).toLocalFile())
                || QFile::exists(tracks.first().value<SubtitleSource>().url));
}

TEST_F(DownloadsScreensTest, AStartTheManagerRefusesShowsAnErrorAndLeavesNothingRunning)
{
    sheetScene = scene(opener, {420, 860});
    openQuality();
    // The third tab (Hindi) offers an address the download manager does not take.
    QObject *sheet = openSheet();
    ASSERT_TRUE(sheet);
    QObject *model = sheet->property("model").value<QObject *>();
    ASSERT_EQ(model->property("tabs").toStringList(), QStringList({"Original Audio", "Default", "Hindi"}));
    model->setProperty("selectedTab", 2);
    ASSERT_TRUE(test::waitForFrame(sheetScene->window())); // the Hindi tab's rows drawn in place of the first tab's
    click(*sheetScene, "qualityRow");
    ASSERT_TRUE(test::waitUntil([&] { return snackText(*sheetScene) == "Download failed • Slow Film"; }));
    EXPECT_EQ(bloc->stateAs<DownloadsLoaded>()->activeDownloads.size(), 0);
}

TEST_F(DownloadsScreensTest, ThePageGroupsFiltersSortsAndDeletes)
{
    const QString media = DownloadPaths::mediaFolder();
    seed({10, "Show (S1 E1)", std::nullopt, media + "/show_s1e1_720p.mp4", "tv", "720p", 1, 1});
    seed({10, "Show (S1 E2)", std::nullopt, media + "/show_s1e2_720p.mp4", "tv", "720p", 1, 2});
    seed({10, "Show (S1 E2)", std::nullopt, media + "/show_s1e2_1080p.mp4", "tv", "1080p", 1, 2});
    seed({20, "Alpha", std::nullopt, media + "/alpha_720p.mp4", "movie", "720p", std::nullopt, std::nullopt});
    bloc->add(DownloadsLoadRequested{});
    ASSERT_TRUE(test::waitUntil([&] { return items().size() == 4; }));

    for (const auto &[language, size, name] : {std::tuple{"en", QSize(1280, 800), "desktop"},
                                               std::tuple{"en", QSize(420, 860), "mobile"},
                                               std::tuple{"de", QSize(420, 860), "mobile_de"}}) {
        CurrentCatalogue::instance().setLanguage(QString::fromLatin1(language));
        pageScene = scene(page, size);
        ASSERT_TRUE(test::waitUntil([&] { return count(*pageScene, "downloadGroupCard") == 2; })) << name;
        click(*pageScene, "groupHeader");
        ASSERT_TRUE(test::waitUntil([&] { return count(*pageScene, "subtitleChipLabel") > 0; })) << name;
        ASSERT_TRUE(test::waitForFrame(pageScene->window())); // the opened card's rows laid out
        // The subtitle chip's label is shown whole ("Untertitel herunterladen" in German): the
        // chip moves to a line of its own rather than cutting it.
        const QList<QQuickItem *> chipLabels = visible(*pageScene, "subtitleChipLabel");
        for (QQuickItem *label : chipLabels)
            EXPECT_FALSE(label->property("truncated").toBool()) << name << ": " << textOf(label).toStdString();
        pageScene->screenshot(QStringLiteral("downloads_page_groups_") + QString::fromLatin1(name));
        pageScene.reset();
    }
    CurrentCatalogue::instance().setLanguage("en");
    pageScene = scene(page, {420, 860});
    // Newest first: Alpha was saved last.
    auto titles = [&] {
        QStringList list;
        for (QQuickItem *title : visible(*pageScene, "groupTitle"))
            list << textOf(title);
        return list;
    };
    // Waits for the groups the page shows to be these, in this order.
    auto showsTitles = [&](const QStringList &expected) {
        return test::waitUntil([&] { return titles() == expected; });
    };
    ASSERT_TRUE(test::waitUntil([&] { return count(*pageScene, "groupTitle") == 2; }));
    EXPECT_EQ(titles(), QStringList({"Alpha", "Show"}));
    EXPECT_EQ(textOf(visible(*pageScene, "groupSummary").value(1)), "Season 1 • 3 Episodes");
    EXPECT_EQ(textOf(visible(*pageScene, "groupSize").value(1)), "3 items");

    QObject *view = pageScene->root()->property("view").value<QObject *>();
    click(*pageScene, "sortButton");
    ASSERT_TRUE(test::waitUntil([&] { return view->property("sort").toString() == "title"; }));
    ASSERT_TRUE(test::waitForFrame(pageScene->window()));
    EXPECT_EQ(titles(), QStringList({"Alpha", "Show"}));

    view->setProperty("filter", "series");
    EXPECT_TRUE(showsTitles({"Show"})) << titles().join(", ").toStdString();
    view->setProperty("filter", "movie");
    EXPECT_TRUE(showsTitles({"Alpha"})) << titles().join(", ").toStdString();
    view->setProperty("filter", "all");
    ASSERT_TRUE(showsTitles({"Alpha", "Show"})) << titles().join(", ").toStdString();

    // The series rows: season and episode first, 1080p before 720p for one episode.
    click(*pageScene, "groupHeader", 1);
    ASSERT_TRUE(test::waitUntil([&] { return count(*pageScene, "episodeRowTitle") == 3; }));
    QStringList rows;
    for (QQuickItem *row : visible(*pageScene, "episodeRowTitle"))
        rows << textOf(row);
    EXPECT_EQ(rows, QStringList({"Season 1 • Episode 1", "Season 1 • Episode 2", "Season 1 • Episode 2"}));

    // Delete Alpha: Cancel keeps it, Delete removes it and its file. The button takes its tap:
    // the row under it does not play.
    click(*pageScene, "groupHeader");
    // Alpha's row joins the series' three: the first delete button is Alpha's.
    ASSERT_TRUE(test::waitUntil([&] { return count(*pageScene, "downloadEpisodeRow") == 4; }));
    click(*pageScene, "deleteDownloadButton");
    ASSERT_TRUE(shownAtRest(*pageScene, "deleteDownloadMessage"));
    EXPECT_TRUE(pushedPath.isEmpty()) << pushedPath.toStdString();
    ASSERT_EQ(visible(*pageScene, "deleteDownloadMessage").size(), 1);
    EXPECT_EQ(textOf(visible(*pageScene, "deleteDownloadMessage").first()),
              "Are you sure you want to remove \"Alpha\" from your device? This cannot be undone.");
    pageScene->screenshot("downloads_delete_dialog_mobile");
    click(*pageScene, "cancelDeleteButton");
    // A deletion would be under way in the state machine by the time the dialog is gone.
    ASSERT_TRUE(test::waitUntil([&] { return count(*pageScene, "deleteDownloadMessage") == 0 && bloc->runningHandlers() == 0; }));
    EXPECT_EQ(items().size(), 4);
    click(*pageScene, "deleteDownloadButton");
    click(*pageScene, "confirmDeleteButton");
    ASSERT_TRUE(test::waitUntil([&] { return items().size() == 3; }));
    EXPECT_FALSE(QFile::exists(media + "/alpha_720p.mp4"));
    EXPECT_TRUE(pushedPath.isEmpty()) << "nothing played the deleted file";
    EXPECT_TRUE(showsTitles({"Show"})) << titles().join(", ").toStdString();

    // Subtitles for one episode from its chip: the tracks are saved and the snack bar says so.
    click(*pageScene, "subtitleChip");
    ASSERT_TRUE(test::waitUntil([&] { return snackText(*pageScene) == "Subtitles downloaded"; }, 20s));
    EXPECT_TRUE(pushedPath.isEmpty()) << "the chip takes its tap";
    // A tap on the row itself plays.
    click(*pageScene, "episodeRowTitle");
    ASSERT_TRUE(test::waitUntil([&] { return !pushedPath.isEmpty(); }));
    EXPECT_EQ(pushedPath, "/player");
    EXPECT_TRUE(test::waitUntil([&] { return count(*pageScene, "subtitleCountBadge") == 1; }));
}

TEST_F(DownloadsScreensTest, WithNothingDownloadedThePageShowsTheEmptyViewAndNoStorageChip)
{
    pageScene = scene(page, {420, 860});
    ASSERT_TRUE(shownAtRest(*pageScene, "downloadsEmptyView"));
    EXPECT_EQ(visible(*pageScene, "downloadsEmptyView").size(), 1);
    test::expectEmptyStateDisc(visible(*pageScene, "downloadsEmptyView").value(0));
    EXPECT_TRUE(visible(*pageScene, "storageChip").isEmpty());
    pageScene->screenshot("downloads_page_empty_mobile");
}

} // namespace
