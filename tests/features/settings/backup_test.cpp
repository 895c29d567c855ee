// The backup file: export into Downloads, parsing with its messages, merge and overwrite
// restores over real box files, and the rollback of a restore that fails part-way.

#include "core/api/app_directory.h"
#include "core/storage/box_write_queue.h"
#include "core/backup/app_backup_service.h"
#include "features/settings/presentation/widgets/backup_sheet_model.h"
#include "core/watchlist/watchlist_repository.h"
#include "l10n/current_catalogue.h"
#include "settings_test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

MediaListModel title(int id, const QString &type = QStringLiteral("movie"), double popularity = 1)
{
    MediaListModel item;
    item.id = id;
    item.title = QStringLiteral("Title %1").arg(id);
    item.mediaType = type;
    item.popularity = popularity;
    item.progress = 0.4;
    item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-id);
    return item;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString document(const QString &body)
{
    return QStringLiteral(R"({"app": "velmora", "schemaVersion": 1, %1})").arg(body);
}

// Every entry of the four boxes, decoded, one line each.
std::string boxContents()
{
    QStringList out;
    for (const char *name : {LibraryRepository::boxName, WatchlistRepository::boxName, PlaylistRepository::boxName,
                             SettingsKeys::boxName}) {
        const BoxPtr box = name == WatchlistRepository::boxName ? await(WatchlistRepository::openBox())
                                                                : BoxStore::box(QString::fromLatin1(name));
        for (const BoxKey &key : box->keys())
            out << QStringLiteral("%1/%2=%3")
                       .arg(QString::fromLatin1(name), key.displayText(),
                            QString::fromUtf8(QJsonDocument(QJsonArray{box->get(key).toJson()}).toJson(QJsonDocument::Compact)));
    }
    return out.join(u'\n').toStdString();
}

class BackupTest : public SettingsProfileTest {
protected:
    void SetUp() override
    {
        SettingsProfileTest::SetUp();
        AppDirectory::init(temp.path(), temp.filePath(QStringLiteral("cache")));
    }
    void TearDown() override
    {
        AppDirectory::reset();
        SettingsProfileTest::TearDown();
    }

    // Two history records, two watchlist entries (one a collection), one playlist of our own
    // besides the starters, three settings.
    void fillLibrary()
    {
        MediaListModel odd = title(11);
        odd.title = QStringLiteral("Am\u00e9lie \"\U0001F600\"\n\u0001\\");   // escapes and a surrogate pair
        odd.voteAverage = 8.0;
        await(LibraryRepository().restoreHistory({odd, title(12, QStringLiteral("tv"))}, true));
        await(WatchlistRepository().toggleWatchlist(title(21, QStringLiteral("movie"), 9)));
        await(WatchlistRepository().toggleWatchlist(title(22, QStringLiteral("collection"), 3)));
        await(PlaylistRepository().fetchPlaylists());   // seeds the starters
        await(PlaylistRepository().createPlaylist(QStringLiteral("Weekend"), QStringLiteral("heart")));
        await(SettingsRepository().saveTheme(QStringLiteral("Light")));
        await(SettingsRepository().saveAccentColorName(QStringLiteral("Golden Yellow")));
        await(SettingsRepository().saveAiRecommendations(false));
        await(SettingsRepository().savePauseOnFocusLoss(false));   // not backed up
    }

