// The settings pages inside the running application (the real start-up, root, shell and router
// against the stand-in backend): switching the interface language to German on the language
// page relabels the shell and the settings page below it at once; a backup exported from the
// backup sheet is picked again in the restore file dialog by keys and restored.

#include "core/router/app_router.h"
#include "core/router/quick_items.h"
#include "core/widgets/motion.h"
#include "e2e/velmora_session.h"
#include "core/library/library_repository.h"
#include "features/settings/presentation/pages/settings_screen_model.h"
#include "l10n/current_catalogue.h"
#include "program/app_providers.h"
#include "program/startup.h"
#include "core/models/locale_settings.h"
#include "support/screenshot.h"
#include "support/test_support.h"

#include <QDir>
#include <algorithm>
#include <QPointer>
#include <QQuickItem>
#include <QStandardPaths>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::await;
using velmora::test::findItem;
using velmora::test::findItemWhere;
using velmora::test::waitUntil;

namespace {

class SettingsInTheApp : public test::StandInSuite {
protected:

    void SetUp() override
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        qunsetenv("FORCE_TV_MODE");
        Motion::instance().setDisableAnimations(true);
        AppRouter::instance().reset();
        ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session));
        ASSERT_TRUE(session->root);
    }
    void TearDown() override
    {
        test::endVelmora(session);
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        Motion::instance().setDisableAnimations(false);
    }

    QQuickItem *item(const QString &name) { return findItem(session->window->contentItem(), name); }
    QQuickItem *within(const QString &parent, const QString &name) { return findItem(item(parent), name); }
    void screenshot(const QString &name)
    {
        EXPECT_TRUE(test::waitForFrame(session->window));
        EXPECT_FALSE(test::screenshot(session->window, name).isEmpty());
    }
    // The page scrolled so that the item shows (a tile far down the settings page).
    static void reveal(QQuickItem *target)
    {
        for (QQuickItem *view = target->parentItem(); view; view = view->parentItem()) {
            if (!view->inherits("QQuickFlickable"))
                continue;
            const auto *content = view->property("contentItem").value<QQuickItem *>();
            const double top = target->mapToItem(content, QPointF(0, 0)).y();
            const double last = std::max(0.0, view->property("contentHeight").toDouble() - view->height());
            view->setProperty("contentY", std::clamp(top - view->height() / 3, 0.0, last));
            return;
        }
    }
    // Clicks the item (inside `parent` when one is named) once it rests on screen. It is looked for
    // afresh on every look: a sheet's list may make its rows anew while it opens.
    void click(const QString &name, const QString &parent = {})
    {
        QPointer<QQuickItem> revealed;
        QQuickItem *target = test::waitSettledInWindow(session->window, [&] {
            QQuickItem *found = parent.isEmpty() ? item(name) : within(parent, name);
            if (found && found != revealed) { // once: the page may glide to it
                reveal(found);
                revealed = found;
            }
            return found;
        }, std::chrono::seconds(10));
        ASSERT_TRUE(target) << name.toStdString();
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(session->window.data(), Qt::LeftButton, {}, centre);
    }

    test::TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
};


TEST_F(SettingsInTheApp, GermanAsTheInterfaceLanguageRelabelsTheShellAndTheSettingsPageAtOnce)
{
    AppRouter &router = AppRouter::instance();
    router.pushNamed(QStringLiteral("Settings"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("settingsScreen")) != nullptr; }));
    QQuickItem *settingsTitle = within(QStringLiteral("settingsScreen"), QStringLiteral("pageTitle"));
    ASSERT_TRUE(settingsTitle);
    EXPECT_EQ(settingsTitle->property("text").toString(), QStringLiteral("Settings"));
    EXPECT_EQ(item(QStringLiteral("railItem_0"))->property("label").toString(), QStringLiteral("Home"));

    click(QStringLiteral("languageTile"), QStringLiteral("settingsScreen"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("languageSettingsScreen")) != nullptr; }));
    click(QStringLiteral("appLanguageTile"), QStringLiteral("languageSettingsScreen"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("locale_de")) != nullptr; }));
    click(QStringLiteral("locale_de"));

    ASSERT_TRUE(waitUntil([] { return CurrentCatalogue::instance().language() == QLatin1String("de"); }));
    const AppLocalizations &de = CurrentCatalogue::instance().messages();
    // The page below, still on the stack, and the shell: relabelled without being rebuilt.
    EXPECT_EQ(settingsTitle->property("text").toString(), de.settingsTitle());
    EXPECT_NE(de.settingsTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(item(QStringLiteral("railItem_0"))->property("label").toString(), de.navHome());
    EXPECT_EQ(within(QStringLiteral("languageSettingsScreen"), QStringLiteral("pageTitle"))->property("text").toString(),
              de.language_());
    EXPECT_EQ(findItem(within(QStringLiteral("languageSettingsScreen"), QStringLiteral("appLanguageTile")),
                       QStringLiteral("tileSubtitle"))->property("text").toString(),
              QStringLiteral("Deutsch"));
    screenshot(QStringLiteral("language_page_in_app_de"));

    router.pop();
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("languageSettingsScreen")) == nullptr; }));
    EXPECT_EQ(findItem(within(QStringLiteral("settingsScreen"), QStringLiteral("languageTile")),
                       QStringLiteral("tileSubtitle"))->property("text").toString(),
              SettingsScreenModel::languageSubtitle(QStringLiteral("de"), QStringLiteral("en"), de));
    screenshot(QStringLiteral("settings_page_in_app_de"));
}

