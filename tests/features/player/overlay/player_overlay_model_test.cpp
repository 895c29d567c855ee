// The overlay model over a real player core: what the drawer's main page offers and with
// which values, its pages, choices that close it, the subtitle style block, and the engine
// switch that replaces the player's route without a final report.

#include "core/router/app_router.h"
#include "features/varavir_player/presentation/varavir_player_page.h"
#include "overlay_fixture.h"

#include <QSignalSpy>

using namespace velmora;
using namespace velmora::test;

namespace {

QStringList rowPages(const SettingsRowModel &rows)
{
    QStringList pages;
    for (const SettingsRow &row : rows.items())
        pages << row.page;
    return pages;
}

QString rowValue(const SettingsRowModel &rows, const QString &page)
{
    for (const SettingsRow &row : rows.items())
        if (row.page == page)
            return row.value;
    return QStringLiteral("<none>");
}

using OverlayModel = OverlayFixture;

} // namespace

TEST_F(OverlayModel, TheMainPageOffersAListOnlyFromTwoEntries)
{
    make(film());
    playFrom(60000);
    SettingsRowModel &rows = *overlay->settingsRows();
    EXPECT_EQ(rowPages(rows), (QStringList{"subtitles", "speed"}));
    EXPECT_EQ(rowValue(rows, "subtitles"), QLatin1String("Off"));
    EXPECT_EQ(rowValue(rows, "speed"), QLatin1String("1.0x"));

    struct Case {
        QList<PlayerChoice> sources, qualities;
        QStringList pages;
        QString sourceValue, qualityValue;
    };
    const Case cases[] = {
        {{{"Velmora (Hindi)", true}}, {{"1080p", true}}, {"subtitles", "speed"}, "<none>", "<none>"},
        {{{"Velmora (Hindi)", true}, {"Velmora (Original Language)", false}},
         {{"1080p", true}},
         {"source", "subtitles", "speed"},
         "Velmora (Hindi)",
         "<none>"},
        {{{"Velmora (Hindi)", false}, {"Velmora", false}},
         {{"1080p", false}, {"720p", false}},
         {"source", "quality", "subtitles", "speed"},
         "Default",
         "Auto"},
        {{}, {{"720p (1)", false}, {"720p (2)", true}}, {"quality", "subtitles", "speed"}, "<none>", "720p (2)"},
    };
    for (const Case &c : cases) {
        source->setLists(c.sources, c.qualities);
        EXPECT_EQ(rowPages(rows), c.pages);
        EXPECT_EQ(rowValue(rows, "source"), c.sourceValue);
        EXPECT_EQ(rowValue(rows, "quality"), c.qualityValue);
    }

    core->setPlaybackSpeed(1.5);
    EXPECT_EQ(rowValue(rows, "speed"), QLatin1String("1.5x"));
    EXPECT_EQ(overlay->speedBadge(), QLatin1String("1.5x"));
    core->setPlaybackSpeed(1.0);
    EXPECT_TRUE(overlay->speedBadge().isEmpty());
}

