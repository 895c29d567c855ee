// The settings page and its sheets in real QML scenes over a real profile: every tile shows
// what SettingsBloc holds and changes go through it; an export and then an overwrite restore of
// a changed library bring the old one back with the right counts; clearing the cache leaves
// the shared temporary folder alone; deleting all downloads removes only the records' files.
// Each sheet and page leaves a screenshot under the build folder's screenshots/.

#include "core/platform/download_manager/download_paths.h"
#include "features/home/presentation/customization/home_customization_controller.h"
#include "core/settings/language_controller.h"
#include "settings_scene_support.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QStandardPaths>

using namespace velmora;
using namespace velmora::test;

namespace {

// A page whose controller the route hands over at creation: the scene builds it once the
// test has set the controller, as the route would.
QByteArray withController(const char *screen, const char *property = "controller")
{
    return QStringLiteral(R"(
        import QtQuick
        import Velmora.SettingsScreens
        import Velmora.Home
        Item {
            id: holder
            property QtObject %2: null
            property QtObject settingsBloc: null
            property QtObject libraryBloc: null
            property QtObject watchlistBloc: null
            property QtObject downloads: null
            Loader {
                anchors.fill: parent
                active: holder.%2 !== null
                sourceComponent: %1 { %2: holder.%2; settingsBloc: holder.settingsBloc }
            }
        })").arg(QString::fromLatin1(screen), QString::fromLatin1(property)).toUtf8();
}

const QByteArray settingsScene = R"(
    import Velmora.SettingsScreens
    SettingsScreen {}
)";

// Fills in just the fields these tests need. The id doubles as the age of the entry, which gives a
// list of titles a known order.
MediaListModel title(int id, const QString &name, const QString &type = QStringLiteral("movie"))
{
    MediaListModel item;
    item.id = id;
    item.title = name;
    item.mediaType = type;
    item.progress = 0.5;
    // A larger id was watched longer ago: 11 lies eleven seconds back and 12 twelve, so "Heat"
    // (11) counts as more recent than "Ronin" (12). The restore test expects "Heat" first for this
    // reason.
    item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-id);
    return item;
}

// Writes a file of exactly `bytes` bytes, replacing what was there; the size figures expected in
// the tests are sums of these numbers. The function has to return void for ASSERT_TRUE to compile,
// and a failed assertion leaves this function but not the calling test.
void plant(const QString &path, qint64 bytes = 100)
{
    // Opening a file for writing does not create missing parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'v'));
}

// A finished download recorded over `path` (a file, or a folder the store cannot remove).
void recordDownload(int id, const QString &name, const QString &quality, const QString &path)
{
    CompletedDownload done;
    done.id = id;
    done.title = name;
    done.filePath = path;
    done.mediaType = QStringLiteral("movie");
    done.quality = quality;
    // Writes the record and nothing on disk at `path`; the caller plants that. A test adds
    // DownloadsLoadRequested afterwards, because the downloads machine has to read the new record
    // before its items show it.
    await(DownloadsRepository().saveCompletedDownload(done));
}

// Adds nothing to the shared fixture; it gives the behaviour tests a group name apart from the
// screenshot tests below.
class SettingsPage : public SettingsSceneTest {};

TEST_F(SettingsPage, TilesShowTheStoredValuesAndChoicesGoThroughTheSettingsMachine)
{
    // Stored through the repository, behind the back of the settings machine, so the name can
    // reach the tile only by LoadSettings reading it back from the profile.
    await(SettingsRepository().saveAccentColorName(QStringLiteral("Ocean Blue")));
    settings->add(LoadSettings{});
    ASSERT_TRUE(waitUntil([&] { return settings->accentColorName() == QStringLiteral("Ocean Blue"); }));
    show(settingsScene);
    // Looks the tile up again at each call and so gives the text of the moment, which lets it be
    // used inside a wait. The search runs within one tile because the tiles share the object name
    // "tileSubtitle". The tile must be on the page, as the result is used without a null check.
    const auto subtitle = [&](const char *tile) {
        return QmlScene::findIn(item(QString::fromLatin1(tile)), QStringLiteral("tileSubtitle"))->property("text").toString();
    };
    EXPECT_EQ(subtitle("themeTile"), QStringLiteral("Dark"));
    EXPECT_EQ(subtitle("accentTile"), QStringLiteral("Ocean Blue"));
    EXPECT_EQ(subtitle("languageTile"), QStringLiteral("App: English"));
    EXPECT_EQ(subtitle("serverTile"), QStringLiteral("Ask every time"));
    // Just the first letter is compared, so the test does not change with the version number.
    EXPECT_EQ(subtitle("versionTile").left(1), QStringLiteral("v"));

    click("themeTile");
    // The choices are numbered in the order of the sheet, from 0: "Dark", the current theme, is
    // choice_0 and "Light" is choice_1.
    QQuickItem *light = item(QStringLiteral("choice_1"));
    ASSERT_TRUE(light);
    EXPECT_FALSE(light->property("selected").toBool());
    EXPECT_TRUE(item(QStringLiteral("choice_0"))->property("selected").toBool()) << "the current value is marked";
    click(light);
    // Both ends are checked: the state the page is bound to, and the value a new repository reads
    // from the profile. Either alone would pass if the other step were lost.
    ASSERT_TRUE(waitUntil([&] {
        return settings->theme() == QStringLiteral("Light") && SettingsRepository().getTheme() == QStringLiteral("Light");
    }));
    EXPECT_EQ(subtitle("themeTile"), QStringLiteral("Light"));

    // The tile and its switch are looked up by name inside each other, since other tiles may carry
    // a switch with the same name.
    click(QmlScene::findIn(item(QStringLiteral("downloadSubtitlesTile")), QStringLiteral("tileSwitch")));
    ASSERT_TRUE(waitUntil([&] { return SettingsRepository().getDownloadSubtitles(); }));
    EXPECT_TRUE(QmlScene::findIn(item(QStringLiteral("downloadSubtitlesTile")), QStringLiteral("tileSwitch"))
                    ->property("checked").toBool());
    // The storage figure was measured when the page opened.
    EXPECT_TRUE(waitUntil([&] { return subtitle("storageTile").endsWith(QLatin1String(" B")); }));
}

