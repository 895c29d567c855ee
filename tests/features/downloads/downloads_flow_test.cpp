// Downloads end to end: the state machine, the task builder, the real download manager and
// the tracker against the stand-in backend (files and subtitles over loopback) and real boxes.

#include "downloads_test_support.h"

#include "core/di/service_locator.h"
#include "core/playback/subtitle_cache_service.h"
#include "features/downloads/data/repositories/downloads_repository.h"
#include "features/downloads/data/services/download_tracker_service.h"
#include "features/downloads/data/services/subtitle_download_service.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"
#include "features/player/data/streaming_repository.h"
#include "core/settings/settings_repository.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

class DownloadsFlowTest : public test::DownloadsFixture {
protected:
    void SetUp() override
    {
        DownloadsFixture::SetUp();
        settingsBox = test::await(BoxStore::openBox(SettingsKeys::boxName));
        streaming = std::make_shared<StreamingRepository>(ApiClient::create(), std::make_shared<SubtitleCacheService>());
        streaming->setRetrySleeper([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        subtitles = std::make_shared<SubtitleDownloadService>(streaming);
        newTracker();
    }
    void TearDown() override
    {
        bloc.reset();
        tracker.reset();
        DownloadsFixture::TearDown();
    }
    void newTracker() { tracker = std::make_shared<DownloadTrackerService>(repository, settings, subtitles); }
    void newBloc()
    {
        bloc = makeBloc<DownloadsBloc>(repository, settings, subtitles, tracker);
        bloc->add(DownloadsLoadRequested{});
        ASSERT_TRUE(test::waitUntil([&] { return bloc->loaded(); }));
    }
    const DownloadsLoaded &loaded() const { return *bloc->stateAs<DownloadsLoaded>(); }
    BoxPtr downloadsBox() { return test::await(DownloadsRepository::openBox()); }

    BoxPtr settingsBox;
    std::shared_ptr<DownloadsRepository> repository = std::make_shared<DownloadsRepository>();
    std::shared_ptr<SettingsRepository> settings = std::make_shared<SettingsRepository>();
    std::shared_ptr<StreamingRepository> streaming;
    std::shared_ptr<SubtitleDownloadService> subtitles;
    std::shared_ptr<DownloadTrackerService> tracker;
    std::shared_ptr<DownloadsBloc> bloc;
};

TEST_F(DownloadsFlowTest, ADownloadEndsAsTheRecordUnderItsKeyWithItsSubtitlesInTheirFolder)
{
    test::await(settingsBox->put(SettingsKeys::downloadSubtitles, true));
    newBloc();
    QList<double> progress;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] {
        if (const auto *state = bloc->stateAs<DownloadsLoaded>())
            if (const auto entry = state->activeDownloads.value("550_1080p_0_0"))
                progress.append(entry->progress);
    });

    const qint64 size = 2 * 1024 * 1024;
    bloc->add(DownloadMovieRequested{550, "Fight Club", "https://img/p.jpg", "movie",
                                     filesUrl("fight.mp4", QStringLiteral("size=%1&slow=3").arg(size)), "1080p", {}, {}});
    ASSERT_TRUE(test::waitUntil([&] { return !loaded().items.isEmpty() && loaded().activeDownloads.isEmpty(); }, 30s));

    const DownloadModel record = loaded().items.first();
    EXPECT_EQ(record.storageKey(), "550_1080p_0_0");
    EXPECT_EQ(record.filePath, DownloadPaths::mediaFolder() + "/Fight_Club_1080p.mp4");
    EXPECT_EQ(QFileInfo(record.filePath).size(), size);
    EXPECT_EQ(record.fileSize, "2 MB");
    EXPECT_EQ(record.posterUrl, std::optional<QString>("https://img/p.jpg"));
    ASSERT_TRUE(downloadsBox()->containsKey("550_1080p_0_0"));

    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.first(), 0.0);
    for (int i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]);
    const QJsonObject fileRequest = [&] {
        for (const auto &r : s_backend->requests())
            if (r.toObject().value("path").toString() == "/files/fight.mp4")
                return r.toObject();
        return QJsonObject();
    }();
    EXPECT_TRUE(fileRequest.value("headers").toObject().value("user-agent").toString().contains("Chrome/124"));

    // The tracker attaches the subtitles and the state machine reloads.
    ASSERT_TRUE(test::waitUntil([&] { return !loaded().items.isEmpty() && !loaded().items.first().subtitles.isEmpty(); },
                                20s));
    const QString folder = DownloadPaths::subtitlesFolder() + "/movie_550_1080p";
    const QList<DownloadedSubtitle> tracks = loaded().items.first().subtitles;
    EXPECT_EQ(tracks.first().filePath, folder + "/0_en.srt");
    for (const DownloadedSubtitle &track : tracks) {
        EXPECT_EQ(QFileInfo(track.filePath).absolutePath(), folder);
        EXPECT_GT(QFileInfo(track.filePath).size(), 0);
    }
    EXPECT_EQ(DownloadModel::fromJson(downloadsBox()->get("550_1080p_0_0")).subtitles, tracks);
}

