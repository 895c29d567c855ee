// Download records, their store over real box files, the task builder's naming rules, the
// tracker's metadata reader and the subtitle downloads' choice and saving of tracks.

#include "downloads_test_support.h"

#include "features/downloads/data/models/download_model.h"
#include "features/downloads/data/repositories/downloads_repository.h"
#include "features/downloads/data/services/direct_file_downloader_service.h"
#include "features/downloads/data/services/download_tracker_service.h"
#include "features/downloads/data/services/subtitle_download_service.h"

#include <QDirIterator>

using namespace velmora;

namespace {

class DownloadsRecordsTest : public test::DownloadsFixture {
protected:
    DownloadsRepository repository;

    BoxPtr box() { return test::await(DownloadsRepository::openBox()); }
    DownloadModel save(int id, const QString &quality, const QString &path, std::optional<int> season = {},
                       std::optional<int> episode = {})
    {
        return test::await(repository.saveCompletedDownload(
            {id, QStringLiteral("Title %1").arg(id), std::nullopt, path, season ? "tv" : "movie", quality, season, episode}));
    }
};

TEST(DownloadRecords, StorageKeysAndSizeTexts)
{
    EXPECT_EQ(downloadStorageKey(550, "1080p", std::nullopt, std::nullopt), "550_1080p_0_0");
    EXPECT_EQ(downloadStorageKey(1399, "720p", 2, 5), "1399_720p_2_5");
    EXPECT_EQ(downloadStorageKey(1399, "720p", 2, std::nullopt), "1399_720p_2_0");

    const qint64 mb = 1024 * 1024;
    const std::pair<qint64, const char *> sizes[] = {
        {0, "0 MB"}, {700 * mb, "700 MB"}, {1536 * mb, "1.5 GB"}, {1024 * mb - 1, "1024 MB"}, {1024 * mb, "1.0 GB"},
        {mb * 3 / 2 * 1024, "1.5 GB"}, {mb / 2, "1 MB"},
    };
    for (const auto &[bytes, text] : sizes)
        EXPECT_EQ(downloadSizeText(bytes), text) << bytes;

    const std::pair<double, const char *> totals[] = {
        {0, "0 MB"}, {0.5, "0 MB"}, {512, "512.0 B"}, {1536, "1.5 KB"}, {1048575, "1024.0 KB"}, {1048576, "1.0 MB"},
        {700.0 * mb, "700.0 MB"}, {std::pow(1024.0, 5), "0 MB"},
    };
    for (const auto &[bytes, text] : totals)
        EXPECT_EQ(storageUsageText(bytes), text) << bytes;
}

TEST(DownloadRecords, ReadsStoredMapsWithTheirFallbacksAndRefusesBrokenOnes)
{
    const BoxMap base{{"id", 550}, {"title", "Fight Club"}, {"posterUrl", BoxValue()}, {"filePath", "/d/media/f.mp4"},
                      {"mediaType", "movie"}, {"fileSize", "700 MB"}, {"downloadedAt", "2025-03-01T20:15:42.123"}};
    const DownloadModel plain = DownloadModel::fromJson(base);
    EXPECT_EQ(plain.quality, "Default");
    EXPECT_EQ(plain.storageKey(), "550_Default_0_0");
    EXPECT_TRUE(plain.subtitles.isEmpty());
    EXPECT_EQ(plain.downloadedAt, QDateTime(QDate(2025, 3, 1), QTime(20, 15, 42, 123)));

    BoxMap withTracks = base;
    withTracks.insert("subtitles", BoxValue::list({BoxMap{{"language", "en"}, {"filePath", "/d/subtitles/a/0_en.srt"}},
                                                   BoxValue("text"), BoxValue(7),
                                                   BoxMap{{"language", "fr"}, {"filePath", "  "}},
                                                   BoxMap{{"languageName", "Deutsch"}, {"filePath", "/x.vtt"},
                                                          {"format", "vtt"}, {"providerId", 12}}}));
    const DownloadModel tracks = DownloadModel::fromJson(withTracks);
    ASSERT_EQ(tracks.subtitles.size(), 2);
    EXPECT_EQ(tracks.subtitles[0].format, "srt");
    EXPECT_EQ(tracks.subtitles[1].providerId, "12");
    const SubtitleSource offline = tracks.subtitles[0].toSubtitleSource();
    EXPECT_EQ(offline.languageName, "en");
    EXPECT_EQ(offline.name, "en");
    EXPECT_EQ(offline.url, "/d/subtitles/a/0_en.srt");
    EXPECT_EQ(offline.localFilePath, std::optional<QString>("/d/subtitles/a/0_en.srt"));
    EXPECT_TRUE(offline.trusted);

    BoxMap mapNotList = base;
    mapNotList.insert("subtitles", BoxMap{{"language", "en"}});
    EXPECT_TRUE(DownloadModel::fromJson(mapNotList).subtitles.isEmpty());

    const std::pair<const char *, BoxValue> broken[] = {
        {"id", BoxValue("550")}, {"title", BoxValue()}, {"filePath", BoxValue(3)}, {"downloadedAt", BoxValue("yesterday")},
        {"seasonNumber", BoxValue("two")},
    };
    for (const auto &[key, value] : broken) {
        BoxMap map = base;
        map.insert(key, value);
        EXPECT_THROW(DownloadModel::fromJson(map), DownloadModelError) << key;
    }

    // Written and read back: every field, the time to the millisecond.
    DownloadModel model = DownloadModel::fromJson(withTracks);
    model.seasonNumber = 2;
    model.episodeNumber = 5;
    model.downloadedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678));
    const DownloadModel back = DownloadModel::fromJson(model.toJson());
    EXPECT_EQ(back.toJson(), model.toJson());
    EXPECT_EQ(model.toJson().toMap().keys().first().toString(), "id");
    EXPECT_EQ(model.toJson()["downloadedAt"].toString(), "2026-01-02T03:04:05.678");
}