TEST_F(SettingsPage, AnExportThenAnOverwriteRestoreOfAChangedLibraryBringsTheOldOneBack)
{
    // With `true` the given list takes the place of the stored history rather than joining it.
    // That is why one entry is left after the second such call below, when "Arrival" is restored
    // alone.
    await(LibraryRepository().restoreHistory({title(11, QStringLiteral("Heat")), title(12, QStringLiteral("Ronin"))}, true));
    // The first toggle adds "Alien"; the same call after the export takes it out again, so only
    // the backup still has it.
    await(WatchlistRepository().toggleWatchlist(title(21, QStringLiteral("Alien"))));
    await(SettingsRepository().saveTheme(QStringLiteral("Light")));
    // Counted rather than assumed, because a profile may hold playlists of its own. The number
    // goes into the expected preview text and the expected restore total.
    const int playlists = int(await(PlaylistRepository().fetchPlaylists()).size());
    // The data above was written straight to the repositories, so both machines have to load
    // before they show it; the wait makes sure the export starts from the known state.
    settings->add(LoadSettings{});
    library->add(LibraryLoadRequested{});
    ASSERT_TRUE(waitUntil([&] {
        const auto *loaded = library->stateAs<LibraryLoaded>();
        return settings->theme() == QStringLiteral("Light") && loaded && loaded->items.size() == 2;
    }));
    show(settingsScene);

    click("backupTile");
    ASSERT_TRUE(atRest());
    EXPECT_FALSE(scene->screenshot(QStringLiteral("backup_sheet_desktop")).isEmpty());
    click("exportRow");
    // The message and the closing of the sheet are waited for separately, as neither is taken to
    // imply the other.
    ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Backup saved to your Downloads folder."); }));
    ASSERT_TRUE(waitUntil([&] { return !popup(QStringLiteral("backupSheet")); }));
    const QString downloadsFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The pattern stands in for the part of the name that varies. Exactly one match is required,
    // which also makes `files.first()` valid further down.
    const QStringList files = QDir(downloadsFolder).entryList({QStringLiteral("velmora_backup_*.json")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);

    // The library changes after the export.
    await(LibraryRepository().restoreHistory({title(30, QStringLiteral("Arrival"))}, true));
    // Takes "Alien" out again, so its return after the restore can come only from the file.
    await(WatchlistRepository().toggleWatchlist(title(21, QStringLiteral("Alien"))));
    // The theme is in the backup and the accent is not, so after the restore the first must go
    // back to "Light" and the second must stay "Crimson Red".
    settings->add(ChangeTheme{QStringLiteral("Dark")});
    settings->add(ChangeAccentColor{QStringLiteral("Crimson Red"), QColor(0xE53935)});
    // Waiting for the machine to be idle as well as for the new values keeps a late write of these
    // changes from landing after the restore.
    ASSERT_TRUE(waitUntil([&] {
        return settingsIdle() && settings->theme() == QStringLiteral("Dark")
               && settings->accentColorName() == QStringLiteral("Crimson Red");
    }));

    click("backupTile");
    QObject *sheet = popup(QStringLiteral("backupSheet"));
    ASSERT_TRUE(sheet);
    // The sheet's own model is used directly, because a native file dialog cannot be driven from
    // the test.
    auto *model = sheet->property("model").value<QObject *>();
    // As the file dialog answers.
    QMetaObject::invokeMethod(model, "filePicked", Q_ARG(QVariant, QDir(downloadsFolder).filePath(files.first())));
    ASSERT_TRUE(waitUntil([&] { return model->property("phase").toString() == QStringLiteral("preview"); }));
    // These counts describe the file, not the present library: "Heat" and "Ronin" make 2 and
    // "Alien" makes 1, while the library now holds one history entry and an empty watchlist.
    EXPECT_EQ(item(QStringLiteral("backupCounts"))->property("text").toString(),
              QStringLiteral("2 history · 1 watchlist · %1 playlists").arg(playlists));
    EXPECT_TRUE(item(QStringLiteral("backupDetails"))->property("text").toString().startsWith(QStringLiteral("Exported ")));
    // Merging is the preselected mode, so overwriting has to be chosen by clicking its card.
    EXPECT_EQ(model->property("mode").toString(), QStringLiteral("merge"));

    click("overwriteCard");
    EXPECT_EQ(item(QStringLiteral("restoreButton"))->property("text").toString(), QStringLiteral("Overwrite & Restore"));
    ASSERT_TRUE(atRest());
    EXPECT_FALSE(scene->screenshot(QStringLiteral("backup_preview_desktop")).isEmpty());

    // The question first: "Cancel" changes nothing.
    click("restoreButton");
    ASSERT_TRUE(item(QStringLiteral("confirmTitle")));
    click("confirmCancel");
    // The one entry is "Arrival", put in after the export; 2 here would mean that the restore ran
    // in spite of the cancel.
    EXPECT_EQ(await(LibraryRepository().fetchLibraryItems()).size(), 1);
    click("restoreButton");
    ASSERT_TRUE(atRest());
    EXPECT_FALSE(scene->screenshot(QStringLiteral("backup_overwrite_question_desktop")).isEmpty());
    click("confirmAccept");

    // 2 + 1 + the playlists restored, and the theme (the accent, not in the file, keeps its value).
    ASSERT_TRUE(waitUntil([&] {
        return snackText() == QStringLiteral("Restored %1 items and 1 settings.").arg(3 + playlists);
    })) << snackText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !popup(QStringLiteral("backupSheet")); }));
    const QList<MediaListModel> history = await(LibraryRepository().fetchLibraryItems());
    // Fatal, because the next line indexes into the list. Two entries also show that "Arrival" is
    // gone, as a merge would have left three.
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].title, QStringLiteral("Heat"));
    EXPECT_TRUE(await(WatchlistRepository().isInWatchlist(21)));
    // The app-wide state machines were told to reload.
    EXPECT_TRUE(waitUntil([&] { return settings->theme() == QStringLiteral("Light"); }));
    EXPECT_EQ(settings->accentColorName(), QStringLiteral("Crimson Red"));
    // The repository was checked above; this checks that the loaded state behind the pages has
    // followed it, in the same order.
    EXPECT_TRUE(waitUntil([&] {
        const auto *loaded = library->stateAs<LibraryLoaded>();
        return loaded && loaded->items.size() == 2 && loaded->items.first().title == QStringLiteral("Heat");
    }));
}