    // Writes the text as the picked file and reads it as the sheet does: the format error it
    // fails with, none when it is read.
    std::optional<BackupFormatError> formatErrorReading(const QString &text)
    {
        const QString path = temp.filePath(QStringLiteral("picked.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return std::nullopt;
        file.write(text.toUtf8());
        file.close();
        try {
            await(service.pickAndParseBackup(path));
        } catch (const BackupFormatError &error) {
            return error;
        }
        return std::nullopt;
    }

    QTemporaryDir temp;
    TemporaryHome home;   // Downloads lives here
    AppBackupService service;
};

// History and watchlist are small; the playlist is too big for the file-size limit that
// failsUnderFileSizeLimit sets, so the disk refuses its write after the first two boxes were replaced.
AppBackupData fileFailingAtThePlaylists()
{
    return AppBackupService::parseBackup(document(
        QStringLiteral(R"("history": [{"id": 7}], "watchlist": [{"id": 8}],
                          "playlists": [{"id": "big", "title": "%1", "mediaItems": []}],
                          "settings": {"settings_theme": "Dark"})")
            .arg(QString(400 * 1024, u'z'))));
}

// Lowers the file-size limit while `run` starts or resumes a restore (it returns the restore's
// task) and tells whether that restore failed with a box error.
template <typename Run>
bool failsUnderFileSizeLimit(Run run)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous {};
    if (getrlimit(RLIMIT_FSIZE, &previous) != 0)
        return false;
    rlimit limited = previous;
    limited.rlim_cur = 128 * 1024;
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0)
        return false;
    QCoro::Task<BackupRestoreResult> restoring = run();
    bool failed = false;
    try {
        await(std::move(restoring));
    } catch (const BoxError &) {
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    return failed;
}

TEST_F(BackupTest, ExportThenMergeIntoAnEmptyProfileRestoresEverythingWithItsCounts)
{
    fillLibrary();
    const QString path = await(service.buildExportFile());
    // Written in the application's own folder, never loose in the shared temporary directory.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(AppDirectory::ownTempPath()).absolutePath());
    EXPECT_NE(QFileInfo(path).absolutePath(), QDir(temp.path()).absolutePath());
    const auto [delivered, toDownloads] = await(service.deliverExport(path));
    EXPECT_TRUE(toDownloads);
    EXPECT_EQ(QFileInfo(delivered).absolutePath(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^velmora_backup_\\d{8}_\\d{4}(_\\d+)?\\.json$"))
                    .match(QFileInfo(delivered).fileName())
                    .hasMatch());

    // Members in their order, two-space indentation, settings without the keys not backed up.
    const QByteArray text = readAll(delivered);
    const QStringList members = {"\n  \"app\": \"velmora\"", "\n  \"schemaVersion\": 1", "\n  \"exportedAt\": \"",
                                 "\n  \"history\": [", "\n  \"watchlist\": [", "\n  \"playlists\": [",
                                 "\n  \"settings\": {"};
    qsizetype at = 0;
    for (const QString &member : members) {
        const qsizetype found = text.indexOf(member.toUtf8(), at);
        ASSERT_GT(found, at - 1) << qPrintable(member);
        at = found;
    }
    EXPECT_FALSE(text.contains("settings_pause_on_focus_loss"));

    // A new, empty profile.
    QTemporaryDir other;
    openProfile(other.path());
    const std::optional<AppBackupData> data = await(service.pickAndParseBackup(delivered));
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->exportedAt);
    const BackupRestoreResult result = await(service.restore(*data, BackupRestoreMode::merge));
    EXPECT_EQ(result.history, 2);
    EXPECT_EQ(result.watchlist, 2);
    EXPECT_EQ(result.playlists, 4) << "the three starters and our own";
    EXPECT_EQ(result.settings, 3);

    const QList<MediaListModel> history = await(LibraryRepository().fetchLibraryItems());
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].id, 11);
    EXPECT_DOUBLE_EQ(history[0].progress, 0.4);
    EXPECT_EQ(history[0].title, QStringLiteral("Am\u00e9lie \"\U0001F600\"\n\u0001\\"));
    EXPECT_DOUBLE_EQ(history[0].voteAverage, 8.0);
    EXPECT_TRUE(LibraryRepository::openedBox()->get(11).value(QStringLiteral("vote_average")).isDouble());
    EXPECT_TRUE(await(WatchlistRepository().isItemInWatchlist(title(22, QStringLiteral("collection")))));
    EXPECT_EQ(SettingsRepository().getAccentColorName(), QStringLiteral("Golden Yellow"));
    EXPECT_FALSE(SettingsRepository().getAiRecommendations());
    EXPECT_TRUE(SettingsRepository().getPauseOnFocusLoss());

    // Merging the same file again adds nothing.
    const BackupRestoreResult again = await(service.restore(*data, BackupRestoreMode::merge));
    EXPECT_EQ(again.items() + again.settings, 0);
}