TEST_F(DownloadsRecordsTest, ListsNewestFirstAndDropsRecordsWhoseFileIsGoneOnlyWhenTheMediaFolderExists)
{
    const QString media = DownloadPaths::mediaFolder();
    writeFile(media + "/old.mp4", QByteArray(2048, 'a'));
    writeFile(media + "/new.mp4", QByteArray(1024, 'b'));
    save(1, "720p", media + "/old.mp4");
    save(2, "1080p", media + "/new.mp4");
    save(3, "480p", media + "/gone.mp4");

    QList<DownloadModel> listed = test::await(repository.fetchDownloads());
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].id, 2);
    EXPECT_EQ(listed[1].id, 1);
    EXPECT_FALSE(box()->containsKey("3_480p_0_0"));
    EXPECT_EQ(test::await(repository.getStorageUsage()), "3.0 KB");

    // Without the media folder (a disk not mounted) records are left out but kept.
    save(4, "480p", media + "/later.mp4");
    QDir(media).removeRecursively();
    EXPECT_TRUE(test::await(repository.fetchDownloads()).isEmpty());
    EXPECT_TRUE(box()->containsKey("4_480p_0_0"));
    EXPECT_TRUE(box()->containsKey("1_720p_0_0"));

    // One record that does not read empties the listing.
    QDir().mkpath(media);
    writeFile(media + "/new.mp4", "b");
    test::await(box()->put("junk", BoxMap{{"id", "not a number"}}));
    EXPECT_TRUE(test::await(repository.fetchDownloads()).isEmpty());
    EXPECT_EQ(test::await(repository.getStorageUsage()), "0 MB");
}

TEST_F(DownloadsRecordsTest, SavingAgainKeepsTheSubtitlesAndUpdateSubtitlesNeedsARecord)
{
    const QString path = DownloadPaths::mediaFolder() + "/f.mp4";
    writeFile(path, QByteArray(700, 'x'));
    save(550, "1080p", path);
    DownloadedSubtitle track{"en", "English", DownloadPaths::subtitlesFolder() + "/movie_550_1080p/0_en.srt", "srt",
                             "opensubs", "p-1"};
    test::await(repository.updateSubtitles(550, "1080p", std::nullopt, std::nullopt, {track}));
    const DownloadModel again = save(550, "1080p", path);
    EXPECT_EQ(again.subtitles, QList<DownloadedSubtitle>{track});
    EXPECT_EQ(DownloadModel::fromJson(box()->get("550_1080p_0_0")).subtitles, QList<DownloadedSubtitle>{track});

    test::await(repository.updateSubtitles(551, "1080p", std::nullopt, std::nullopt, {track}));
    EXPECT_FALSE(box()->containsKey("551_1080p_0_0"));
    test::await(repository.updateSubtitles(550, "1080p", std::nullopt, std::nullopt, {}));
    EXPECT_TRUE(DownloadModel::fromJson(box()->get("550_1080p_0_0")).subtitles.isEmpty());
}