// A message of an action in a sheet, still showing when the sheet asks a question (an export,
// then the overwrite question at once), rises above the question too, so it covers none of it.
TEST_F(SettingsPage, AMessageShowingWhenAQuestionOpensSitsAboveIt)
{
    // A small scene with just the three popups, so the test does not depend on the timing of a
    // real export. `ask()` opens them in the order that matters: sheet, message, then the question
    // while the message is still up.
    show(R"(
        import QtQuick
        import Velmora.Core
        import Velmora.SettingsScreens
        Item {
            function ask() {
                sheet.open()
                notice.show("Backup saved to your Downloads folder.")
                question.open()
            }
            ModalSheet {
                id: sheet
                objectName: "sheet"
                Rectangle { width: 400; height: 200; color: "gray" }
            }
            SnackBar { id: notice }
            ConfirmDialog {
                objectName: "question"
                id: question
                title: "Overwrite your library?"
                message: "Everything in it is replaced by the file."
                cancelText: "Cancel"
                confirmText: "Overwrite & Restore"
            }
        })", {1060, 640});
    QMetaObject::invokeMethod(scene->root(), "ask");
    QObject *question = popup(QStringLiteral("question"));
    ASSERT_TRUE(waitUntil([&] { return question->property("opened").toBool(); }));
    QObject *message = popup(QStringLiteral("snackBar"));
    // Read afresh at each call, since the message moves when the question opens and again when it
    // closes.
    const auto messageBottom = [&] { return message->property("y").toReal() + message->property("height").toReal(); };
    // The message slides to its new place, and a position read midway would say nothing about
    // where it ends up. The text item is looked up anew during the wait.
    ASSERT_TRUE(waitSettledInWindow(scene->window(), [&] { return item(QStringLiteral("snackBarText")); },
                                    std::chrono::seconds(10)));
    EXPECT_LE(messageBottom(), question->property("y").toReal());

    // Once the question is gone, the message goes back above the sheet.
    QTest::keyClick(scene->window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); }));
    const qreal sheetTop = popup(QStringLiteral("sheet"))->property("y").toReal();
    // The message rests 12 pixels above the sheet: with a sheet top at 440, for example, its
    // bottom belongs at 428. The tolerance of less than one pixel allows for fractional positions.
    EXPECT_TRUE(waitUntil([&] { return qAbs(messageBottom() - (sheetTop - 12)) < 1; }))
        << messageBottom() << " vs sheet top " << sheetTop;
}

