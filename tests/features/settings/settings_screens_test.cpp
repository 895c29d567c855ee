// The rules behind the settings screens, as tables: the home customization controller over a
// real SettingsBloc (drop indices, presets, reset, following the store without loops), the
// storage sizes and formats over a temporary tree with links, the metadata-language fan-out,
// the backup preview's date in two languages, and the settings page's labels.

#include "core/widgets/haptics.h"
#include "features/home/presentation/customization/home_customization_controller.h"
#include "features/settings/presentation/pages/settings_screen_model.h"
#include "core/settings/settings_bloc.h"
#include "features/settings/presentation/widgets/backup_sheet_model.h"
#include "core/settings/metadata_locale_fan_out.h"
#include "features/settings/presentation/widgets/storage_usage.h"
#include "l10n/current_catalogue.h"
#include "settings_test_support.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

// ---- Home customization

class HomeCustomizationTest : public SettingsProfileTest {
protected:
    void SetUp() override
    {
        SettingsProfileTest::SetUp();
        settings.reset(new SettingsBloc(std::make_shared<SettingsRepository>()));
        settings->add(LoadSettings{});
        ASSERT_TRUE(waitUntil([&] { return settings->runningHandlers() == 0; }));
    }
    std::unique_ptr<HomeCustomizationController> controller()
    {
        return std::make_unique<HomeCustomizationController>(
            settings.get(), [this](const HomeListConfig &config) { sentToHome.append(config); });
    }
    // Every edit sent to the settings machine is stored, and its echo has reached the page.
    bool settingsIdle() const { return settings->runningHandlers() == 0; }
    HomeListConfig stored() const { return SettingsRepository().getHomeListConfig(); }
    HomeListConfig storedCustom() const { return SettingsRepository().getHomeCustomPreset(); }

    BlocPtr<SettingsBloc> settings;
    QList<HomeListConfig> sentToHome;
};

TEST_F(HomeCustomizationTest, ADroppedRowEndsInTheGapItWasDroppedInto)
{
    const struct {
        int from, dropIndex;
        std::optional<int> finalPosition;
    } drops[] = {
        {0, 0, std::nullopt}, {0, 1, std::nullopt},   // dropped where it started
        {0, 2, 1},                                     // one place down
        {3, 18, 17},                                   // below the last row
        {5, 0, 0}, {5, 4, 4},                          // up
        {5, 6, std::nullopt},
    };
    for (const auto &d : drops)
        EXPECT_EQ(HomeCustomizationController::finalPosition(d.from, d.dropIndex), d.finalPosition)
            << d.from << " -> gap " << d.dropIndex;

    auto page = controller();
    const QList<HomeListId> before = page->config().rowOrder();
    page->reorder(0, 1);
    EXPECT_TRUE(sentToHome.isEmpty()) << "a drop in place sends nothing";
    page->reorder(0, 2);
    ASSERT_TRUE(waitUntil([&] { return settingsIdle(); }));
    ASSERT_EQ(sentToHome.size(), 1);
    EXPECT_EQ(page->config().rowOrder().at(1), before.at(0));
    EXPECT_EQ(page->config().rowOrder().at(0), before.at(1));
    EXPECT_EQ(page->config().preset(), HomeListPreset::custom);
    EXPECT_EQ(stored(), page->config()) << "stored and sent alike";
    EXPECT_EQ(storedCustom(), page->config()) << "a manual edit is the new custom preset";
    // The rows model moved the row in place.
    QAbstractItemModel *rows = page->rows();
    EXPECT_EQ(rows->data(rows->index(1, 0), HomeRowTilesModel::RowIdRole).toString(),
              HomeListIds::name(before.at(0)));
}

