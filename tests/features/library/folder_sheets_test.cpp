// The watchlist-and-folders sheet and the create-folder sheet in real QML scenes, over a real
// LibraryBloc and the real playlist box in a temporary folder; the folder name's rules as a
// table.

#include "core/storage/box.h"
#include "core/widgets/haptics.h"
#include "core/widgets/motion.h"
#include "core/widgets/qml_scene.h"
#include "core/library/library_bloc.h"
#include "features/library/presentation/widgets/folder_name.h"
#include "support/frames.h"
#include "support/test_support.h"
#include "support/laid_out.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_LibraryPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_LibraryStorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlaylistPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlaylistStorePlugin)

using namespace velmora;
using namespace velmora::test;

namespace {

TEST(FolderNameRules, UserPerceivedCharactersTrimmingAndTheLimit)
{
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    const QString flag = QString::fromUtf8("\U0001F1EB\U0001F1F7");
    const QString accented = QString::fromUtf8("e\u0301"); // e and a combining acute
    struct Length { QString text; int length; };
    const Length lengths[] = {
        {"", 0}, {"Watch Later", 11}, {family, 1}, {flag, 1}, {accented, 1},
        {family + "Kids" + flag, 6}, {QString::fromUtf8("नमस्ते"), 3}, {QString::fromUtf8("日本映画"), 4},
    };
    for (const Length &c : lengths)
        EXPECT_EQ(FolderName::length(c.text), c.length) << c.text.toStdString();

    const QString thirty = QString(29, 'a') + family; // 30 characters, 40 UTF-16 units
    ASSERT_EQ(FolderName::length(thirty), 30);
    struct Limit { const char *what; QString before, after, kept; };
    const Limit limits[] = {
        {"fits", "abc", "abcd", "abcd"},
        {"the thirtieth character, an emoji family, still fits", QString(29, 'a'), thirty, thirty},
        {"a 31st character has no effect", thirty, thirty + "b", thirty},
        {"a 31st character in the middle has no effect", thirty, "b" + thirty, thirty},
        {"a paste is cut to thirty characters", "ab", QString(40, 'x'), QString(30, 'x')},
        {"a paste never splits a character", QString(28, 'a'), QString(28, 'a') + family + family + family,
         QString(28, 'a') + family + family},
    };
    for (const Limit &c : limits)
        EXPECT_EQ(FolderName::limited(c.before, c.after), c.kept) << c.what;

    EXPECT_FALSE(FolderName::creatable(""));
    EXPECT_FALSE(FolderName::creatable("   \t "));
    EXPECT_TRUE(FolderName::creatable(" Noir "));
    EXPECT_EQ(FolderName::trimmed("  Horror  Nights "), "Horror  Nights");
    EXPECT_EQ(FolderName::suggestions(), (QStringList{"Weekend Binge", "Watch Later", "Favorites", "Horror Nights"}));
    const QVariantList icons = FolderName::icons();
    ASSERT_EQ(icons.size(), 6);
    EXPECT_EQ(icons.at(3).toMap().value("name").toString(), "flash_on");
    EXPECT_EQ(icons.at(3).toMap().value("symbol").toString(), "bolt");
    EXPECT_EQ(icons.at(3).toMap().value("label").toString(), "Action");
}

// A screen that opens the sheets as the details and library screens do, counting the
// watchlist toggles its callback receives.
const QByteArray openerScene = R"(
    import QtQuick
    import Velmora.Theme
    import Velmora.Library
    import Velmora.LibraryStore
    Rectangle {
        id: screen
        color: AppTheme.background
        property LibraryBloc bloc: null
        property int toggles: 0
        property var item: ({ id: 550, title: "Fight Club", media_type: "movie", poster_path: "/fight_club.jpg",
                              vote_average: 8.4, release_date: "1999-10-15" })
        function showFolders(inWatchlist) {
            return FolderSheets.showWatchlistAndFolders(screen, bloc, item, inWatchlist, () => screen.toggles++)
        }
        function showCreate() { return FolderSheets.showCreatePlaylist(screen, bloc, true) }
    })";