TEST_F(SettingsPage, ClearingTheCacheLeavesTheSharedTemporaryFolderAlone)
{
    const QString shared = AppDirectory::tempPath();
    const QString own = AppDirectory::ownTempPath();
    // The whole test rests on this layout. If the application's own folder were not inside the
    // shared one, the survival of the shared files would prove little.
    ASSERT_TRUE(own.startsWith(shared + QLatin1Char('/')));
    plant(QDir(shared).filePath(QStringLiteral("another_program.lock")));
    plant(QDir(shared).filePath(QStringLiteral("velmora_backup_20250101_0000.json")));   // not ours: loose in the shared folder
    // The three planted files that belong to the application add up to 2000 + 3000 + 500 = 5500
    // bytes, and 5500 / 1024 = 5.37, shown as "5.4 KB". Had the two 100-byte files in the shared
    // folder been counted too, 5700 bytes would read "5.6 KB".
    plant(QDir(own).filePath(QStringLiteral("export.json")), 2000);
    plant(QDir(AppDirectory::cachePath()).filePath(QStringLiteral("http_cache/entry.bin")), 3000);
    plant(QDir(AppDirectory::cachePath()).filePath(QStringLiteral("qmlcache/x.qmlc")), 500);
    show(settingsScene);

    click("storageTile");
    ASSERT_TRUE(popup(QStringLiteral("storageSheet")));
    QQuickItem *cacheRow = item(QStringLiteral("appCacheRow"));
    // Measured after the sheet opens, so the figure is waited for. An exact text also requires
    // that nothing else lies in the measured folders.
    ASSERT_TRUE(waitUntil([&] { return QmlScene::findIn(cacheRow, QStringLiteral("sizeText"))->property("text") == QStringLiteral("5.4 KB"); }));
    ASSERT_TRUE(atRest());
    EXPECT_FALSE(scene->screenshot(QStringLiteral("storage_sheet_desktop")).isEmpty());

    click(QmlScene::findIn(cacheRow, QStringLiteral("clearButton")));
    ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("App cache cleared successfully."); }));
    EXPECT_TRUE(QFile::exists(QDir(shared).filePath(QStringLiteral("another_program.lock"))));
    EXPECT_TRUE(QFile::exists(QDir(shared).filePath(QStringLiteral("velmora_backup_20250101_0000.json"))));
    EXPECT_FALSE(QFile::exists(QDir(own).filePath(QStringLiteral("export.json"))));
    EXPECT_FALSE(QFile::exists(QDir(AppDirectory::cachePath()).filePath(QStringLiteral("http_cache/entry.bin"))));
    // Checked without a wait: by the time the success message shows, the row must already have its
    // new size, and with nothing left to clear its button must be disabled.
    EXPECT_EQ(QmlScene::findIn(cacheRow, QStringLiteral("sizeText"))->property("text").toString(), QStringLiteral("0 B"));
    EXPECT_FALSE(QmlScene::findIn(cacheRow, QStringLiteral("clearButton"))->property("enabled").toBool());
}

TEST_F(SettingsPage, DeletingAllDownloadsRemovesTheRecordsFilesAndNoUsersFolder)
{
    const QString video = QDir(DownloadPaths::mediaFolder()).filePath(QStringLiteral("Heat_1080p.mp4"));
    // 4096 bytes are exactly 4.0 KB. The user's 100-byte file planted below would raise the figure
    // to 4.1 KB if it were counted, so the size text also guards the choice of folders.
    plant(video, 4096);
    recordDownload(949, QStringLiteral("Heat"), QStringLiteral("1080p"), video);
    // A folder of the user's in Documents whose name looks like a download folder.
    const QString users = QDir(DownloadPaths::documentsFolder()).filePath(QStringLiteral("my_download_notes/plan.txt"));
    plant(users);
    downloads->add(DownloadsLoadRequested{});
    // The record must be in the machine's state before the sheet opens, as the row's "1 item" text
    // and the deletion depend on it.
    ASSERT_TRUE(waitUntil([&] { return downloads->items().size() == 1; }));
    show(settingsScene);

    click("storageTile");
    QQuickItem *row = item(QStringLiteral("downloadsRow"));
    ASSERT_TRUE(waitUntil([&] { return QmlScene::findIn(row, QStringLiteral("sizeText"))->property("text") == QStringLiteral("4.0 KB"); }));
    EXPECT_EQ(QmlScene::findIn(row, QStringLiteral("subtitleText"))->property("text").toString(),
              QStringLiteral("1 item saved for offline playback."));
    click(QmlScene::findIn(row, QStringLiteral("clearButton")));
    // The delete button asks first; nothing is removed until "confirmAccept" is clicked.
    ASSERT_TRUE(item(QStringLiteral("confirmTitle")));
    ASSERT_TRUE(atRest());
    EXPECT_FALSE(scene->screenshot(QStringLiteral("storage_delete_question_desktop")).isEmpty());
    click("confirmAccept");
    ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("All downloads deleted. 4.0 KB freed."); }));
    EXPECT_FALSE(QFile::exists(video));
    EXPECT_TRUE(downloads->items().isEmpty());
    EXPECT_TRUE(QFile::exists(users)) << "a user's folder is never touched";
    EXPECT_EQ(QmlScene::findIn(row, QStringLiteral("sizeText"))->property("text").toString(), QStringLiteral("0 B"));
}

TEST_F(SettingsPage, ADeletionThatLeavesAFileBehindShowsTheFailureNotTheSuccess)
{
    // A record naming a folder: the downloads store cannot remove it as a file.
    const QString stuck = QDir(DownloadPaths::mediaFolder()).filePath(QStringLiteral("Stuck_720p.mp4"));
    // Planting a file beneath the path turns "Stuck_720p.mp4" itself into a folder, with 2048
    // bytes inside to give the row a size of 2.0 KB.
    plant(QDir(stuck).filePath(QStringLiteral("part")), 2048);
    recordDownload(7, QStringLiteral("Stuck"), QStringLiteral("720p"), stuck);
    downloads->add(DownloadsLoadRequested{});
    ASSERT_TRUE(waitUntil([&] { return downloads->items().size() == 1; }));
    show(settingsScene);

    click("storageTile");
    QQuickItem *row = item(QStringLiteral("downloadsRow"));
    ASSERT_TRUE(waitUntil([&] { return QmlScene::findIn(row, QStringLiteral("sizeText"))->property("text") == QStringLiteral("2.0 KB"); }));
    click(QmlScene::findIn(row, QStringLiteral("clearButton")));
    click("confirmAccept");
    // The message carries both facts: the 2048 bytes of `part` are reported as freed, and the
    // folder that stayed behind makes it the failure text. This wait has a longer limit than the
    // others here.
    ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Some downloaded files couldn’t be deleted. 2.0 KB freed."); },
                          std::chrono::seconds(20)))
        << snackText().toStdString();
    // Confirms the premise as well as the result: the recorded path is still there and is a
    // folder.
    EXPECT_TRUE(QFileInfo(stuck).isDir());
}