TEST_F(HomeCustomizationTest, PresetsKeepTheCustomArrangementAndResetClearsIt)
{
    auto page = controller();
    page->toggle(QStringLiteral("horror"), false);
    page->setShowGenreChips(false);
    ASSERT_TRUE(waitUntil([&] { return settingsIdle(); }));
    const HomeListConfig custom = page->config();
    ASSERT_EQ(custom.preset(), HomeListPreset::custom);

    QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);
    page->selectPreset(HomeListPreset::custom);
    EXPECT_EQ(haptics.count(), 0) << "the preset already selected does nothing";

    sentToHome.clear();
    page->selectPreset(HomeListPreset::bollywood);
    ASSERT_TRUE(waitUntil([&] { return settingsIdle(); }));
    EXPECT_EQ(page->config().preset(), HomeListPreset::bollywood);
    EXPECT_EQ(page->config().rowOrder(), HomeListIds::values()) << "a built-in preset restores the default order";
    EXPECT_FALSE(page->config().showGenreChips()) << "the chip switch stays as it is";
    EXPECT_EQ(storedCustom(), custom) << "a built-in preset leaves the custom preset alone";

    page->setShowGenreChips(true);   // a manual edit: the preset becomes custom again
    page->selectPreset(HomeListPreset::bollywood);
    page->selectPreset(HomeListPreset::custom);
    ASSERT_TRUE(waitUntil([&] { return settingsIdle(); }));
    EXPECT_EQ(page->config().enabledIds(), page->customConfig().enabledIds());

    page->reset();
    ASSERT_TRUE(waitUntil([&] { return settingsIdle(); }));
    EXPECT_EQ(page->config(), HomeListConfig::defaults());
    EXPECT_EQ(storedCustom(), HomeListConfig::defaults().copyWith({.preset = HomeListPreset::custom}));
    EXPECT_EQ(sentToHome.last(), HomeListConfig::defaults());
}

TEST_F(HomeCustomizationTest, ItFollowsTheStoreWithoutLoopsAndQuickEditsAreNeverUndoneByAnEcho)
{
    auto page = controller();
    QSignalSpy changes(page.get(), &HomeCustomizationController::configChanged);

    // Two edits before either write is answered: the older echo must not undo the newer edit.
    page->toggle(QStringLiteral("anime"), false);
    page->toggle(QStringLiteral("kdramas"), false);
    const HomeListConfig latest = page->config();
    ASSERT_TRUE(waitUntil([&] { return settingsIdle(); }));
    EXPECT_EQ(page->config(), latest);
    EXPECT_EQ(stored(), latest);
    EXPECT_EQ(sentToHome.size(), 2) << "one HomeCustomizationChanged per edit, none for the echoes";
    EXPECT_EQ(changes.count(), 2) << "the echoes change nothing on the page";

    // Another setting changes: the page stays as it is.
    settings->add(ChangeTheme{QStringLiteral("Light")});
    ASSERT_TRUE(waitUntil([&] { return settingsIdle() && settings->theme() == QStringLiteral("Light"); }));
    EXPECT_EQ(page->config(), latest);

    // A restore (or onboarding) stores another arrangement: the page follows and sends nothing.
    const HomeListConfig elsewhere = HomeListPresets::config(HomeListPreset::minimal);
    settings->add(UpdateHomeListConfig{elsewhere, elsewhere});
    ASSERT_TRUE(waitUntil([&] { return settingsIdle(); }));
    EXPECT_EQ(page->config(), elsewhere.normalized());
    EXPECT_EQ(page->customConfig(), elsewhere.normalized().copyWith({.preset = HomeListPreset::custom}));
    EXPECT_EQ(sentToHome.size(), 2);
}

TEST_F(HomeCustomizationTest, TheFeaturedRowComesFromTheRowsButNeverAPersonalOne)
{
    auto page = controller();
    const QVariantList offered = page->featuredChoices();
    EXPECT_EQ(offered.size(), 15);
    for (const QVariant &row : offered)
        EXPECT_FALSE(HomeListIds::isPersonal(*HomeListIds::fromName(row.toMap().value("id").toString())));

    page->toggle(QStringLiteral("upcoming"), false);
    const int shown = page->enabledCount();
    page->selectFeatured(QStringLiteral("upcoming"));
    EXPECT_EQ(page->featured(), QStringLiteral("upcoming"));
    EXPECT_EQ(page->enabledCount(), shown + 1) << "a hidden row chosen as featured is shown again";

    // Hiding every row: all tiles stay, each without a number, and the hero falls to indiaTop.
    for (const HomeListId id : HomeListIds::values())
        page->toggle(HomeListIds::name(id), false);
    EXPECT_EQ(page->rows()->rowCount(), 18);
    EXPECT_EQ(page->rows()->data(page->rows()->index(0, 0), HomeRowTilesModel::BadgeRole).toInt(), 0);
    EXPECT_EQ(page->featured(), QStringLiteral("indiaTop"));
    EXPECT_TRUE(page->previewRows().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return settingsIdle(); }));
}