class FolderSheets : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("FORCE_TV_MODE", tv() ? "1" : "0");
        Motion::instance().setDisableAnimations(true);
        BoxStore::resetForTests(dir.path());
        for (const char *name : {LibraryRepository::boxName, PlaylistRepository::boxName})
            await(BoxStore::openBox(QString::fromLatin1(name), std::make_shared<const BoxCipher>(QByteArray(32, '\x07'))));
        bloc.reset(new LibraryBloc(std::make_shared<LibraryRepository>()));
        bloc->loadRequested();
        ASSERT_TRUE(waitUntil([&] { return bloc->loaded(); }));
        scene = std::make_unique<QmlScene>(openerScene, size());
        ASSERT_TRUE(scene->ok()) << scene->errors().toStdString();
        scene->root()->setProperty("bloc", QVariant::fromValue(bloc.get()));
    }
    void TearDown() override
    {
        scene.reset();
        bloc.reset();
        Motion::instance().setDisableAnimations(false);
        qunsetenv("FORCE_TV_MODE");
        BoxStore::resetForTests(dir.path());
    }
    virtual bool tv() const { return false; }
    virtual QSize size() const { return {1280, 800}; }

    QObject *open(const char *function, QVariant argument = {})
    {
        QVariant sheet;
        if (argument.isValid())
            QMetaObject::invokeMethod(scene->root(), function, Q_RETURN_ARG(QVariant, sheet), Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(scene->root(), function, Q_RETURN_ARG(QVariant, sheet));
        QObject *popup = sheet.value<QObject *>();
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(waitUntil([&] { return popup && popup->property("opened").toBool(); }));
        // Its rows are read and clicked once the sheet has come to rest in the window.
        EXPECT_TRUE(popup && waitSettledInWindow(scene->window(), popup->property("contentItem").value<QQuickItem *>(),
                                                 std::chrono::seconds(10)));
        return popup;
    }
    // Typing on the keyboard into whatever has focus (each key delivered before the next).
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(scene->window(), c.toLatin1());
    }
    QQuickItem *part(QObject *sheet, const QString &name)
    {
        return QmlScene::findIn(sheet->property("contentItem").value<QQuickItem *>(), name);
    }
    // Where the user sees the item once it is at rest.
    void click(QQuickItem *item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(waitSettledInWindow(scene->window(), item, std::chrono::seconds(10))) << item->objectName().toStdString();
        clickNow(item);
    }
    void clickNow(QQuickItem *item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(scene->window(), Qt::LeftButton, {}, scene->centreOf(item));
    }
    QString focusedName() const
    {
        QQuickItem *item = scene->window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    QList<PlaylistModel> stored() const { return await(PlaylistRepository().fetchPlaylists()); }
    static QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }
    static bool showsText(QQuickItem *item, const QString &expected)
    {
        return waitUntil([&] { return text(item) == expected; });
    }

    // The folders sheet with one folder holding the title, then the create sheet half filled.
    void screenshots(const QString &layout)
    {
        MediaListModel film;
        film.id = 550;
        film.title = QStringLiteral("Fight Club");
        bloc->add(PlaylistMediaToggled{stored().first().id, film});
        ASSERT_TRUE(waitUntil([&] { return stored().first().contains(film); }));
        QPointer<QObject> folders = open("showFolders", true); // at rest
        EXPECT_TRUE(waitPicturesShown(scene->window()));
        EXPECT_FALSE(scene->screenshot("folder_sheet_" + layout).isEmpty());
        expectLaidOut(scene->window(), scene->window()->contentItem());
        QMetaObject::invokeMethod(folders, "close");
        ASSERT_TRUE(waitUntil([&] { return !folders; }));

        QObject *create = open("showCreate");
        QQuickItem *field = part(create, "folderNameField");
        field->setProperty("text", QStringLiteral("Weekend Binge"));
        create->setProperty("iconName", QStringLiteral("rocket_launch"));
        // Drawn as the user sees it once the field has taken the focus (its cursor blinks, so
        // the picture never stays still for long).
        EXPECT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
        EXPECT_TRUE(waitPicturesShown(scene->window()));
        EXPECT_FALSE(scene->screenshot("create_sheet_" + layout).isEmpty());
        expectLaidOut(scene->window(), scene->window()->contentItem());
    }

    QTemporaryDir dir;
    BlocPtr<LibraryBloc> bloc;
    std::unique_ptr<QmlScene> scene;
};