// Covers files in the download folders that no record names, such as those of a cut-off download.
// They are still measured and deleted, while links are left in place and not followed.
TEST_F(SettingsPage, DeletingAllDownloadsWithoutRecordsRemovesTheLeftoverFilesOnly)
{
    const QString leftover = QDir(DownloadPaths::mediaFolder()).filePath(QStringLiteral("Cut_short_1080p.mp4"));
    const QString subtitle = QDir(DownloadPaths::subtitlesFolder()).filePath(QStringLiteral("949/en.srt"));
    // Together with the subtitle this is 1048064 + 512 = 1048576 bytes, exactly 1.0 MB. Both
    // folders must be measured to reach it, since the video alone falls short of a megabyte.
    plant(leftover, 1024 * 1024 - 512);
    plant(subtitle, 512);
    // Outside the folders, and reached from inside them only through links.
    const QString outside = QDir(DownloadPaths::documentsFolder()).filePath(QStringLiteral("keep/film.mp4"));
    plant(outside, 2048);
    const QString link = QDir(DownloadPaths::mediaFolder()).filePath(QStringLiteral("linked.mp4"));
    // The first argument is the target and the second the link to create. One link leads to a file
    // and the next to a whole folder, because a recursive deletion could go astray through either.
    ASSERT_TRUE(QFile::link(outside, link));
    const QString linkedFolder = QDir(DownloadPaths::subtitlesFolder()).filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(QFileInfo(outside).absolutePath(), linkedFolder));
    downloads->add(DownloadsLoadRequested{});
    // The list is empty both before and after this load, so waiting on the items would prove
    // nothing; the wait is for the handler to finish.
    ASSERT_TRUE(waitUntil([&] { return downloads->runningHandlers() == 0; }));
    ASSERT_TRUE(downloads->items().isEmpty());
    show(settingsScene);

    click("storageTile");
    QQuickItem *row = item(QStringLiteral("downloadsRow"));
    ASSERT_TRUE(waitUntil([&] { return QmlScene::findIn(row, QStringLiteral("sizeText"))->property("text") == QStringLiteral("1.0 MB"); }));
    click(QmlScene::findIn(row, QStringLiteral("clearButton")));
    click("confirmAccept");
    ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("All downloads deleted. 1.0 MB freed."); }))
        << snackText().toStdString();
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_FALSE(QFile::exists(subtitle));
    EXPECT_TRUE(QFile::exists(outside));
    // `isSymLink` looks at the link itself, whereas `QFile::exists` follows it to the target. So
    // these two lines show that the links remain, and the one before them that the film they lead
    // to does.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(linkedFolder).isSymLink());
    EXPECT_EQ(QmlScene::findIn(row, QStringLiteral("sizeText"))->property("text").toString(), QStringLiteral("0 B"));
}

// ---- Screenshots of the pages and the other sheets, desktop and mobile, one in German.

// The smallest window the application allows.
constexpr QSize smallestWindow{1060, 640};

// Adds the helpers that walk through a sheet and take its picture. The assertions in them end the
// helper and not the test, so a test carries on after a failure recorded here.
class SettingsScreenshots : public SettingsSceneTest {
protected:
    // Made by a route in the application; here they outlive the scene (TearDown ends it first).
    std::unique_ptr<LanguageController> language;
    // Null unless a test creates it. The scene holds a plain pointer to it, which is why it has to
    // outlive the scene.
    std::unique_ptr<HomeCustomizationController> controller;