// Everything but the export time, which is the one line a later export changes.
QByteArray withoutExportTime(QByteArray text)
{
    static const QRegularExpression exportedAt(QStringLiteral("\n  \"exportedAt\": \"[^\"]*\""));
    return QString::fromUtf8(text).remove(exportedAt).toUtf8();
}

// A file the application saved earlier opens and saves again as it was.
TEST_F(BackupTest, AFileSavedEarlierRestoresAndExportsAgainByteForByte)
{
    const QByteArray saved = readAll(qEnvironmentVariable("VELMORA_SOURCE_DIR")
                                     + QStringLiteral("/tests/features/settings/fixtures/backup_saved_earlier.json"));
    ASSERT_FALSE(saved.isEmpty());
    const AppBackupData data = AppBackupService::parseBackup(saved);
    EXPECT_EQ(data.skipped, 0);
    const BackupRestoreResult result = await(service.restore(data, BackupRestoreMode::overwrite));
    EXPECT_EQ(result.items(), 8);
    EXPECT_EQ(result.settings, 3);

    const QByteArray again = readAll(await(service.buildExportFile()));
    EXPECT_NE(withoutExportTime(saved), saved) << "the export time is in the file";
    EXPECT_EQ(withoutExportTime(again).toStdString(), withoutExportTime(saved).toStdString());
}

TEST_F(BackupTest, AFileAboveTheSizeLimitIsRefusedBeforeItIsParsed)
{
    const QString path = temp.filePath(QStringLiteral("huge.json"));
    const auto sized = [&](qint64 bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize(bytes));   // sparse: no real disk use
    };
    const struct {
        qint64 bytes;
        BackupFormatError::Kind kind;
    } cases[] = {
        {AppBackupService::maxFileBytes + 1, BackupFormatError::Kind::tooLarge},
        {AppBackupService::maxFileBytes, BackupFormatError::Kind::notJson},   // read, and no JSON
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        sized(c.bytes);
        try {
            await(service.pickAndParseBackup(path), std::chrono::seconds(60));
            ADD_FAILURE() << "accepted";
        } catch (const BackupFormatError &error) {
            EXPECT_EQ(error.kind(), c.kind);
        }
    }
}

TEST_F(BackupTest, TwoExportsInOneMinuteKeepBothFiles)
{
    const auto first = await(service.deliverExport(await(service.buildExportFile())));
    const auto second = await(service.deliverExport(await(service.buildExportFile())));
    EXPECT_NE(first.first, second.first);
    EXPECT_TRUE(QFile::exists(first.first));
    EXPECT_TRUE(QFile::exists(second.first));
    EXPECT_EQ(AppBackupService::freeFileName(QStringLiteral("velmora_backup_20250309_1405.json"),
                                             {QFileInfo(first.first).absolutePath()}),
              QStringLiteral("velmora_backup_20250309_1405.json"));
    EXPECT_EQ(AppBackupService::fileNameFor(QDateTime(QDate(2025, 3, 9), QTime(14, 5, 7))),
              QStringLiteral("velmora_backup_20250309_1405.json"));
}