TEST_F(FolderSheets, TheWatchlistSwitchFollowsItsTapsAndCallsTheOpenerEachTime)
{
    QObject *sheet = open("showFolders", true);
    EXPECT_TRUE(sheet->property("currentInWatchlist").toBool());
    EXPECT_EQ(text(part(sheet, "watchlistSubtitle")), "Saved to your Watchlist");
    QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);
    click(part(sheet, "watchlistRow"));
    EXPECT_TRUE(waitUntil([&] { return !sheet->property("currentInWatchlist").toBool(); }));
    EXPECT_TRUE(showsText(part(sheet, "watchlistSubtitle"), "Add to main Watchlist"));
    click(part(sheet, "watchlistRow"));
    EXPECT_TRUE(waitUntil([&] { return sheet->property("currentInWatchlist").toBool(); }));
    EXPECT_EQ(scene->root()->property("toggles").toInt(), 2);
    ASSERT_GE(haptics.count(), 1);
    EXPECT_EQ(haptics.at(0).at(0).toString(), "mediumImpact");
}

TEST_F(FolderSheets, AFolderTappedInTheSheetHoldsTheTitleInThePlaylistStore)
{
    QObject *sheet = open("showFolders", false);
    const QList<PlaylistModel> before = stored();
    ASSERT_FALSE(before.isEmpty());
    const QString id = before.first().id;
    QQuickItem *row = part(sheet, "folderRow_" + id);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->property("holds").toBool());

    click(row);
    ASSERT_TRUE(waitUntil([&] { return row->property("holds").toBool(); }));
    MediaListModel film;
    film.id = 550;
    const auto holds = [&](const QString &playlistId) {
        for (const PlaylistModel &playlist : stored())
            if (playlist.id == playlistId)
                return playlist.contains(film);
        return false;
    };
    EXPECT_TRUE(holds(id));
    EXPECT_EQ(part(sheet, "folderRow_" + id), row); // the row changed in place
    for (const PlaylistModel &other : stored()) {
        if (other.id != id) {
            EXPECT_FALSE(other.contains(film)) << other.title.toStdString();
        }
    }

    click(row); // a second tap takes it out again
    ASSERT_TRUE(waitUntil([&] { return !row->property("holds").toBool(); }));
    EXPECT_FALSE(holds(id));
}

TEST_F(FolderSheets, WithoutFoldersTheSheetSaysSoAndNewFolderOpensTheCreateSheet)
{
    // A playlist store that cannot be read gives no folders.
    BoxStore::resetForTests(dir.path());
    await(BoxStore::openBox(QString::fromLatin1(LibraryRepository::boxName), std::make_shared<const BoxCipher>(QByteArray(32, '\x07'))));
    bloc->loadRequested();
    ASSERT_TRUE(waitUntil([&] { return bloc->loaded() && bloc->playlists()->count() == 0; }));
    QPointer<QObject> folders = open("showFolders", false);
    QQuickItem *none = part(folders, "noFoldersText");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(text(none), "No custom folders created yet.");

    click(part(folders, "newFolderButton"));
    ASSERT_TRUE(waitUntil([&] { return !folders; })); // closed and gone
    QObject *create = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QObject *object : scene->root()->children())
            if (object->objectName() == "createPlaylistSheet" && object->property("opened").toBool())
                create = object;
        return create != nullptr;
    }));
    EXPECT_FALSE(create->property("extraBottomPadding").toBool());
}