TEST_F(OverlayModel, PagesOpenFromTheMainPageAndChoicesCloseTheDrawer)
{
    make(film());
    playFrom(60000);
    source->setLists({{"Velmora (Hindi)", true}, {"Velmora", false}}, {{"1080p", true}, {"720p", false}});

    overlay->openSettings();
    EXPECT_TRUE(overlay->settingsOpen());
    EXPECT_EQ(overlay->settingsPage(), QLatin1String("main"));
    for (const char *page : {"source", "quality", "subtitles", "subtitleStyle", "speed"}) {
        overlay->showSettingsPage(QString::fromLatin1(page));
        EXPECT_EQ(overlay->settingsPage(), QLatin1String(page));
    }
    // Pages this player has not, and an empty name, show the main page.
    for (const char *page : {"server", "audio", "", "nonsense"}) {
        overlay->showSettingsPage(QStringLiteral("speed"));
        overlay->showSettingsPage(QString::fromLatin1(page));
        EXPECT_EQ(overlay->settingsPage(), QLatin1String("main")) << page;
    }
    EXPECT_EQ(overlay->pageTitle("source"), QLatin1String("Source"));
    EXPECT_EQ(overlay->pageTitle("speed"), QLatin1String("Playback speed"));

    // The speed page: six factors, normal speed named, the one in use marked.
    PlayerChoiceModel *speeds = overlay->pageChoices("speed");
    ASSERT_TRUE(speeds);
    QStringList labels;
    for (const PlayerChoice &speed : speeds->items())
        labels << speed.label;
    EXPECT_EQ(labels, (QStringList{"0.5x", "0.75x", "1.0x (Normal)", "1.25x", "1.5x", "2.0x"}));
    EXPECT_EQ(speeds->currentIndex(), 2);
    core->setPlaybackSpeed(1.1);
    EXPECT_EQ(speeds->currentIndex(), -1);

    // A choice closes the drawer, then reaches the player at the position.
    overlay->showSettingsPage("quality");
    overlay->choose("quality", 1);
    EXPECT_FALSE(overlay->settingsOpen());
    EXPECT_EQ(overlay->settingsPage(), QLatin1String("main"));
    ASSERT_EQ(source->choices.size(), 1u);
    EXPECT_EQ(source->choices.front().choice, StreamSource::Choice::Quality);
    EXPECT_EQ(source->choices.front().index, 1);
    EXPECT_EQ(source->choices.front().positionMs, 60000);

    overlay->openSettings();
    overlay->choose("speed", 4);
    EXPECT_FALSE(overlay->settingsOpen());
    EXPECT_EQ(core->playbackSpeed(), 1.5);

    // Back with the drawer open closes the drawer and keeps the page.
    overlay->openSettings();
    overlay->showSettingsPage("subtitles");
    EXPECT_TRUE(core->handleKey(Qt::Key_Escape));
    EXPECT_FALSE(overlay->settingsOpen());
    EXPECT_FALSE(core->isExiting());
    EXPECT_EQ(overlay->settingsPage(), QLatin1String("main"));
}

TEST_F(OverlayModel, StyleEditsApplyAtOnceWithinTheirRanges)
{
    make(film());
    playFrom(60000);
    QSignalSpy changes(overlay.get(), &PlayerOverlayModel::subtitlesChanged);
    overlay->changeStyle("fontSize", 24);
    EXPECT_EQ(core->subtitleFontSize(), 24);
    EXPECT_EQ(overlay->fontSizeText(), QLatin1String("24px"));
    EXPECT_GE(changes.count(), 1);
    overlay->changeStyle("backgroundOpacity", 0.0);
    EXPECT_EQ(overlay->backgroundOpacityText(), QLatin1String("Removed"));
    overlay->chooseColor(0xFF4DD0E1);
    EXPECT_EQ(overlay->subtitleColorValue(), double(0xFF4DD0E1));

    struct Step {
        int direction;
        const char *text;
        bool down, up;
    };
    overlay->changeStyle("offsetMs", 58500);
    const Step steps[] = {{1, "+59s", true, true}, {1, "+60s", true, false}, {1, "+60s", true, false},
                          {-1, "+59s", true, true}};
    for (const Step &s : steps) {
        overlay->stepOffset(s.direction);
        EXPECT_EQ(overlay->offsetText(), QLatin1String(s.text));
        EXPECT_EQ(overlay->offsetCanDecrease(), s.down);
        EXPECT_EQ(overlay->offsetCanIncrease(), s.up);
    }
    overlay->changeStyle("offsetMs", -60000);
    EXPECT_FALSE(overlay->offsetCanDecrease());
    EXPECT_TRUE(overlay->offsetCanIncrease());

    overlay->resetStyle();
    EXPECT_EQ(core->subtitles().style(), SubtitleStyleSettings::platformDefault(true));
}

TEST_F(OverlayModel, AnotherEngineTakesTheTitleOverAtThePositionWithoutAFinalReport)
{
    AppRouter &router = AppRouter::instance();
    router.reset();
    router.pushNamed(QStringLiteral("moviebox_player"), {},
                     QVariantMap{{"mediaId", filmId}, {"mediaType", "movie"}, {"title", "Fight Club"}, {"year", "1999"}});
    ASSERT_EQ(router.rootDepth(), 1);
    make(film());
    playFrom(746000); // reported as it passes
    playTo(750000);
    EXPECT_EQ(core->position(), 750000);
    ASSERT_EQ(stored(filmId), 746000);

    // This player's own pill changes nothing.
    overlay->openSettings();
    overlay->selectEngine(QStringLiteral("moviebox"));
    EXPECT_TRUE(overlay->settingsOpen());
    overlay->selectEngine(QStringLiteral("nonsense"));
    EXPECT_EQ(router.rootDepth(), 1);
    EXPECT_EQ(qobject_cast<RoutePage *>(router.topPage())->name(), QLatin1String("moviebox_player"));

    overlay->selectEngine(QStringLiteral("varavir"));
    EXPECT_FALSE(overlay->settingsOpen());
    EXPECT_FALSE(engine->isPlaying());
    ASSERT_EQ(router.rootDepth(), 1);
    auto *top = qobject_cast<RoutePage *>(router.topPage());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name(), QLatin1String("varavir_player"));
    EXPECT_TRUE(top->error().isEmpty()) << top->error().toStdString();
    const QVariantMap handed = top->extra().toMap();
    EXPECT_EQ(handed.value("startPositionMs").toLongLong(), 750000);
    EXPECT_EQ(handed.value("mediaId").toInt(), filmId);
    EXPECT_EQ(handed.value("streamUrl").toString(), QLatin1String("https://cdn.example/film.m3u8"));
    EXPECT_EQ(top->startEvent().value("startPositionMs").toLongLong(), 750000);

    // The page that left writes no final progress.
    core->close();
    EXPECT_EQ(stored(filmId), 746000);
    router.reset();
}