TEST_F(BackupTest, ParsingGivesItsExactMessages)
{
    const struct {
        QString text;
        QString message;
    } rejected[] = {
        {QStringLiteral("velmora backup"), QStringLiteral("Couldn't read the file — it isn't valid JSON.")},
        {QStringLiteral("{\"app\": \"velmora\", "), QStringLiteral("Couldn't read the file — it isn't valid JSON.")},
        {QStringLiteral("{\"app\": \"other\", \"schemaVersion\": 1}"), QStringLiteral("This file isn't a Velmora backup.")},
        {QStringLiteral("{\"app\": \"Velmora\", \"schemaVersion\": 1}"), QStringLiteral("This file isn't a Velmora backup.")},
        {QStringLiteral("[{\"app\": \"velmora\"}]"), QStringLiteral("This file isn't a Velmora backup.")},
        {QStringLiteral("7"), QStringLiteral("This file isn't a Velmora backup.")},
        {QStringLiteral("{\"app\": \"velmora\", \"schemaVersion\": 2}"),
         QStringLiteral("This backup was created by a newer app version (v2). Update Velmora and try again.")},
        {QStringLiteral("{\"app\": \"velmora\", \"schemaVersion\": 0.5}"), QStringLiteral("Unsupported backup file version.")},
        {QStringLiteral("{\"app\": \"velmora\"}"), QStringLiteral("Unsupported backup file version.")},
        {QStringLiteral("{\"app\": \"velmora\", \"schemaVersion\": \"1\"}"), QStringLiteral("Unsupported backup file version.")},
    };
    for (const auto &row : rejected) {
        try {
            AppBackupService::parseBackup(row.text);
            ADD_FAILURE() << "accepted: " << qPrintable(row.text);
        } catch (const BackupFormatError &error) {
            EXPECT_EQ(error.message(), row.message) << qPrintable(row.text);
        }
    }

    // 1.9 is version 1; only object elements become records; other settings keys are dropped.
    const AppBackupData data = AppBackupService::parseBackup(QStringLiteral(
        R"({"app": "velmora", "schemaVersion": 1.9, "appVersion": "3.1.0", "exportedAt": "2025-03-09T14:05:07.123456",
            "history": [4, "x", {"id": 5, "title": "Five", "media_type": "tv"}],
            "settings": {"settings_theme": "Light", "settings_locale": {"appLocale": "hi"},
                         "settings_pause_on_focus_loss": false, "settings_seek": null}})"));
    ASSERT_EQ(data.history.size(), 1);
    EXPECT_EQ(data.history[0].mediaType, QStringLiteral("tv"));
    EXPECT_EQ(data.skipped, 2);
    EXPECT_TRUE(data.watchlist.isEmpty()) << "an absent section is empty";
    EXPECT_EQ(data.appVersion, QStringLiteral("3.1.0"));
    ASSERT_TRUE(data.exportedAt);
    EXPECT_EQ(data.exportedAt->time().minute(), 5);
    ASSERT_EQ(data.settings.size(), 1);
    EXPECT_EQ(data.settings.value(QStringLiteral("settings_theme")).toString(), QStringLiteral("Light"));

    // The picker gave no file: no result.
    EXPECT_FALSE(await(service.pickAndParseBackup(QString())));
}