TEST_F(DownloadsFlowTest, AQualityLabelWithASlashEnqueuesNothingAndIsToldAsAFailure)
{
    newBloc();
    QSignalSpy failed(bloc.get(), &DownloadsBloc::downloadFailed);
    bloc->add(DownloadMovieRequested{550, "Fight Club", {}, "movie", filesUrl("slash.mp4", "size=10"), "../1080/p", {}, {}});
    ASSERT_TRUE(test::waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.first().at(0).toString(), "550_../1080/p_0_0");
    EXPECT_TRUE(loaded().activeDownloads.isEmpty());
    EXPECT_TRUE(DownloadManager::instance().allTasks().isEmpty());
    EXPECT_EQ(requestsTo("/files/"), 0);
    QDirIterator files(s_home->path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        EXPECT_FALSE(path.contains(".mp4")) << qPrintable(path);
    }
}

TEST_F(DownloadsFlowTest, ATransferThatFailsOnTheWayIsToldAsAFailureAndLeavesNothing)
{
    newBloc();
    QSignalSpy failed(bloc.get(), &DownloadsBloc::downloadFailed);
    bloc->add(DownloadMovieRequested{551, "Gone", {}, "movie", filesUrl("missing.mp4"), "720p", {}, {}});
    ASSERT_TRUE(test::waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.first().at(0).toString(), "551_720p_0_0");
    EXPECT_EQ(failed.first().at(1).toString(), "Gone");
    EXPECT_TRUE(loaded().activeDownloads.isEmpty());
    EXPECT_TRUE(DownloadManager::instance().allTasks().isEmpty());
    EXPECT_FALSE(downloadsBox()->containsKey("551_720p_0_0"));
    EXPECT_TRUE(QDir(DownloadPaths::mediaFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(DownloadsFlowTest, ATransferCutByARestartResumesWithARangeShowsAsActiveAndIsSavedOnceComplete)
{
    newBloc();
    const qint64 size = 3 * 1024 * 1024;
    const QString url = filesUrl("episode.mkv", QStringLiteral("size=%1&slow=15").arg(size));
    bloc->add(DownloadMovieRequested{1399, "Dark Matter", {}, "tv", url, "720p", 2, 5});
    const QString part = DownloadPaths::mediaFolder() + "/Dark_Matter_S2E5_720p.mkv.part";
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo(part).size() > 200000; }, 20s));

    // The process ends: the state machine, the tracker and the manager go; records stay.
    bloc.reset();
    tracker.reset();
    test::await(BoxStore::closeAll());
    restartManager();
    newTracker();
    test::await(tracker->initialize());
    ASSERT_EQ(DownloadManager::instance().allTasks().size(), 1);
    newBloc();
    ASSERT_TRUE(test::waitUntil([&] { return loaded().activeDownloads.contains("1399_720p_2_5"); }));
    EXPECT_EQ(loaded().activeDownloads.value("1399_720p_2_5")->title, "Dark Matter");

    ASSERT_TRUE(test::waitUntil([&] { return !loaded().items.isEmpty(); }, 60s));
    EXPECT_TRUE(loaded().activeDownloads.isEmpty());
    const DownloadModel record = loaded().items.first();
    EXPECT_EQ(record.storageKey(), "1399_720p_2_5");
    EXPECT_EQ(record.seasonNumber, 2);
    EXPECT_EQ(QFileInfo(record.filePath).size(), size);
    QStringList ranges;
    for (const auto &r : s_backend->requests())
        if (r.toObject().value("path").toString() == "/files/episode.mkv")
            ranges.append(r.toObject().value("headers").toObject().value("range").toString());
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_TRUE(ranges[1].startsWith("bytes=") && ranges[1] != "bytes=0-") << qPrintable(ranges[1]);
}