TEST_F(DownloadsRecordsTest, DeletingRemovesExactlyTheRecordsFilesAndNothingOutsideItsFolders)
{
    const QString media = DownloadPaths::mediaFolder();
    const QString subs = DownloadPaths::subtitlesFolder();
    const QString outside = s_home->path() + "/precious.txt";
    writeFile(outside, "keep me");
    writeFile(media + "/a.mp4", "a");
    writeFile(media + "/b.mp4", "b");
    writeFile(subs + "/movie_1_720p/0_en.srt", "1");
    writeFile(subs + "/movie_1_720p/1_es.vtt", "2");
    writeFile(subs + "/movie_2_720p/0_en.srt", "3");
    save(1, "720p", media + "/a.mp4");
    save(2, "720p", media + "/b.mp4");
    test::await(repository.updateSubtitles(1, "720p", std::nullopt, std::nullopt,
                                           {{"en", "English", subs + "/movie_1_720p/0_en.srt", "srt", "", ""},
                                            {"es", "Spanish", subs + "/movie_1_720p/1_es.vtt", "vtt", "", ""},
                                            {"fr", "French", outside, "srt", "", ""}}));
    test::await(repository.updateSubtitles(2, "720p", std::nullopt, std::nullopt,
                                           {{"en", "English", subs + "/movie_2_720p/0_en.srt", "srt", "", ""}}));

    // The given path is not trusted over the stored one.
    test::await(repository.deleteDownload(1, "720p", media + "/b.mp4", std::nullopt, std::nullopt));
    EXPECT_FALSE(QFile::exists(media + "/a.mp4"));
    EXPECT_FALSE(QDir(subs + "/movie_1_720p").exists());
    EXPECT_TRUE(QFile::exists(media + "/b.mp4"));
    EXPECT_TRUE(QFile::exists(subs + "/movie_2_720p/0_en.srt"));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QDir(media).exists());
    EXPECT_FALSE(box()->containsKey("1_720p_0_0"));

    // With the record gone, a path is taken only inside the media folder.
    writeFile(media + "/orphan.mp4", "o");
    test::await(repository.deleteDownload(9, "720p", media + "/orphan.mp4", std::nullopt, std::nullopt));
    EXPECT_FALSE(QFile::exists(media + "/orphan.mp4"));
    test::await(repository.deleteDownload(9, "720p", media + "/../../precious.txt", std::nullopt, std::nullopt));
    test::await(repository.deleteDownload(9, "720p", outside, std::nullopt, std::nullopt));
    EXPECT_TRUE(QFile::exists(outside));

    // A stored record that names a file elsewhere (or a link out of the folder) is refused too.
    QFile::link(outside, media + "/link.mp4");
    test::await(box()->put("7_720p_0_0", DownloadModel{7, "x", {}, outside, "movie", "1 MB", "720p",
                                                       QDateTime::currentDateTime(), {}, {}, {}}
                                             .toJson()));
    test::await(box()->put("8_720p_0_0", DownloadModel{8, "x", {}, media + "/link.mp4", "movie", "1 MB", "720p",
                                                       QDateTime::currentDateTime(), {}, {}, {}}
                                             .toJson()));
    test::await(repository.deleteDownload(7, "720p", media + "/b.mp4", std::nullopt, std::nullopt));
    test::await(repository.deleteDownload(8, "720p", media + "/b.mp4", std::nullopt, std::nullopt));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(media + "/b.mp4"));
    EXPECT_FALSE(box()->containsKey("7_720p_0_0"));
}