    // The window once it rests (sheets fully open, pictures and layout done).
    void shoot(const QString &name)
    {
        EXPECT_TRUE(atRest()) << name.toStdString();
        EXPECT_FALSE(scene->screenshot(name).isEmpty()) << name.toStdString();
    }
    // A single Escape is sent, which suits the one open sheet these tests have at a time. The wait
    // keeps the next click from falling on a sheet that is still closing.
    void closeSheets()
    {
        QTest::keyClick(scene->window(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return noPopupShown(); })) << "the sheet did not close";
    }
    // The open sheet shows all its content, or is as tall as the window lets it be and scrolls;
    // Tab reaches its controls, and each is whole in the sheet's visible part once it has the
    // focus. Gives the names of the controls reached.
    QStringList tabThroughSheet(const QString &shot)
    {
        // A function that returns a value cannot use ASSERT macros, so a missing sheet is recorded
        // with ADD_FAILURE and an empty list is returned.
        QQuickItem *scroller = item(QStringLiteral("sheetScroller"));
        if (!scroller || !atRest()) {
            ADD_FAILURE() << "no open sheet at rest for " << shot.toStdString();
            return {};
        }
        // The visible part in scene coordinates, taken once. It stays valid during the loop
        // because scrolling moves the content and not the scroller itself.
        const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        // Half a pixel of slack keeps a rounding difference in the layout from counting as content
        // that needs scrolling.
        const bool scrolls = scroller->property("contentHeight").toReal() > scroller->height() + 0.5;
        EXPECT_EQ(scroller->property("interactive").toBool(), scrolls) << shot.toStdString();
        EXPECT_LE(view.bottom(), scene->window()->height()) << shot.toStdString();
        if (scrolls) {
            // A sheet may scroll only once it has grown nearly to the top of the window, with its
            // visible part starting at 88 pixels or higher.
            EXPECT_LE(view.top(), 48 + 40) << shot.toStdString() << ": scrolls although the window has room";
        }
        // Taken before the first Tab, so the picture shows the sheet unscrolled and without the
        // focus moved.
        shoot(shot);
        QStringList reached;
        QList<QQuickItem *> seen;
        // Normally ends when the focus is lost or comes back to an item already seen. The limit of
        // 40 presses stops a walk that never does, and it also caps how many controls a sheet can
        // have and still be checked in full.
        for (int i = 0; i < 40; ++i) {
            // The key is handled as it is sent (the focus moves and the sheet scrolls to it at
            // once); the frame shows where everything now lies.
            QTest::keyClick(scene->window(), Qt::Key_Tab);
            if (!waitForFrame(scene->window()))
                ADD_FAILURE() << shot.toStdString() << ": no frame after Tab";
            QQuickItem *focused = scene->window()->activeFocusItem();
            if (!focused || seen.contains(focused))
                break;
            seen << focused;
            // Items outside the scrolling part, or not meant as Tab stops, are remembered for
            // detecting the end of the round but are neither measured nor reported.
            if (!scroller->isAncestorOf(focused) || !focused->activeFocusOnTab())
                continue;
            // Names may repeat: a storage sheet with two enabled buttons gives "clearButton"
            // twice, so the list tells the number and order of the stops and not just which names
            // occur.
            reached << focused->objectName();
            const QRectF area = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height()));
            // One pixel of tolerance on each side. The check runs after the frame, when the sheet
            // has scrolled to the focused control.
            EXPECT_GE(area.top(), view.top() - 1) << shot.toStdString() << " " << focused->objectName().toStdString();
            EXPECT_LE(area.bottom(), view.bottom() + 1) << shot.toStdString() << " " << focused->objectName().toStdString();
        }
        if (scrolls)
            shoot(shot + QStringLiteral("_scrolled"));
        return reached;
    }
};

TEST_F(SettingsScreenshots, TheCommunitySheetShowsItsTextAndLinkAndClosesByBackAndByATapOutside)
{
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("de")}) {
        SCOPED_TRACE(language.toStdString());
        // Set before the scene is built, so the page is created with its texts in this language.
        CurrentCatalogue::instance().setLanguage(language);
        show(settingsScene, {1060, 640});
        // Finding the items is not enough, as they exist while the sheet is still sliding in. The
        // title must be visible with some height, and the join button must lie wholly between the
        // top and the bottom of the window.
        const auto sheetShown = [&] {
            QQuickItem *title = item(QStringLiteral("telegramSheetTitle"));
            QQuickItem *join = item(QStringLiteral("joinTelegramButton"));
            if (!title || !join || !title->isVisible() || title->height() <= 0)
                return false;
            const QRectF area = join->mapRectToScene(QRectF(0, 0, join->width(), join->height()));
            return area.top() >= 0 && area.bottom() <= scene->window()->height() && area.width() > 0;
        };
        click("communityTile");
        ASSERT_TRUE(waitUntil(sheetShown));
        EXPECT_EQ(item(QStringLiteral("telegramSheetTitle"))->property("text").toString(),
                  CurrentCatalogue::instance().messages().joinOurTelegram());
        shoot("community_sheet_" + language);
        QTest::keyClick(scene->window(), Qt::Key_Escape);
        // A closed sheet no longer offers its title, so a failed lookup is the sign that it is
        // gone.
        ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("telegramSheetTitle")); }));

        click("communityTile");
        ASSERT_TRUE(waitUntil(sheetShown));
        ASSERT_TRUE(waitUntil([&] { return popupsAtRest(); })) << "a tap outside closes an open sheet";
        // The middle of the window, 20 pixels from the top, lies above the sheet, which comes up
        // from the bottom edge. If the sheet ever reached that high, the tap would land inside it.
        QTest::mouseClick(scene->window(), Qt::LeftButton, {}, QPoint(scene->window()->width() / 2, 20));
        ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("telegramSheetTitle")); }));
    }
}

