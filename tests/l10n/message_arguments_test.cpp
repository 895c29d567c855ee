// Messages with arguments: pieces and arguments joined in each language's order, counts as
// plain ASCII digits, texts inserted unchanged.
#include <gtest/gtest.h>

#include "table_support.h"

#include "l10n/bidi_text.h"

#include "l10n/app_localizations.h"

using namespace velmora;

namespace {

std::unique_ptr<AppLocalizations> t(const char *code)
{
    return lookupAppLocalizations(QString::fromLatin1(code));
}

} // namespace

TEST(MessageArguments, EnglishJoinsPiecesExactly)
{
    const auto en = t("en");
    EXPECT_EQ(en->fetchingSourceStreams(""), "Fetching  streams…");
    EXPECT_EQ(en->failedToInitializeSource("Server 2", ""), "Failed to initialize Server 2 player: ");
    EXPECT_EQ(en->loadingServer(QString()), "Loading …");
    EXPECT_EQ(en->couldNotResolveServer(QString()), "Could not resolve .");
    EXPECT_EQ(en->historyWatchlistPlaylists(0, 0, 0), "0 history · 0 watchlist · 0 playlists");
    EXPECT_EQ(en->restoredItemsAndSettings(1, 1), "Restored 1 items and 1 settings.");
    EXPECT_EQ(en->restoredItemsAndSettings(1234, -3), "Restored 1234 items and -3 settings.");
    EXPECT_EQ(en->storageUsed(""), "Storage: ");
    EXPECT_EQ(en->deleteDownloadMessage(""), "Are you sure you want to remove \"\" from your device? This cannot be undone.");
    EXPECT_EQ(en->deleteDownloadMessage("A \"B\" C"), "Are you sure you want to remove \"A \"B\" C\" from your device? This cannot be undone.");
    EXPECT_EQ(en->versionReady("2.1.0"), "Version 2.1.0 is ready");
    EXPECT_EQ(en->activeCount(0), "0 Active");
    EXPECT_EQ(en->selectedCount(0), "0 selected");
    EXPECT_EQ(en->formatQuality("MP4", 1080), "Format: MP4 • Quality: 1080");
    EXPECT_EQ(en->languageDescription(QString(), QString()), "App:  · Metadata: ");
    EXPECT_EQ(en->latestVersion(""), "Latest version · ");
    EXPECT_EQ(en->episodes(1000), "1000 Episodes");
    EXPECT_EQ(en->hoursAndMinutesRemaining(2, 0), "2 hr 0 min left");
    EXPECT_EQ(en->noResultsFor(" x "), "No results for \" x \"");
    EXPECT_EQ(en->noResultsFoundFor(""), "No results found for \"\"");
    EXPECT_EQ(en->couldNotCheckForUpdates(""), "Couldn’t check for updates: ");
    EXPECT_EQ(en->season(3), "Season 3");
}