TEST(DownloadTaskBuilder, FileNamesExtensionsAndQualities)
{
    struct Case {
        QString title;
        QString quality;
        std::optional<int> season;
        std::optional<int> episode;
        QString url;
        QString expected;
    };
    const Case cases[] = {
        {"Mad Max: Fury Road", "1080p", {}, {}, "https://x/v.mp4", "Mad_Max_Fury_Road_1080p.mp4"},
        {"Dark Matter", "720p", 2, 5, "https://x/v.mkv?x=1", "Dark_Matter_S2E5_720p.mkv"},
        {"Dark Matter", "720p", 2, {}, "https://x/v", "Dark_Matter_720p.mp4"},
        {"!?!", "1080p", {}, {}, "https://x/a.mov", "_1080p.mov"},
        {"!?!", "1080p", 1, 2, "https://x/a.mov.mkv", "_S1E2_1080p.mkv"},
        // Letters of any script stay, so two titles in other scripts do not share a name.
        {"Amélie", "720p", {}, {}, "https://x/A.MKV", "Amélie_720p.mp4"},
        {"七人の侍", "480p", {}, {}, "https://x/a", "七人の侍_480p.mp4"},
    };
    for (const Case &c : cases) {
        DirectDownloadRequest request;
        request.title = c.title;
        request.quality = c.quality;
        request.seasonNumber = c.season;
        request.episodeNumber = c.episode;
        request.extension = DirectFileDownloaderService::extensionFor(c.url);
        EXPECT_EQ(DirectFileDownloaderService::fileNameFor(request), c.expected) << qPrintable(c.title);
    }
    for (const char *good : {"1080p", "4K HDR", "720p (x265)", "Default", "WEB-DL.1080p+"})
        EXPECT_TRUE(DirectFileDownloaderService::isSafeQuality(good)) << good;
    for (const char *bad : {"1080/p", "..", "a..b", "", " 1080p", "720p\\x", "a\nb", ".hidden"})
        EXPECT_FALSE(DirectFileDownloaderService::isSafeQuality(bad)) << bad;

    DirectDownloadRequest request;
    request.id = 1399;
    request.title = "Game \"of\" Thrones";
    request.mediaType = "tv";
    request.quality = "720p";
    request.seasonNumber = 2;
    EXPECT_EQ(DirectFileDownloaderService::metaDataFor(request),
              R"({"id":1399,"title":"Game \"of\" Thrones","posterUrl":null,"mediaType":"tv","quality":"720p",)"
              R"("seasonNumber":2,"episodeNumber":null})");
    const auto meta = DownloadTrackerService::decodeMetaData(DirectFileDownloaderService::metaDataFor(request));
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->title, "Game \"of\" Thrones");
    EXPECT_EQ(meta->seasonNumber, 2);
    EXPECT_FALSE(meta->episodeNumber);

    const DirectFileDownloaderService service;
    ASSERT_EQ(service.headers().size(), 3);
    EXPECT_EQ(service.headers()[0].second, DirectFileDownloaderService::userAgent);
    EXPECT_TRUE(service.headers()[1].second.startsWith("https://") && service.headers()[1].second.endsWith("/"));
    EXPECT_EQ(service.headers()[2].second + "/", service.headers()[1].second);
}

TEST(DownloadTracker, ReadsTaskMetadataOnlyWhenItsRequiredFieldsHaveTheirKinds)
{
    struct Case {
        const char *text;
        bool readable;
        const char *mediaType;
    };
    const Case cases[] = {
        {R"({"id":1,"title":"A","quality":"720p"})", true, "movie"},
        {R"({"id":1,"title":"A","quality":"720p","mediaType":"tv","seasonNumber":1,"episodeNumber":2})", true, "tv"},
        {R"({"id":1,"title":"A","quality":"720p","mediaType":null,"posterUrl":null})", true, "movie"},
        {R"({"id":"1","title":"A","quality":"720p"})", false, ""},
        {R"({"id":1.5,"title":"A","quality":"720p"})", false, ""},
        {R"({"id":1,"title":"A"})", false, ""},
        {R"({"id":1,"title":"A","quality":"720p","seasonNumber":"2"})", false, ""},
        {R"({"id":1,"title":"A","quality":"720p","posterUrl":5})", false, ""},
        {R"([1,2])", false, ""},
        {"not json", false, ""},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        const auto meta = DownloadTrackerService::decodeMetaData(QString::fromUtf8(c.text));
        EXPECT_EQ(bool(meta), c.readable) << c.text;
        if (meta) {
            EXPECT_EQ(meta->mediaType, c.mediaType) << c.text;
        }
    }
}