TEST_F(SettingsScreenshots, EverySettingsSheetFitsTheSmallestWindowAndTabReachesEveryControl)
{
    // A backup to preview.
    const QString file = QDir(home.path()).filePath(QStringLiteral("velmora_backup_20250309_1405.json"));
    {
        // The inner block closes the file, and so writes it out, before the sheet reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The contents are chosen for what the preview must report: the bare 2 in the history is
        // not an entry and has to show up as skipped, and the empty watchlist and playlists have
        // to be named in the overwrite question.
        out.write(R"({"app": "velmora", "schemaVersion": 1, "exportedAt": "2025-03-09T14:05:07.123",
                      "history": [{"id": 1}, 2], "watchlist": [], "playlists": [], "settings": {}})");
    }
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("de")}) {
        SCOPED_TRACE(language.toStdString());
        CurrentCatalogue::instance().setLanguage(language);
        show(settingsScene, smallestWindow);

        click("storageTile");
        const QStringList storage = tabThroughSheet("storage_sheet_1060x640_" + language);
        // Tab passes over disabled buttons, so their absence from the list is what shows they are
        // disabled.
        EXPECT_EQ(storage.count(QStringLiteral("clearButton")), 0) << "nothing to clear: both are disabled";
        closeSheets();

        click("backupTile");
        EXPECT_EQ(tabThroughSheet("backup_sheet_1060x640_" + language),
                  (QStringList{QStringLiteral("exportRow"), QStringLiteral("restoreRow")}));
        auto *model = popup(QStringLiteral("backupSheet"))->property("model").value<QObject *>();
        QMetaObject::invokeMethod(model, "filePicked", Q_ARG(QVariant, file));
        ASSERT_TRUE(waitUntil([&] { return model->property("phase").toString() == QStringLiteral("preview"); }));
        // The line about skipped entries adds to the height of the sheet, so it has to be visible
        // before the layout is measured.
        ASSERT_TRUE(waitUntil([&] {
            const QQuickItem *skipped = item(QStringLiteral("backupSkipped"));
            return skipped && skipped->isVisible();
        }));
        // The overwrite question names the stores this file would leave empty.
        const AppLocalizations &messages = CurrentCatalogue::instance().messages();
        // The general warning comes first, then one line for each store that would end up empty.
        // The history is not named, because its entry with id 1 is usable.
        EXPECT_EQ(model->property("overwriteQuestion").toString(),
                  QStringList({messages.replaceDataMessage(), messages.overwriteEmptiesWatchlist(),
                               messages.overwriteEmptiesPlaylists()}).join(u'\n'));
        EXPECT_EQ(tabThroughSheet("backup_preview_1060x640_" + language),
                  (QStringList{QStringLiteral("mergeCard"), QStringLiteral("overwriteCard"), QStringLiteral("restoreButton"),
                               QStringLiteral("chooseAnotherButton")}));
        closeSheets();

        click("accentTile");
        EXPECT_FALSE(tabThroughSheet("accent_sheet_1060x640_" + language).isEmpty());
        closeSheets();
        click("audioTile");
        EXPECT_FALSE(tabThroughSheet("audio_sheet_1060x640_" + language).isEmpty());
        closeSheets();
    }

    // The storage sheet with something to clear in both rows.
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
    // No record names this file, yet it counts towards the downloads row. Each of the two files is
    // 2048 bytes, so that both rows have something to clear.
    plant(QDir(DownloadPaths::mediaFolder()).filePath(QStringLiteral("Left_720p.mp4")), 2048);
    plant(QDir(AppDirectory::cachePath()).filePath(QStringLiteral("images/a.jpg")), 2048);
    show(settingsScene, smallestWindow);
    click("storageTile");
    QQuickItem *row = item(QStringLiteral("downloadsRow"));
    // The buttons are Tab stops only while enabled, so the walk must not begin before a size has
    // been measured.
    ASSERT_TRUE(waitUntil([&] { return QmlScene::findIn(row, QStringLiteral("sizeText"))->property("text") == QStringLiteral("2.0 KB"); }));
    EXPECT_EQ(tabThroughSheet(QStringLiteral("storage_sheet_full_1060x640")),
              (QStringList{QStringLiteral("clearButton"), QStringLiteral("clearButton")}));

    // The message of an action in the sheet sits above the sheet, over none of its rows.
    click(QmlScene::findIn(item(QStringLiteral("appCacheRow")), QStringLiteral("clearButton")));
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    // It rises above the sheet: read where it rests.
    QQuickItem *message = waitSettledInWindow(scene->window(), [&] { return item(QStringLiteral("snackBarText")); },
                                              std::chrono::seconds(10));
    QQuickItem *panel = item(QStringLiteral("sheetPanel"));
    ASSERT_TRUE(message && panel);
    // Both edges are converted to scene coordinates, since the message and the sheet sit in
    // different popups.
    EXPECT_LE(message->mapToScene(QPointF(0, message->height())).y(), panel->mapToScene(QPointF(0, 0)).y());
    shoot(QStringLiteral("storage_sheet_message_1060x640"));
}

TEST_F(SettingsScreenshots, SettingsPageAndItsChoiceSheets)
{
    // Each size gets a new scene, so nothing left open or scrolled in one layout carries over to
    // the other.
    for (const auto &[layout, size] : {std::pair{QStringLiteral("desktop"), QSize(1280, 800)},
                                       std::pair{QStringLiteral("mobile"), QSize(420, 860)}}) {
        show(settingsScene, size);
        shoot("settings_page_" + layout);
        click("accentTile");
        shoot("accent_sheet_" + layout);
        closeSheets();
        click("audioTile");
        shoot("choice_sheet_" + layout);
        closeSheets();
    }
    // The stored choice and the catalogue that supplies the texts are set separately here; the
    // scene is then rebuilt to show both.
    settings->add(ChangeAppLocale{QStringLiteral("de")});
    ASSERT_TRUE(waitUntil([&] { return settingsIdle() && settings->appLocale() == QStringLiteral("de"); }));
    CurrentCatalogue::instance().setLanguage(QStringLiteral("de"));
    show(settingsScene, {420, 860});
    shoot(QStringLiteral("settings_page_mobile_de"));
    // Long German titles take a second line rather than being cut.
    std::function<void(QQuickItem *)> noTitleCut = [&](QQuickItem *at) {
        if (at->objectName() == QLatin1String("tileTitle") && at->isVisible()) {
            EXPECT_FALSE(at->property("truncated").toBool()) << at->property("text").toString().toStdString();
        }
        for (QQuickItem *child : at->childItems())
            noTitleCut(child);
    };
    noTitleCut(scene->root());
    EXPECT_EQ(item(QStringLiteral("pageTitle"))->property("text").toString(),
              CurrentCatalogue::instance().messages().settingsTitle());
}