TEST(MessageArguments, EachLanguagePlacesItsArguments)
{
    struct Case { const char *code; QString (*build)(const AppLocalizations &); QString expected; };
    const std::vector<Case> cases = {
        {"de", [](const AppLocalizations &m) { return m.collectionWatchedProgress("3", "5"); }, "3 von 5 gesehen"},
        {"tr", [](const AppLocalizations &m) { return m.collectionWatchedProgress("3", "5"); }, "5 filmden 3 tanesi izlendi"},
        {"ru", [](const AppLocalizations &m) { return m.collectionWatchedProgress("3", "5"); }, "Просмотрено 3 из 5"},
        {"ko", [](const AppLocalizations &m) { return m.collectionMovieCount("7"); }, "영화 7편"},
        {"ja", [](const AppLocalizations &m) { return m.collectionMovieCount("7"); }, "7作品"},
        {"ru", [](const AppLocalizations &m) { return m.collectionMovieCount("1"); }, "1 фильмов"},
        {"ar", [](const AppLocalizations &m) { return m.collectionMovieCount("2"); }, BidiText::isolate("2") + " أفلام"},
        {"de", [](const AppLocalizations &m) { return m.failedToInitializeSource("MovieBox", "timeout"); },
         "MovieBox-Player konnte nicht initialisiert werden: timeout"},
        {"de", [](const AppLocalizations &m) { return m.couldNotResolveServer("S2"); }, "S2 konnte nicht aufgelöst werden."},
        {"de", [](const AppLocalizations &m) { return m.loadingServer("S2"); }, "S2 wird geladen…"},
        {"es", [](const AppLocalizations &m) { return m.couldNotResolveServer("S2"); }, "No se pudo resolver S2."},
        {"de", [](const AppLocalizations &m) { return m.noSourcesFromServer("S2"); }, "Keine Quellen von S2 verfügbar."},
        {"tr", [](const AppLocalizations &m) { return m.versionReady("2.1.0"); }, "2.1.0 sürümü hazır"},
        {"zh", [](const AppLocalizations &m) { return m.resumingFrom("12:30"); }, "从 12:30 继续"},
        {"ru", [](const AppLocalizations &m) { return m.feedLabel("ESPN"); }, "Трансляция: ESPN"},
        {"ja", [](const AppLocalizations &m) { return m.activeCount(4); }, "アクティブ 4"},
        {"ko", [](const AppLocalizations &m) { return m.activeCount(4); }, "활성 4"},
        {"zh", [](const AppLocalizations &m) { return m.selectedCount(4); }, "已选择 4 项"},
        {"de", [](const AppLocalizations &m) { return m.restoredItemsAndSettings(5, 2); }, "5 Elemente und 2 Einstellungen wiederhergestellt."},
        {"ru", [](const AppLocalizations &m) { return m.restoredItemsAndSettings(21, 2); }, "Восстановлено 21 элементов и 2 настроек."},
        {"ar", [](const AppLocalizations &m) { return m.restoredItemsAndSettings(1234, 5); }, "تمت استعادة " + BidiText::isolate("1234") + " عنصر و " + BidiText::isolate("5") + " إعداد."},
        {"ja", [](const AppLocalizations &m) { return m.exportedOn("2026-01-02"); }, "2026-01-02 にエクスポート"},
        {"ru", [](const AppLocalizations &m) { return m.restoredItems(1); }, "Восстановлено 1 элементов."},
        {"de", [](const AppLocalizations &m) { return m.restoredItems(1); }, "1 Elemente wiederhergestellt."},
        {"ko", [](const AppLocalizations &m) { return m.restoredItems(3); }, "3개 항목이 복원되었습니다."},
        {"zh", [](const AppLocalizations &m) { return m.itemsSavedOffline(0); }, "已保存 0 项供离线播放。"},
        {"tr", [](const AppLocalizations &m) { return m.noResultsFoundFor("x"); }, "\"x\" için sonuç bulunamadı"},
        {"ja", [](const AppLocalizations &m) { return m.noResultsFoundFor("x"); }, "「x」の結果が見つかりません"},
        {"ru", [](const AppLocalizations &m) { return m.noResultsFoundFor("x"); }, "Результатов не найдено для «x»"},
        {"fr", [](const AppLocalizations &m) { return m.couldNotCheckForUpdates("e"); }, "Impossible de vérifier les mises à jour : e"},
        {"zh", [](const AppLocalizations &m) { return m.couldNotCheckForUpdates("e"); }, "无法检查更新：e"},
        {"fr", [](const AppLocalizations &m) { return m.storageUsed("1 Go"); }, "Stockage : 1 Go"},
        {"zh", [](const AppLocalizations &m) { return m.storageUsed("1 GB"); }, "存储：1 GB"},
        {"ru", [](const AppLocalizations &m) { return m.hoursRemaining(2); }, "Осталось 2 ч"},
        {"ko", [](const AppLocalizations &m) { return m.hoursRemaining(2); }, "2시간 남음"},
        {"hi", [](const AppLocalizations &m) { return m.sizeProgress("1 MB", "2 MB", "50%"); }, "1 MB / 2 MB (50%)"},
        {"zh", [](const AppLocalizations &m) { return m.sizeProgress("1 MB", "2 MB", "50%"); }, "1 MB of 2 MB (50%)"},
        {"de", [](const AppLocalizations &m) { return m.deleteDownloadMessage("X").left(15); }, "Möchtest du „X“"},
        {"fr", [](const AppLocalizations &m) { return m.deleteDownloadMessage("X").mid(31, 5); }, "« X »"},
        {"mr", [](const AppLocalizations &m) { return m.historyWatchlistPlaylists(1234, 0, 7).left(4); }, "1234"},
        {"bn", [](const AppLocalizations &m) { return m.episodes(1000).left(4); }, "1000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.build(*t(c.code)), c.expected) << c.code << ": " << c.expected.toStdString();
}

TEST(MessageArguments, SameTextInEveryLanguageWhereKept)
{
    for (const auto &code : supportedLanguageCodes()) {
        const auto m = lookupAppLocalizations(code);
        // The Arabic table isolates its argument: it reads the same.
        const QString version = code == u"ar" ? BidiText::isolate("1.2.3") : QStringLiteral("1.2.3");
        EXPECT_EQ(m->velmoraVersion("1.2.3"), "Velmora v" + version) << code.toStdString();
        EXPECT_EQ(m->playbackAudioSection(), "PLAYBACK AUDIO");
        EXPECT_EQ(m->youtube(), "YouTube");
        const auto en = lookupAppLocalizations(QStringLiteral("en"));
        EXPECT_EQ(m->officialWebsiteSubtitle(), en->officialWebsiteSubtitle());
        // The audio-language choices read the same everywhere: they are also the stored values.
        EXPECT_EQ(m->preferredAudioLanguage(), en->preferredAudioLanguage()) << code.toStdString();
        EXPECT_EQ(m->originalLanguage(), en->originalLanguage()) << code.toStdString();
        EXPECT_EQ(m->sameAsLast(), en->sameAsLast()) << code.toStdString();
        EXPECT_EQ(m->onboardingAudioLanguageCaption(), en->onboardingAudioLanguageCaption()) << code.toStdString();
        // Counts stay ASCII digits without grouping in every language.
        EXPECT_TRUE(m->historyWatchlistPlaylists(1000000, 2, 3).contains("1000000")) << code.toStdString();
        EXPECT_TRUE(m->minutesRemaining(-5).contains("-5")) << code.toStdString();
    }
}