TEST(SubtitleDownloads, ChoosesAtMost120FreshTracksOfSupportedKinds)
{
    auto track = [](const QString &url, const QString &format, const QString &language = "en") {
        SubtitleSource s;
        s.url = url;
        s.format = format;
        s.language = language;
        return s;
    };
    SubtitleSourceList list{
        track(" https://s/a.txt ", " SRT "), track("https://s/b.vtt?x=1", ""), track("https://s/c.srt.zip", "srt"),
        track("", "srt"), track("https://s/a.txt", "srt"), track("https://s/d.ass", "ass"),
        track("https://s/e", "vtt"),
    };
    const auto chosen = SubtitleDownloadService::chooseCandidates(list);
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen[0].url, "https://s/a.txt");
    EXPECT_EQ(chosen[0].extension, "srt");
    EXPECT_EQ(chosen[1].extension, "vtt");
    EXPECT_EQ(chosen[2].url, "https://s/e");

    SubtitleSourceList many;
    for (int i = 0; i < 130; ++i)
        many.append(track(QStringLiteral("https://s/%1.srt").arg(i), "srt"));
    EXPECT_EQ(SubtitleDownloadService::chooseCandidates(many).size(), 120);

    const QString root = DownloadPaths::subtitlesFolder();
    EXPECT_EQ(SubtitleDownloadService::directoryFor("movie", 550, {}, {}, "1080p"), root + "/movie_550_1080p");
    EXPECT_EQ(SubtitleDownloadService::directoryFor("tv", 1399, 2, 3, "Default"), root + "/tv_1399_S2_E3_default");
    EXPECT_EQ(SubtitleDownloadService::directoryFor("tv", 1, 0, 0, "日本"), root + "/tv_1");
    EXPECT_EQ(SubtitleDownloadService::directoryFor("../x", 1, {}, {}, "p"), "");
    EXPECT_EQ(SubtitleDownloadService::sanitize("4K HDR"), "4k_hdr");
    EXPECT_EQ(SubtitleDownloadService::sanitize("pt-BR"), "pt_br");
    EXPECT_EQ(SubtitleDownloadService::sanitize("../../etc"), "etc");
    SubtitleSource named;
    named.languageName = "Português (Brasil)";
    EXPECT_EQ(SubtitleDownloadService::fileNameFor(4, named, "vtt"), "4_portugu_s_brasil.vtt");
    named.languageName = "日本語";
    EXPECT_EQ(SubtitleDownloadService::fileNameFor(0, named, "srt"), "0_track.srt");
}

TEST_F(DownloadsRecordsTest, SavesTracksWholeSkipsArchivesOversizedAndMissingOnesAndReusesOnlyWholeFiles)
{
    const QString folder = DownloadPaths::subtitlesFolder() + "/movie_9_720p";
    auto candidate = [](const QString &url, const QString &language) {
        SubtitleDownloadService::_SubtitleCandidate c;
        c.source.language = language;
        c.source.provider = "files";
        c.url = url;
        c.extension = url.contains(".vtt") ? "vtt" : "srt";
        return c;
    };
    // A half-written leftover of an earlier run under a temporary name is not reused.
    writeFile(folder + "/0_en.srt.tmp", "half");
    writeFile(folder + "/4_de.srt", "1\n00:00:01,000 --> 00:00:02,000\nkept\n");
    QList<std::pair<int, int>> progress;
    const auto saved = test::await(SubtitleDownloadService::saveCandidates(
        {candidate(filesUrl("ok.srt"), "en"), candidate(filesUrl("zip.srt"), "fr"),
         candidate(filesUrl("big.srt", "size=9000000"), "it"), candidate(filesUrl("missing.srt"), "es"),
         candidate(filesUrl("never.srt"), "de"), candidate(filesUrl("ok.vtt"), "pt")},
        folder, [&](int done, int total) { progress.append({done, total}); }));

    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0].filePath, folder + "/0_en.srt");
    EXPECT_EQ(saved[1].filePath, folder + "/4_de.srt");
    EXPECT_EQ(saved[2].filePath, folder + "/5_pt.vtt");
    EXPECT_EQ(saved[2].format, "vtt");
    EXPECT_EQ(saved[0].languageName, "en");
    QFile first(saved[0].filePath);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_TRUE(first.readAll().contains("Hello from the files service"));
    EXPECT_EQ(requestsTo("/files/never.srt"), 0);
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}));
    const QStringList names = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(names, (QStringList{"0_en.srt", "0_en.srt.tmp", "4_de.srt", "5_pt.vtt"}));
}

} // namespace