TEST_F(DownloadsFlowTest, CancellingDropsTheCardTheTransferAndItsPartialFileAndSavesNothing)
{
    newBloc();
    bloc->add(DownloadMovieRequested{7, "Se7en", {}, "movie", filesUrl("seven.mp4", "size=4000000&slow=20"), "1080p", {}, {}});
    const QString part = DownloadPaths::mediaFolder() + "/Se7en_1080p.mp4.part";
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo(part).size() > 0; }, 20s));
    bloc->add(DownloadCancelled{"7_1080p_0_0"});
    ASSERT_TRUE(test::waitUntil([&] { return DownloadManager::instance().allTasks().isEmpty(); }));
    EXPECT_TRUE(loaded().activeDownloads.isEmpty());
    EXPECT_FALSE(QFile::exists(part));
    test::waitUntil([] { return false; }, 300ms);
    EXPECT_TRUE(loaded().activeDownloads.isEmpty());
    EXPECT_FALSE(downloadsBox()->containsKey("7_1080p_0_0"));
}

TEST_F(DownloadsFlowTest, ProgressOnlyRisesAndKeepsKnownSizesAndAFetchPerKeyRunsOnce)
{
    newBloc();
    bloc->add(DownloadMovieRequested{5, "Held", {}, "movie", filesUrl("held.mp4", "size=100000&slow=2000"), "720p", {}, {}});
    ASSERT_TRUE(test::waitUntil([&] { return loaded().activeDownloads.contains("5_720p_0_0"); }));
    struct Step {
        double progress;
        qint64 size;
        double speed;
        bool stalled;
        double expectProgress;
        qint64 expectSize;
        double expectSpeed;
        bool expectStalled;
    };
    const Step steps[] = {
        {0.4, 1000, 2.0, false, 0.4, 1000, 2.0, false}, {0.3, 5000, 9.0, false, 0.4, 1000, 2.0, false},
        {0.5, -1, -1, false, 0.5, 1000, 2.0, false},
        // A stall comes at the progress shown (or a stale lower one): it is taken all the same.
        {0.5, 1000, 0, true, 0.5, 1000, 0, true},       {0.45, 1000, 0, false, 0.5, 1000, 0, false},
        {1.7, 2000, 1.0, false, 1.0, 2000, 1.0, false},
    };
    for (const Step &s : steps) {
        bloc->add(DownloadProgressUpdated{"5_720p_0_0", s.progress, s.size, s.speed, s.stalled});
        test::waitUntil([] { return false; }, 20ms);
        const auto entry = loaded().activeDownloads.value("5_720p_0_0");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->progress, s.expectProgress) << s.progress;
        EXPECT_EQ(entry->expectedFileSize, s.expectSize) << s.progress;
        EXPECT_EQ(entry->networkSpeed, s.expectSpeed) << s.progress;
        EXPECT_EQ(entry->isStalled, s.expectStalled) << s.progress;
    }
    // Asked again while it runs (a second tap): the card keeps its progress and sizes.
    bloc->add(DownloadMovieRequested{5, "Held", {}, "movie", filesUrl("held.mp4", "size=100000&slow=2000"), "720p", {}, {}});
    test::waitUntil([] { return false; }, 100ms);
    ASSERT_EQ(loaded().activeDownloads.size(), 1);
    EXPECT_EQ(loaded().activeDownloads.value("5_720p_0_0")->progress, 1.0);
    EXPECT_EQ(loaded().activeDownloads.value("5_720p_0_0")->expectedFileSize, 2000);

    writeFile(DownloadPaths::mediaFolder() + "/x.mp4", "x");
    const DownloadModel record = test::await(repository->saveCompletedDownload(
        {550, "Fight Club", {}, DownloadPaths::mediaFolder() + "/x.mp4", "movie", "1080p", {}, {}}));
    auto first = bloc->downloadSubtitlesFor(record);
    EXPECT_FALSE(test::await(bloc->downloadSubtitlesFor(record)));
    EXPECT_TRUE(test::await(std::move(first)));
    EXPECT_EQ(requestsTo("/subtitles/movie/550"), 1);
    ASSERT_TRUE(test::waitUntil([&] { return loaded().subtitleDownloads.isEmpty() && !loaded().items.isEmpty()
                                             && !loaded().items.first().subtitles.isEmpty(); }));
}

} // namespace