TEST_F(FolderSheets, CreateTakesTheSuggestionAndTheIconAndRefusesABlankName)
{
    QPointer<QObject> sheet = open("showCreate");
    QQuickItem *field = part(sheet, "folderNameField");
    ASSERT_TRUE(field);
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); })); // 350 ms after opening
    EXPECT_EQ(text(part(sheet, "previewName")), "Untitled folder");

    // Blank: a heavy haptic, the sheet stays, nothing is made.
    QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);
    type("   ");
    ASSERT_TRUE(showsText(field, "   "));
    // Dimmed on purpose, so never fully opaque; the sheet it lies in came to rest as it opened.
    clickNow(part(sheet, "createFolderButton"));
    ASSERT_TRUE(waitUntil([&] { return !haptics.isEmpty(); }));
    EXPECT_TRUE(sheet->property("opened").toBool());
    EXPECT_EQ(haptics.last().at(0).toString(), "heavyImpact");

    // Typing past the limit has no effect; the counter turns to the accent from 25 on.
    field->setProperty("text", QString());
    type(QString(24, 'x'));
    QQuickItem *counter = part(sheet, "folderNameCounter");
    EXPECT_TRUE(showsText(counter, "24/30")) << text(counter).toStdString();
    const QColor dim = counter->property("color").value<QColor>();
    type("x");
    EXPECT_TRUE(showsText(counter, "25/30")) << text(counter).toStdString();
    EXPECT_NE(counter->property("color").value<QColor>(), dim);
    type(QString(10, 'y'));
    EXPECT_TRUE(showsText(field, QString(25, 'x') + "yyyyy")) << text(field).toStdString();
    EXPECT_EQ(text(counter), "30/30");

    // A suggestion replaces the text; the heart; Create.
    click(part(sheet, "suggestion_Watch Later"));
    EXPECT_TRUE(showsText(field, "Watch Later")) << text(field).toStdString();
    click(part(sheet, "iconTile_favorite"));
    EXPECT_TRUE(waitUntil([&] { return sheet->property("iconName").toString() == "favorite"; }));
    const int before = int(stored().size());
    click(part(sheet, "createFolderButton"));
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->property("opened").toBool(); }));
    ASSERT_TRUE(waitUntil([&] { return stored().size() == before + 1; }));
    bool found = false;
    for (const PlaylistModel &playlist : stored())
        found = found || (playlist.title == "Watch Later" && playlist.iconName == "favorite" && playlist.mediaItems.isEmpty());
    EXPECT_TRUE(found);
}

TEST_F(FolderSheets, TheNameIsTrimmedAndAnEmojiFamilyCountsAsOneCharacter)
{
    QObject *sheet = open("showCreate");
    QQuickItem *field = part(sheet, "folderNameField");
    ASSERT_TRUE(field);
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    field->setProperty("text", "  Family " + family + "  ");
    EXPECT_EQ(text(part(sheet, "folderNameCounter")), "12/30");
    EXPECT_EQ(text(part(sheet, "previewName")), "Family " + family);
    const int before = int(stored().size());
    QMetaObject::invokeMethod(sheet, "create");
    ASSERT_TRUE(waitUntil([&] { return stored().size() == before + 1; }));
    bool found = false;
    for (const PlaylistModel &playlist : stored())
        found = found || (playlist.title == "Family " + family && playlist.iconName == "folder_rounded");
    EXPECT_TRUE(found);
}

class TvFolderSheets : public FolderSheets {
protected:
    bool tv() const override { return true; }
    QSize size() const override { return {1280, 720}; }
};

TEST_F(TvFolderSheets, TheRemoteWalksTheSheetAndSelectTogglesAFolder)
{
    QPointer<QObject> sheet = open("showFolders", false);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "watchlistRow"; })) << "focus starts in the sheet, not on "
                                                                             << focusedName().toStdString();
    const QString id = stored().first().id;
    QQuickItem *row = part(sheet, "folderRow_" + id);
    ASSERT_TRUE(row);
    QTest::keyClick(scene->window(), Qt::Key_Down); // New Folder
    QTest::keyClick(scene->window(), Qt::Key_Down); // the first folder
    ASSERT_EQ(scene->window()->activeFocusItem(), row);
    QTest::keyClick(scene->window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return row->property("holds").toBool(); }));
    EXPECT_EQ(scene->window()->activeFocusItem(), row); // the row changed in place and kept focus
    QTest::keyClick(scene->window(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !sheet; })); // closed and gone
}

// The sheets at the three sizes, as artefacts for the eye.
class FolderSheetScreenshots : public FolderSheets {};
class MobileFolderSheetScreenshots : public FolderSheets {
protected:
    QSize size() const override { return {400, 820}; }
};
class TvFolderSheetScreenshots : public TvFolderSheets {};

TEST_F(FolderSheetScreenshots, Desktop) { screenshots(QStringLiteral("desktop")); }
TEST_F(MobileFolderSheetScreenshots, Mobile) { screenshots(QStringLiteral("mobile")); }
TEST_F(TvFolderSheetScreenshots, Tv) { screenshots(QStringLiteral("tv")); }

} // namespace