// ---- Storage

TEST(StorageUsageRules, SizesCountRegularFilesOnlyAndNeverFollowLinks)
{
    QTemporaryDir root, outside;
    const auto write = [](const QString &path, qint64 bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    };
    write(root.filePath("a.bin"), 1000);
    write(root.filePath("nested/deeper/b.bin"), 536);
    write(root.filePath(".hidden"), 10);
    write(outside.filePath("big.bin"), 1 << 20);
    ASSERT_TRUE(QFile::link(outside.filePath("big.bin"), root.filePath("link_to_file")));
    ASSERT_TRUE(QFile::link(outside.path(), root.filePath("link_to_folder")));

    EXPECT_EQ(StorageUsage::directorySizeNow(root.path()), 1546);
    EXPECT_EQ(await(StorageUsage::directorySize(root.path())), 1546);
    EXPECT_EQ(StorageUsage::directorySizeNow(root.filePath("missing")), 0);

    const StorageUsage::Removal removal = await(StorageUsage::removeFiles(root.path()));
    EXPECT_EQ(removal.removed, 3);
    EXPECT_EQ(removal.failed, 0);
    EXPECT_TRUE(QFileInfo(root.filePath("nested/deeper")).isDir()) << "folders stay";
    EXPECT_TRUE(QFileInfo(root.filePath("link_to_file")).isSymLink()) << "links are not files of ours";
    EXPECT_TRUE(QFile::exists(outside.filePath("big.bin"))) << "nothing outside the folder is touched";
    EXPECT_EQ(StorageUsage::directorySizeNow(root.path()), 0);
}

TEST(StorageUsageRules, BytesAreShownWithOneDecimalInTheUnitChosenBeforeRounding)
{
    const struct {
        qint64 bytes;
        const char *text;
    } table[] = {
        {-5, "0 B"}, {0, "0 B"}, {1, "1.0 B"}, {500, "500.0 B"}, {1023, "1023.0 B"}, {1024, "1.0 KB"},
        {1536, "1.5 KB"}, {1048575, "1024.0 KB"}, {1048576, "1.0 MB"}, {5ll << 30, "5.0 GB"},
        {3ll << 40, "3.0 TB"}, {2048ll << 40, "2048.0 TB"},
    };
    for (const auto &row : table)
        EXPECT_EQ(StorageUsage::formatBytes(row.bytes), QString::fromLatin1(row.text)) << row.bytes;
}

// ---- Metadata language fan-out

TEST(MetadataLocaleFanOutRules, TheHomeAlwaysReloadsAndTheSavedListsOnlyWhenTitlesChanged)
{
    const struct {
        const char *what;
        std::function<QCoro::Task<int>(QString)> refresh;
        QStringList expected;
    } table[] = {
        {"nothing stale", [](QString) -> QCoro::Task<int> { co_return 0; }, {"home:de", "titles:de"}},
        {"three rewritten",
         [](QString) -> QCoro::Task<int> { co_return 3; },
         {"home:de", "titles:de", "continueWatching", "library", "watchlist"}},
        {"the refresh fails",
         [](QString) -> QCoro::Task<int> {
             throw std::runtime_error("offline");
             co_return 0;
         },
         {"home:de", "titles:de"}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.what);
        QStringList calls;
        MetadataLocaleTargets targets;
        targets.refreshHome = [&](const QString &code) { calls << "home:" + code; };
        targets.refreshTitles = [&, refresh = row.refresh](QString code) {
            calls << "titles:" + code;
            return refresh(code);
        };
        targets.updateContinueWatching = [&] { calls << "continueWatching"; };
        targets.reloadLibrary = [&] { calls << "library"; };
        targets.reloadWatchlist = [&] { calls << "watchlist"; };
        await(MetadataLocaleFanOut(targets).run(QStringLiteral("de")));
        EXPECT_EQ(calls, row.expected);
    }
}