TEST_F(OverlayModel, TheVaravirDrawerOffersProvidersAudioVersionsQualitiesAndAudioTracks)
{
    using Choice = StreamSource::Choice;
    make(episode(2, 4), varavirOverlayProfile());
    source->emitReady(stream(QStringLiteral("https://cdn.example/s2e4.m3u8"), 2, 4));
    EXPECT_EQ(overlay->subtitle(), QString::fromUtf8("Season 2 \u2022 Episode 4"));
    SettingsRowModel &rows = *overlay->settingsRows();

    struct Case {
        QList<PlayerChoice> servers, sources, qualities, audio;
        QStringList pages;
        QString server, source, quality, audioValue;
    };
    const Case cases[] = {
        // One of each: the quality row alone, always there.
        {{{"Orion", true}}, {{"1080p", true}}, {{"Auto", true}}, {{"English", true}},
         {"quality", "subtitles", "speed"}, "<none>", "<none>", "Auto", "<none>"},
        {{{"Orion", false}, {"Vega", false}}, {{"1080p", true}, {"Hindi", false}}, {{"Auto", false}, {"720p", true}},
         {{"English", false}, {"Spanish", false}},
         {"server", "source", "quality", "audio", "subtitles", "speed"}, "Auto", "1080p", "720p", "Default"},
    };
    for (const Case &c : cases) {
        source->setList(Choice::Server, c.servers);
        source->setList(Choice::Source, c.sources);
        source->setList(Choice::Quality, c.qualities);
        source->setList(Choice::Audio, c.audio);
        EXPECT_EQ(rowPages(rows), c.pages);
        EXPECT_EQ(rowValue(rows, "server"), c.server);
        EXPECT_EQ(rowValue(rows, "source"), c.source);
        EXPECT_EQ(rowValue(rows, "quality"), c.quality);
        EXPECT_EQ(rowValue(rows, "audio"), c.audioValue);
    }
    EXPECT_EQ(overlay->pageTitle("server"), QLatin1String("Providers"));
    EXPECT_EQ(overlay->pageTitle("source"), QLatin1String("Audio"));
    EXPECT_EQ(overlay->pageTitle("audio"), QLatin1String("Audio track"));
    overlay->openSettings();
    overlay->choose("server", 1);
    EXPECT_FALSE(overlay->settingsOpen());
    ASSERT_FALSE(source->choices.empty());
    EXPECT_EQ(source->choices.back().choice, Choice::Server);

    // Server 3 is this player; Server 1 hands the episode over.
    AppRouter &router = AppRouter::instance();
    router.reset();
    router.pushNamed(QStringLiteral("varavir_player"), {},
                     QVariantMap{{"mediaId", seriesId}, {"mediaType", "tv"}, {"title", "Series"}, {"year", "2011"}});
    overlay->selectEngine(QStringLiteral("varavir"));
    EXPECT_EQ(qobject_cast<RoutePage *>(router.topPage())->name(), QLatin1String("varavir_player"));
    overlay->selectEngine(QStringLiteral("moviebox"));
    auto *top = qobject_cast<RoutePage *>(router.topPage());
    EXPECT_EQ(top->name(), QLatin1String("moviebox_player"));
    EXPECT_EQ(top->extra().toMap().value("seasonNumber").toInt(), 2);
    EXPECT_EQ(top->extra().toMap().value("episodeNumber").toInt(), 4);
    router.reset();
}