TEST_F(BackupTest, MergeKeepsWhatIsThereAndOverwriteMakesTheLibraryTheFiles)
{
    fillLibrary();
    const AppBackupData data = AppBackupService::parseBackup(document(QStringLiteral(
        R"("history": [{"id": 11, "title": "From file", "progress": 0.9}, {"id": 30, "title": "New"}],
           "watchlist": [], "playlists": [{"id": "p1", "title": "Only", "iconName": "bolt", "mediaItems": []}],
           "settings": {"settings_theme": "System Default", "settings_seek": "30 seconds"})")));

    const BackupRestoreResult merged = await(service.restore(data, BackupRestoreMode::merge));
    EXPECT_EQ(merged.history, 1) << "id 11 is present and stays as it was";
    EXPECT_EQ(merged.settings, 1) << "the theme is present";
    const BoxPtr history = LibraryRepository::openedBox();
    EXPECT_NE(history->get(11).value(QStringLiteral("title")).toString(), QStringLiteral("From file"));
    EXPECT_EQ(SettingsRepository().getTheme(), QStringLiteral("Light"));

    const BackupRestoreResult replaced = await(service.restore(data, BackupRestoreMode::overwrite));
    EXPECT_EQ(replaced.history, 2);
    EXPECT_EQ(replaced.watchlist, 0);
    EXPECT_EQ(replaced.playlists, 1);
    EXPECT_EQ(replaced.settings, 2);
    EXPECT_EQ(history->keys().size(), 2);
    EXPECT_EQ(history->get(11).value(QStringLiteral("title")).toString(), QStringLiteral("From file"));
    EXPECT_TRUE(await(WatchlistRepository().fetchWatchlist()).isEmpty());
    EXPECT_EQ(PlaylistRepository::openedBox()->keys().size(), 1);
    EXPECT_EQ(SettingsRepository().getTheme(), QStringLiteral("System Default"));
    EXPECT_EQ(SettingsRepository().getAccentColorName(), QStringLiteral("Golden Yellow"))
        << "a setting the file lacks keeps its value";
    EXPECT_FALSE(SettingsRepository().getAiRecommendations());
    EXPECT_FALSE(SettingsRepository().getPauseOnFocusLoss()) << "never backed up, so never touched";
}

TEST_F(BackupTest, ABadSettingRefusesTheFileWhenItIsReadNamingTheSetting)
{
    const struct {
        QString setting;
        const char *key;
        QString label;   // as the settings page names it
    } bad[] = {
        {R"("settings_theme": "Purple")", SettingsKeys::theme, QStringLiteral("Theme")},
        {R"("settings_theme": 1)", SettingsKeys::theme, QStringLiteral("Theme")},
        {R"("settings_accent_name": "Teal")", SettingsKeys::accentName, QStringLiteral("Accent Color")},
        {R"("settings_seek": 10)", SettingsKeys::seek, QStringLiteral("Seek step")},
        {R"("settings_auto_delete": "Weekly")", SettingsKeys::autoDelete, QStringLiteral("Auto-Delete History")},
        {R"("settings_ai_recommendations": "yes")", SettingsKeys::aiRecommendations, QStringLiteral("AI Recommendations")},
        {R"("settings_preferred_server": "Server 9")", SettingsKeys::preferredServer, QStringLiteral("Preferred Server")},
        {R"("settings_home_list_customization": [1, 2])", SettingsKeys::homeListCustomization, QStringLiteral("Home Customization")},
        {R"("settings_home_custom_preset": {"enabled": [1]})", SettingsKeys::homeCustomPreset, QStringLiteral("Home Customization")},
    };
    for (const auto &row : bad) {
        SCOPED_TRACE(row.setting.toStdString());
        const std::optional<BackupFormatError> error =
            formatErrorReading(document(QStringLiteral(R"("history": [{"id": 99}], "settings": {%1})").arg(row.setting)));
        ASSERT_TRUE(error) << "read";
        EXPECT_EQ(error->kind(), BackupFormatError::Kind::unusableSetting);
        EXPECT_EQ(error->subject(), QString::fromLatin1(row.key));
        EXPECT_EQ(error->userMessage(CurrentCatalogue::instance().messages()),
                  QStringLiteral("This backup can’t be restored: its “%1” setting holds a value Velmora can’t use.").arg(row.label));
    }
}

TEST_F(BackupTest, AnOverwriteThatFailsMidwayLeavesTheLibraryAsItWas)
{
    fillLibrary();
    const std::string before = boxContents();

    ASSERT_TRUE(failsUnderFileSizeLimit([&] { return service.restore(fileFailingAtThePlaylists(), BackupRestoreMode::overwrite); }))
        << "the playlist write should have been refused";

    EXPECT_EQ(boxContents(), before);
    restart();
    EXPECT_EQ(boxContents(), before) << "and so it is on disk";
}

TEST_F(BackupTest, ARestoreThatFailsUndoesOnlyItsOwnWrites)
{
    fillLibrary();
    const BoxPtr history = LibraryRepository::openedBox();
    const BoxValue watchlistBefore = BoxValue::list(await(WatchlistRepository::openBox())->values());
    const BoxValue playlistsBefore = BoxValue::list(PlaylistRepository::openedBox()->values());

    // A writer is in the middle of its turn on the history when the restore starts: the
    // restore takes its snapshot only after that write.
    auto writer = std::make_unique<BoxWriteQueue::Turn>(QString::fromLatin1(LibraryRepository::boxName));
    await(writer->ready());
    auto restoring = service.restore(fileFailingAtThePlaylists(), BackupRestoreMode::overwrite);
    BoxMap eleven = history->get(11).toMap();
    eleven.insert(QStringLiteral("progress"), 0.66);
    await(history->put(11, BoxValue(eleven)));
    // A progress tick while the restore runs waits for it, and a setting saved meanwhile
    // is no part of it.
    auto ticking = LibraryRepository().updateProgressById(12, 0.33, 1000, 3000, std::nullopt, std::nullopt);
    store("settings_download_subtitles", true);

    ASSERT_TRUE(failsUnderFileSizeLimit([&] {
        writer.reset();
        return std::move(restoring);
    }));
    await(std::move(ticking));

    EXPECT_EQ(history->keys(), (QList<BoxKey>{BoxKey(11), BoxKey(12)}));
    EXPECT_DOUBLE_EQ(history->get(11).value(QStringLiteral("progress")).toDouble(), 0.66);
    EXPECT_DOUBLE_EQ(history->get(12).value(QStringLiteral("progress")).toDouble(), 0.33);
    EXPECT_EQ(history->get(12).value(QStringLiteral("title")).toString(), QStringLiteral("Title 12"));
    EXPECT_EQ(BoxValue::list(await(WatchlistRepository::openBox())->values()), watchlistBefore);
    EXPECT_EQ(BoxValue::list(PlaylistRepository::openedBox()->values()), playlistsBefore);
    EXPECT_TRUE(settingsBox()->get(QStringLiteral("settings_download_subtitles")).toBool());
    EXPECT_EQ(SettingsRepository().getTheme(), QStringLiteral("Light"));
}

TEST_F(BackupTest, AKeyTwiceInTheFileIsWrittenAndCountedOnce)
{
    const AppBackupData data = AppBackupService::parseBackup(document(QStringLiteral(
        R"("history": [{"id": 7, "title": "First"}, {"id": 8}, {"id": 7, "title": "Second"}],
           "watchlist": [{"id": 5, "media_type": "movie", "title": "Film"}, {"id": 5, "media_type": "tv"},
                         {"id": 5, "media_type": "collection"}],
           "playlists": [{"id": "p", "title": "A", "mediaItems": []}, {"id": "p", "title": "B", "mediaItems": []}])")));
    for (const BackupRestoreMode mode : {BackupRestoreMode::merge, BackupRestoreMode::overwrite}) {
        SCOPED_TRACE(mode == BackupRestoreMode::merge ? "merge into an empty profile" : "overwrite");
        QTemporaryDir empty;
        openProfile(empty.path());
        const BackupRestoreResult result = await(service.restore(data, mode));
        EXPECT_EQ(result.history, 2);
        EXPECT_EQ(result.watchlist, 2);
        EXPECT_EQ(result.playlists, 1);
        EXPECT_EQ(LibraryRepository::openedBox()->get(7).value(QStringLiteral("title")).toString(), QStringLiteral("First"));
        EXPECT_EQ(await(WatchlistRepository::openBox())->get(5).value(QStringLiteral("title")).toString(),
                  QStringLiteral("Film"));
        EXPECT_EQ(PlaylistRepository::openedBox()->get(QStringLiteral("p")).value(QStringLiteral("title")).toString(),
                  QStringLiteral("A"));
    }
}

TEST_F(BackupTest, AnExportFailsNamingAStoreItCannotReadAndWritesNoFile)
{
    struct Case {
        const char *store;
        std::function<void(const QString &home)> breakIt;
    };
    const auto close = [](const char *name) { return [name](const QString &) { await(BoxStore::closeBox(QString::fromLatin1(name))); }; };
    const std::vector<Case> cases{
        {LibraryRepository::boxName, close(LibraryRepository::boxName)},
        // A folder where the box file should be: the watchlist box cannot be opened.
        {WatchlistRepository::boxName, [](const QString &home) { QDir(home).mkpath(QStringLiteral("watchlist_box.box")); }},
        {PlaylistRepository::boxName, close(PlaylistRepository::boxName)},
        {SettingsKeys::boxName, close(SettingsKeys::boxName)},
    };
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.store);
        QTemporaryDir other;
        openProfile(other.path());
        c.breakIt(other.path());
        try {
            await(service.buildExportFile());
            ADD_FAILURE() << "exported";
        } catch (const BackupStoreError &error) {
            EXPECT_EQ(error.store(), QString::fromLatin1(c.store));
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::fromLatin1(c.store)));
        }
        EXPECT_TRUE(QDir(AppDirectory::ownTempPath()).entryList({QStringLiteral("velmora_backup_*")}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(downloads).entryList({QStringLiteral("velmora_backup_*")}, QDir::Files).isEmpty());
    }
}

TEST_F(BackupTest, ASectionOfTheWrongKindRefusesTheFileAndEveryBoxStaysAsItWas)
{
    fillLibrary();
    const std::string before = boxContents();
    const QString sections[] = {
        R"("history": {"a": 1})", R"("watchlist": "nope")", R"("playlists": 7)", R"("settings": [1])",
        R"("history": null)", R"("watchlist": null)", R"("playlists": null)", R"("settings": null)",
    };
    for (const QString &section : sections) {
        SCOPED_TRACE(section.toStdString());
        const std::optional<BackupFormatError> error = formatErrorReading(document(
            QStringLiteral(R"("history": [{"id": 5}], "watchlist": [], "playlists": [], "settings": {}, %1)").arg(section)));
        ASSERT_TRUE(error) << "read";
        EXPECT_EQ(error->kind(), BackupFormatError::Kind::damaged);
        EXPECT_EQ(boxContents(), before);
    }
    restart();
    EXPECT_EQ(boxContents(), before);
}

TEST_F(BackupTest, RecordsOfTheWrongShapeAreLeftOutAndCounted)
{
    const AppBackupData data = AppBackupService::parseBackup(document(QStringLiteral(
        R"("history": [4, "x", {"id": "seven"}, {"id": -3}, {"id": 5, "title": "Five"}],
           "watchlist": [null, {"id": 6, "title": "Six"}],
           "playlists": [{"id": 1, "title": "No text id"}, {"id": "", "title": "Empty id"},
                         {"id": "p", "title": "Kept", "mediaItems": [{"id": 8}, 3, {"id": "bad"}]}])")));
    EXPECT_EQ(data.history.size(), 1);
    EXPECT_EQ(data.watchlist.size(), 1);
    ASSERT_EQ(data.playlists.size(), 1);
    EXPECT_EQ(data.playlists[0].mediaItems.size(), 1);
    EXPECT_EQ(data.skipped, 4 + 1 + 2 + 2);

    fillLibrary();
    const BackupRestoreResult merged = await(service.restore(data, BackupRestoreMode::merge));
    EXPECT_EQ(merged.history, 1);
    EXPECT_EQ(merged.watchlist, 1);
    EXPECT_EQ(merged.playlists, 1);
    restart();
    EXPECT_EQ(LibraryRepository::openedBox()->keys().size(), 3) << "two of ours and the file's one";
}

// Every setting the user chose that the file does not carry keeps its value in an overwrite.
TEST_F(BackupTest, AnOverwriteWritesOnlyTheSettingsTheFileCarries)
{
    using namespace SettingsKeys;
    const std::pair<const char *, BoxValue> chosen[] = {
        {theme, QStringLiteral("Dark")},
        {accentName, QStringLiteral("Crimson Red")},
        {autoDelete, QStringLiteral("After 30 Days")},
        {externalServers, true},
        {aiRecommendations, false},
        {mobileDataDownloads, true},
        {preferredServer, SettingsChoices::preferredServers().last()},
        {homeListCustomization, BoxValue(BoxMap{{QStringLiteral("enabled"), BoxValue::list({QStringLiteral("trending")})}})},
    };
    for (const auto &[key, value] : chosen)
        store(key, value);
    const AppBackupData data = AppBackupService::parseBackup(document(QStringLiteral(
        R"("history": [], "watchlist": [], "playlists": [],
           "settings": {"settings_theme": "Light", "settings_accent_name": "Golden Yellow"})")));

    const BackupRestoreResult result = await(service.restore(data, BackupRestoreMode::overwrite));
    EXPECT_EQ(result.settings, 2);
    restart();
    for (const auto &[key, value] : chosen) {
        SCOPED_TRACE(key);
        const BoxValue now = settingsBox()->get(QString::fromLatin1(key));
        if (key == theme)
            EXPECT_EQ(now.toString(), QStringLiteral("Light"));
        else if (key == accentName)
            EXPECT_EQ(now.toString(), QStringLiteral("Golden Yellow"));
        else
            EXPECT_EQ(now, value);
    }
}

// What the sheet says about a file it cannot use: what is wrong with it, never to try again.
// A named pipe is refused at once, and the UI loop runs on while any file is read.
TEST_F(BackupTest, ADamagedFileSaysWhatIsWrongWithIt)
{
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        const QString path = temp.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    const auto body = [](const char *sections) { return document(QString::fromUtf8(sections)).toUtf8(); };
    const QString fifo = temp.filePath(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString unreadable = write(QStringLiteral("unreadable.json"), body(R"("history": [])"));
    ::chmod(QFile::encodeName(unreadable).constData(), 0);
    const bool root = ::geteuid() == 0;   // reads every file whatever its mode

    const struct {
        const char *what;
        QString path;
        QString message;
    } cases[] = {
        {"null watchlist", write(QStringLiteral("a.json"), body(R"("history": [], "watchlist": null)")),
         QStringLiteral("This backup is damaged: its “Watchlist” section can’t be read.")},
        {"history of the wrong kind", write(QStringLiteral("b.json"), body(R"("history": {"id": 5})")),
         QStringLiteral("This backup is damaged: its “Watch History” section can’t be read.")},
        {"playlists of the wrong kind", write(QStringLiteral("c.json"), body(R"("playlists": "x")")),
         QStringLiteral("This backup is damaged: its “Playlists” section can’t be read.")},
        {"null settings", write(QStringLiteral("d.json"), body(R"("settings": null)")),
         QStringLiteral("This backup is damaged: its “Settings” section can’t be read.")},
        {"binary bytes", write(QStringLiteral("e.json"), QByteArray("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01", 12)),
         QStringLiteral("This file isn't a Velmora backup.")},
        {"a version of the wrong kind", write(QStringLiteral("f.json"), R"({"app": "velmora", "schemaVersion": "one"})"),
         QStringLiteral("Unsupported backup file version.")},
        {"a named pipe", fifo, QStringLiteral("This isn’t a regular file, so it can’t be a Velmora backup.")},
        {"a folder", temp.path(), QStringLiteral("This isn’t a regular file, so it can’t be a Velmora backup.")},
        {"a device", QStringLiteral("/dev/zero"), QStringLiteral("This isn’t a regular file, so it can’t be a Velmora backup.")},
        {"a file gone", temp.filePath(QStringLiteral("gone.json")), QStringLiteral("This file can’t be found.")},
        {"a file not ours to read", root ? QString() : unreadable, QStringLiteral("Velmora isn’t allowed to read this file.")},
    };
    for (const auto &c : cases) {
        if (c.path.isEmpty())
            continue;
        SCOPED_TRACE(c.what);
        BackupSheetModel sheet;
        QSignalSpy toasts(&sheet, &BackupSheetModel::toast);
        int ticks = 0;
        QTimer loop;
        QObject::connect(&loop, &QTimer::timeout, [&] { ++ticks; });
        loop.start(5);
        sheet.beginPick();
        sheet.filePicked(QUrl::fromLocalFile(c.path));
        ASSERT_TRUE(waitUntil([&] { return toasts.size() == 1; }, std::chrono::seconds(5)));
        EXPECT_EQ(toasts.first().first().toString(), c.message);
        EXPECT_FALSE(c.message.contains(QStringLiteral("try again")));
        EXPECT_EQ(sheet.phase(), QStringLiteral("idle"));
        EXPECT_EQ(sheet.busy(), QStringLiteral("none"));
        const int before = ticks;
        ASSERT_TRUE(waitUntil([&] { return ticks > before; })) << "the UI loop is held";
    }

    // A link to a backup is read as the backup.
    const QString real = write(QStringLiteral("real.json"), body(R"("history": [{"id": 1}])"));
    const QString link = temp.filePath(QStringLiteral("link.json"));
    ASSERT_TRUE(QFile::link(real, link));
    const std::optional<AppBackupData> linked = await(service.pickAndParseBackup(link));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->history.size(), 1);
}

} // namespace