TEST(MetadataLocaleFanOutRules, TheRefreshIsNotWaitedForAndOutlivesItsStarter)
{
    QStringList calls;
    auto release = std::make_shared<QTimer>();
    release->setSingleShot(true);
    MetadataLocaleTargets targets;
    targets.refreshHome = [&](const QString &) { calls << "home"; };
    targets.refreshTitles = [release](QString) -> QCoro::Task<int> {
        release->start(50);
        co_await qCoro(release.get(), &QTimer::timeout);
        co_return 2;
    };
    targets.reloadLibrary = [&] { calls << "library"; };
    {
        const MetadataLocaleFanOut fanOut(targets);
        fanOut.start(QStringLiteral("hi"));
    }
    EXPECT_EQ(calls, QStringList{"home"}) << "start returns before the titles are refreshed";
    EXPECT_TRUE(waitUntil([&] { return calls.contains("library"); }));
}

// ---- Backup preview and the settings page's labels

TEST(BackupPreviewRules, TheExportDateUsesTheLanguagesMonthAndClock)
{
    const QDateTime march(QDate(2025, 3, 9), QTime(14, 5, 7));
    const QDateTime january(QDate(2024, 1, 21), QTime(9, 30));
    const struct {
        const char *language;
        QDateTime when;
        QString text;
    } table[] = {
        {"en", march, QStringLiteral("Mar 9, 2025 \u00b7 14:05")},
        {"en", january, QStringLiteral("Jan 21, 2024 \u00b7 09:30")},
        {"de", march, QStringLiteral("M\u00e4rz 9, 2025 \u00b7 14:05")},
        {"de", january, QStringLiteral("Jan. 21, 2024 \u00b7 09:30")},
    };
    for (const auto &row : table)
        EXPECT_EQ(BackupSheetModel::formatExportDate(row.when, QString::fromLatin1(row.language)), row.text)
            << row.language;
}

TEST(SettingsPageRules, OptionLabelsLanguageLineAndVersion)
{
    CurrentCatalogue::instance().setLanguage(QStringLiteral("de"));
    const AppLocalizations &de = CurrentCatalogue::instance().messages();
    const struct {
        const char *stored;
        QString shown;
    } labels[] = {
        {"Dark", de.dark()}, {"System Default", de.systemDefault()}, {"After 90 Days", de.after90Days()},
        {"Native Player", de.nativePlayer()}, {"Same as last", de.sameAsLast()},
        {"Hindi", QStringLiteral("Hindi")},        // an audio language is shown as stored
        {"Klingon", QStringLiteral("Klingon")},    // so is a value of another version
    };
    for (const auto &row : labels)
        EXPECT_EQ(SettingsScreenModel::optionLabel(QString::fromLatin1(row.stored), de), row.shown) << row.stored;
    EXPECT_NE(de.dark(), QStringLiteral("Dark"));
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));

    const AppLocalizations &en = CurrentCatalogue::instance().messages();
    EXPECT_EQ(SettingsScreenModel::languageSubtitle("de", "de", en), QStringLiteral("App: Deutsch"));
    EXPECT_EQ(SettingsScreenModel::languageSubtitle("hi", "en", en),
              QString::fromUtf8("App: हिंदी · Metadata: English"));
    EXPECT_EQ(SettingsScreenModel::languageSubtitle("xx", "en", en), QStringLiteral("App: English"));

    EXPECT_EQ(SettingsScreenModel::versionText(QString()), QStringLiteral("1.0.0"));
    EXPECT_EQ(SettingsScreenModel::versionText(QStringLiteral("2.3.1")), QStringLiteral("v2.3.1"));
    EXPECT_EQ(SettingsScreenModel::versionText(QStringLiteral("2.3.1+45")), QStringLiteral("v2.3.1 (45)"));
}

} // namespace