TEST_F(SettingsScreenshots, LanguagePageAndItsSheet)
{
    language = std::make_unique<LanguageController>(settings.get(), MetadataLocaleFanOut({}));
    for (const auto &[layout, size] : {std::pair{QStringLiteral("desktop"), QSize(1280, 800)},
                                       std::pair{QStringLiteral("mobile"), QSize(420, 860)}}) {
        show(withController("LanguageSettingsScreen", "language"), size);
        // Setting the property is what makes the Loader create the page, so the tile is waited for
        // from here on.
        scene->root()->setProperty("language", QVariant::fromValue(language.get()));
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("metadataLanguageTile")) != nullptr; }));
        shoot("language_page_" + layout);
        click("metadataLanguageTile");
        shoot("language_sheet_" + layout);
        click("locale_hi");
        ASSERT_TRUE(waitUntil([&] { return settingsIdle() && settings->metadataLocale() == QStringLiteral("hi"); }));
        // The tile names the language in its own script, whatever language the application is
        // shown in.
        EXPECT_EQ(QmlScene::findIn(item(QStringLiteral("metadataLanguageTile")), QStringLiteral("tileSubtitle"))
                      ->property("text").toString(), QString::fromUtf8("हिंदी"));
        // Back to English, so the second layout starts like the first. Otherwise its wait for "hi"
        // would be met before the click had done anything.
        settings->add(ChangeMetadataLocale{QStringLiteral("en")});
        ASSERT_TRUE(waitUntil([&] { return settingsIdle() && settings->metadataLocale() == QStringLiteral("en"); }));
    }
    show(withController("LanguageSettingsScreen", "language"), smallestWindow);
    scene->root()->setProperty("language", QVariant::fromValue(language.get()));
    click("metadataLanguageTile");
    // A lower bound, so that languages can be added without touching the test. It has to stay
    // below the 40 presses the walk allows.
    EXPECT_GE(tabThroughSheet(QStringLiteral("language_sheet_1060x640")).size(), 22);
}

TEST_F(SettingsScreenshots, HomeCustomizationPageAndTheFeaturedSheet)
{
    // The callback does nothing, as this test reads the changes from the controller itself.
    controller = std::make_unique<HomeCustomizationController>(settings.get(), [](const HomeListConfig &) {});
    // Switched off before the page opens, so the pictures include a row that is off.
    controller->toggle(QStringLiteral("horror"), false);
    for (const auto &[layout, size] : {std::pair{QStringLiteral("desktop"), QSize(1280, 900)},
                                       std::pair{QStringLiteral("mobile"), QSize(420, 900)}}) {
        show(withController("HomeCustomizationScreen"), size);
        scene->root()->setProperty("controller", QVariant::fromValue(controller.get()));
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("featuredTile")) != nullptr; }));
        shoot("home_customization_" + layout);
        click("featuredTile");
        shoot("featured_sheet_" + layout);
        click("featured_global");
        // Read directly after the click, without a wait: the controller must take the choice over
        // at once, even though storing it takes longer.
        EXPECT_EQ(controller->featured(), QStringLiteral("global"));
    }
    show(withController("HomeCustomizationScreen"), smallestWindow);
    scene->root()->setProperty("controller", QVariant::fromValue(controller.get()));
    click("featuredTile");
    EXPECT_FALSE(tabThroughSheet(QStringLiteral("featured_sheet_1060x640")).isEmpty());
    closeSheets();
    // A row dragged by its handle two rows down lands two places further.
    const QList<HomeListId> before = controller->config().rowOrder();
    QQuickItem *handle = QmlScene::findIn(item("home_list_" + HomeListIds::name(before.at(0))), QStringLiteral("dragHandle"));
    ASSERT_TRUE(handle);
    QmlScene::scrollIntoView(handle);
    // The press point is computed once from the handle's position, so the scrolling must have come
    // to rest or the press would miss it.
    ASSERT_TRUE(waitSettledInWindow(scene->window(), handle, std::chrono::seconds(10)));
    const QPoint start = scene->centreOf(handle);
    QTest::mousePress(scene->window(), Qt::LeftButton, {}, start);
    // 18 steps of 8 pixels, ten milliseconds apart, add up to 144 pixels, two rows of 72. Small
    // steps let the drag be recognised and pass over each row in between, where one jump might
    // not.
    for (int dy = 8; dy <= 2 * 72; dy += 8)
        QTest::mouseMove(scene->window(), start + QPoint(0, dy), 10);
    QTest::mouseRelease(scene->window(), Qt::LeftButton, {}, start + QPoint(0, 2 * 72));
    ASSERT_TRUE(waitUntil([&] { return controller->config().rowOrder().at(2) == before.at(0); }));
    // With the rows A, B, C the drag gives B, C, A: the dragged row now has index 2 and the former
    // second row leads.
    EXPECT_EQ(controller->config().rowOrder().at(0), before.at(1));

    // A row's switch on the page hides it; the preset chip brings a built-in arrangement.
    click(QmlScene::findIn(item(QStringLiteral("home_list_anime")), QStringLiteral("rowSwitch")));
    EXPECT_FALSE(controller->config().isEnabled(HomeListId::anime));
    // Chosen after the manual edits, to show that a preset can replace an arrangement already
    // changed by hand.
    click("preset_minimal");
    EXPECT_EQ(controller->preset(), QStringLiteral("minimal"));
    // The edits are stored before the profile goes.
    ASSERT_TRUE(waitUntil([&] { return settingsIdle(); }));
}

} // namespace