TEST_F(SettingsInTheApp, OnTvTheLanguageRowSaysTheLanguagesTheTvInterfaceUses)
{
    // Stored on the desktop: Arabic for the interface, French for the catalogue.
    QObject *settings = session->root->property("settings").value<QObject *>();
    ASSERT_TRUE(settings);
    QMetaObject::invokeMethod(settings, "changeAppLocale", Q_ARG(QString, QStringLiteral("ar")));
    QMetaObject::invokeMethod(settings, "changeMetadataLocale", Q_ARG(QString, QStringLiteral("fr")));
    ASSERT_TRUE(waitUntil([] { return readMetadataLocaleCode() == QLatin1String("fr"); }));
    test::endVelmora(session);

    // A TV session of the same home: its interface follows the system, its catalogue the store.
    qputenv("FORCE_TV_MODE", "1");
    ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session));
    qunsetenv("FORCE_TV_MODE");
    const QString interface = CurrentCatalogue::instance().language();
    EXPECT_EQ(interface, AppProviders::tvLanguage());
    EXPECT_NE(interface, QLatin1String("ar"));
    AppRouter::instance().pushNamed(QStringLiteral("Settings"));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = findItem(within(QStringLiteral("settingsScreen"), QStringLiteral("languageTile")),
                                                       QStringLiteral("tileSubtitle"))) != nullptr; }));
    EXPECT_EQ(row->property("text").toString(),
              SettingsScreenModel::languageSubtitle(interface, QStringLiteral("fr"), CurrentCatalogue::instance().messages()));
}

TEST_F(SettingsInTheApp, ABackupIsPickedInTheRestoreFileDialogByKeysAndRestored)
{
    MediaListModel heat;
    heat.id = 949;
    heat.title = QStringLiteral("Heat");
    heat.mediaType = QStringLiteral("movie");
    heat.progress = 0.5;
    heat.lastWatchedAt = QDateTime::currentDateTime();
    await(LibraryRepository().restoreHistory({heat}, true));

    AppRouter::instance().pushNamed(QStringLiteral("Settings"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("settingsScreen")) != nullptr; }));
    click(QStringLiteral("backupTile"), QStringLiteral("settingsScreen"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("exportRow")) != nullptr; }));
    click(QStringLiteral("exportRow"));
    const QString exports = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    ASSERT_TRUE(waitUntil([&] { return !QDir(exports).entryList({QStringLiteral("velmora_backup_*.json")}).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("exportRow")) == nullptr; }));

    // The history changes after the export.
    await(LibraryRepository().restoreHistory({}, true));
    click(QStringLiteral("backupTile"), QStringLiteral("settingsScreen"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("restoreRow")) != nullptr; }));
    click(QStringLiteral("restoreRow"));

    // Qt's own file dialog, opened in the folder the exports went to.
    QQuickItem *files = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        files = item(QStringLiteral("fileDialogListView"));
        return files && files->isVisible() && files->property("count").toInt() > 0;
    }));
    QObject *listing = files->property("model").value<QObject *>();
    ASSERT_TRUE(listing);
    EXPECT_EQ(QDir(listing->property("folder").toUrl().toLocalFile()).absolutePath(), QDir(exports).absolutePath());
    screenshot(QStringLiteral("backup_restore_file_dialog"));
    ASSERT_TRUE(waitUntil([&] { return files->hasActiveFocus(); }));
    QTest::keyClick(session->window.data(), Qt::Key_Down);
    QTest::keyClick(session->window.data(), Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("restoreButton")) && item(QStringLiteral("restoreButton"))->isVisible(); }));
    EXPECT_EQ(item(QStringLiteral("backupCounts"))->property("text").toString().left(10), QStringLiteral("1 history "));
    screenshot(QStringLiteral("backup_restore_preview_in_app"));
    click(QStringLiteral("restoreButton"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("restoreButton")) == nullptr; }));
    const QList<MediaListModel> history = await(LibraryRepository().fetchLibraryItems());
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().title, QStringLiteral("Heat"));
}

// In the application's own window at its smallest size, the storage and backup sheets show
// their last row inside the window.
TEST_F(SettingsInTheApp, TheStorageAndBackupSheetsShowTheirLastRowsInTheSmallestWindow)
{
    session->window->resize(1060, 640);
    ASSERT_TRUE(waitUntil([&] { return session->window->height() == 640; }));
    AppRouter::instance().pushNamed(QStringLiteral("Settings"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("settingsScreen")) != nullptr; }));
    const auto insideWindow = [&](QQuickItem *last) {
        return last && last->isVisible()
            && last->mapToScene(QPointF(0, last->height())).y() <= session->window->height();
    };
    click(QStringLiteral("storageTile"), QStringLiteral("settingsScreen"));
    ASSERT_TRUE(waitUntil([&] { return insideWindow(findItem(item(QStringLiteral("downloadsRow")), QStringLiteral("clearButton"))); }));
    screenshot(QStringLiteral("storage_sheet_in_app_1060x640"));
    QTest::keyClick(session->window.data(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("downloadsRow")) == nullptr; }));
    click(QStringLiteral("backupTile"), QStringLiteral("settingsScreen"));
    ASSERT_TRUE(waitUntil([&] { return insideWindow(item(QStringLiteral("restoreRow"))); }));
    screenshot(QStringLiteral("backup_sheet_in_app_1060x640"));
}

} // namespace
