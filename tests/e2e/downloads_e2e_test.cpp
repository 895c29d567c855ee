// Downloads from the desktop window, walked with the pointer in the real application on a
// virtual display with the real video engine, against the stand-in backend: a film from the
// download button of its details page's action row and an episode from the episodes picker's
// row, both seen on the downloads page while they run and once finished, and the film played
// offline from its row. Every stop leaves a screenshot under the build folder's screenshots/.

#include "core/router/app_router.h"
#include "core/router/quick_items.h"
#include "features/player/presentation/core/player_core.h"
#include "support/screenshot.h"
#include "velmora_session.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QJsonValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::findItem;
using velmora::test::findItems;
using velmora::test::waitUntil;

namespace {

// Downloads on, no advertising before them.
const QByteArray flags = R"({"success": true, "features": [
    {"_id": "1", "key": "show_ads", "enabled": false},
    {"_id": "2", "key": "media_download", "enabled": true}]})";

// Generous: the walk shares the machine with the rest of the suite.
constexpr auto screenTimeout = 30s;

class DesktopDownloads : public test::StandInSuite {
protected:
    void SetUp() override
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        qputenv("FORCE_TV_MODE", "0");
        backend->clearFaults();
        backend->setFault(QStringLiteral("/backend/api/app/feature-flags"), 200, 0, false, flags);
        AppRouter::instance().reset();
        ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session));
        session->window->resize(1280, 800);
        ASSERT_TRUE(waitUntil([&] { return session->window->width() == 1280; }));
    }
    void TearDown() override
    {
        test::endVelmora(session);
        qunsetenv("FORCE_TV_MODE");
        backend->clearFaults();
    }

    QQuickWindow *window() const { return session->window.data(); }
    // The topmost shown item of that name (a page pushed later lies later in the tree).
    QQuickItem *shownItem(const QString &name) const
    {
        const QList<QQuickItem *> all = findItems(window()->contentItem(), name);
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (shown(*it))
                return *it;
        return nullptr;
    }
    QList<QQuickItem *> shownItems(const QString &name) const
    {
        QList<QQuickItem *> found;
        for (QQuickItem *item : findItems(window()->contentItem(), name))
            if (shown(item))
                found << item;
        return found;
    }
    QQuickItem *waitFor(const QString &name) const
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return (found = shownItem(name)) != nullptr; }, screenTimeout);
        return found;
    }
    // On screen for a user: visible, not faded out, and inside the window.
    bool shown(QQuickItem *target) const
    {
        return test::shownInWindow(window(), target);
    }
    void click(QQuickItem *target)
    {
        ASSERT_TRUE(target);
        const QString name = target->objectName(); // the item may be gone by the time the wait ends
        ASSERT_TRUE(test::waitSettledInWindow(window(), target, screenTimeout)) << name.toStdString();
        clickAt(target);
    }
    // The shown item of that name, looked for afresh until it rests: a sheet may make its rows
    // anew. Over a player the pointer first moves on the picture, which brings back controls
    // that hid meanwhile and restarts their hiding, so they stay for the click.
    void click(const QString &name)
    {
        if (shownItem(QStringLiteral("videoPlayerScreen")))
            test::movePointerTo(window(), QPoint(400, 300));
        QQuickItem *target = test::waitSettledInWindow(window(), [&] { return shownItem(name); }, screenTimeout);
        ASSERT_TRUE(target) << name.toStdString();
        clickAt(target);
    }
    // Each click is a move to its point first, wherever an earlier one left the pointer.
    void clickAt(QQuickItem *target)
    {
        const QString name = target->objectName();
        ASSERT_TRUE(test::clickWhereItRests(window(), target, screenTimeout)) << name.toStdString();
    }
    // The player's settings drawer, opened from its button among the controls.
    void openSettings(PlayerCore *core)
    {
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("settingsButton")));
        ASSERT_TRUE(waitUntil([&] { return core->isSettingsOpen(); }, screenTimeout)) << "the settings button opens the drawer";
    }
    void screenshot(const QString &name)
    {
        test::waitStill(window()); // entrances and fades over (a spinner may still turn)
        EXPECT_FALSE(test::screenshot(window(), QStringLiteral("downloads_walk_") + name).isEmpty()) << name.toStdString();
    }
    // The details page of that location, once it is on top and loaded.
    QQuickItem *openDetails(const QString &location)
    {
        AppRouter::instance().push(location);
        QQuickItem *page = nullptr;
        waitUntil([&] {
            page = nullptr;
            for (QQuickItem *screen : findItems(window()->contentItem(), QStringLiteral("mediaDetailsScreen")))
                if (screen->property("page").value<QObject *>() == AppRouter::instance().topPage())
                    page = screen;
            QObject *view = page ? page->property("view").value<QObject *>() : nullptr;
            return view && view->property("loaded").toBool() && findItem(page, QStringLiteral("desktopMediaDetails"));
        }, screenTimeout);
        return page;
    }
    static QObject *viewOf(QQuickItem *page) { return page->property("view").value<QObject *>(); }
    // The page's own download button, in its action row.
    QQuickItem *downloadButtonOf(QQuickItem *page) const
    {
        QQuickItem *actions = findItem(page, QStringLiteral("desktopActions"));
        return actions ? findItem(actions, QStringLiteral("downloadButton")) : nullptr;
    }
    // The first quality of the sheet the download button opened.
    void pickFirstQuality()
    {
        click(QStringLiteral("qualityRow"));
        ASSERT_TRUE(waitUntil([&] { return !shownItem(QStringLiteral("qualityRow")); }, screenTimeout));
    }
    QQuickItem *groupTitled(const QString &title) const
    {
        for (QQuickItem *card : shownItems(QStringLiteral("downloadGroupCard")))
            if (card->property("title").toString() == title)
                return card;
        return nullptr;
    }

    // A click on the play button of the film's row, and the offline player's core once it plays.
    PlayerCore *playOffline(QQuickItem *group)
    {
        QQuickItem *play = nullptr;
        if (!group || !waitUntil([&] { return shown(play = findItem(group, QStringLiteral("playDownloadButton"))); }))
            return nullptr;
        click(play);
        PlayerCore *core = nullptr;
        waitUntil([&] {
            QQuickItem *screen = shownItem(QStringLiteral("videoPlayerScreen"));
            return screen && (core = screen->property("core").value<PlayerCore *>()) != nullptr;
        }, screenTimeout);
        return core && waitUntil([&] { return core->position() > 0; }, 60s) ? core : nullptr;
    }
    // The cue's text drawn over the picture while the position is within the cue's time (the
    // position read is at most one listener step old).
    void expectCueShown(PlayerCore *core, const char *text, qint64 fromMs, qint64 toMs)
    {
        QQuickItem *cue = nullptr;
        qint64 at = -1;
        ASSERT_TRUE(waitUntil([&] {
            cue = shownItem(QStringLiteral("subtitleText"));
            at = core->position();
            return cue && cue->property("text").toString().contains(QString::fromUtf8(text));
        }, screenTimeout)) << "position " << core->position() << ", selected " << core->selectedSubtitleIndex();
        EXPECT_GE(at, fromMs - PlayerCore::listenerRefreshMs);
        EXPECT_LE(at, toMs + PlayerCore::listenerRefreshMs);
    }

    test::TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
};

} // namespace

TEST_F(DesktopDownloads, AFilmAndAnEpisodeDownloadFromTheDetailsPageAndTheFilmPlaysOffline)
{
    // The files answer only once both downloads were seen running.
    backend->holdAnswers(QStringLiteral("/media/sample.mp4"));

    // The film: the action row's button opens the quality sheet; the button then shows the
    // running download with its ring.
    QQuickItem *filmPage = openDetails(QStringLiteral("/media/movie/550"));
    ASSERT_TRUE(filmPage);
    QObject *film = viewOf(filmPage);
    QQuickItem *filmButton = downloadButtonOf(filmPage);
    ASSERT_TRUE(filmButton) << "the desktop action row carries the download button";
    ASSERT_TRUE(waitUntil([&] { return shown(filmButton); }, screenTimeout))
        << filmButton->isVisible() << " at " << filmButton->mapToScene(QPointF()).y() << " in "
        << window()->width() << "x" << window()->height();
    click(filmButton);
    ASSERT_NO_FATAL_FAILURE(pickFirstQuality());
    ASSERT_TRUE(waitUntil([&] { return film->property("titleDownloadCount").toInt() == 1; }, screenTimeout));
    ASSERT_TRUE(waitUntil([&] { return shown(findItem(filmButton, QStringLiteral("downloadRing"))); }));
    screenshot(QStringLiteral("film_running"));

    // The episode: the series' button opens the picker (the dialog in this window), whose rows
    // carry the download button.
    QQuickItem *seriesPage = openDetails(QStringLiteral("/media/tv/42"));
    ASSERT_TRUE(seriesPage);
    QObject *series = viewOf(seriesPage);
    // The rows offer downloads once the backend's switch has come (a busy start-up reads it late).
    ASSERT_TRUE(waitUntil([&] { return series->property("episodeDownloadsEnabled").toBool(); }, screenTimeout))
        << "the download switch never came";
    ASSERT_NO_FATAL_FAILURE(click(downloadButtonOf(seriesPage)));
    // The first row's (the list clips the rows below the dialog, which are made all the same),
    // looked for afresh until it rests: the rows are made anew while the season loads.
    QQuickItem *episodeButton = test::waitSettledInWindow(window(), [&] {
        QQuickItem *first = nullptr;
        for (QQuickItem *button : shownItems(QStringLiteral("episodeDownloadButton")))
            if (!first || button->mapToScene(QPointF()).y() < first->mapToScene(QPointF()).y())
                first = button;
        return first;
    }, screenTimeout);
    ASSERT_TRUE(episodeButton) << "the picker's rows offer downloads";
    screenshot(QStringLiteral("episodes_dialog"));
    const QQuickItem *episodeRow = episodeButton->parentItem();
    while (episodeRow && episodeRow->objectName() != QLatin1String("episodeRow"))
        episodeRow = episodeRow->parentItem();
    ASSERT_TRUE(episodeRow);
    const int season = episodeRow->property("seasonNumber").toInt();
    const int episode = episodeRow->property("episodeNumber").toInt();
    click(episodeButton);
    ASSERT_NO_FATAL_FAILURE(pickFirstQuality());
    EXPECT_TRUE(shownItem(QStringLiteral("episodesCloseButton"))) << "the picker stays open";
    ASSERT_TRUE(waitUntil([&] { return series->property("titleDownloadCount").toInt() == 1; }, screenTimeout));
    click(QStringLiteral("episodesCloseButton"));

    // The downloads page: both running, then both finished.
    AppRouter::instance().push(QStringLiteral("/downloads"));
    ASSERT_TRUE(waitFor(QStringLiteral("runningHeader")));
    ASSERT_TRUE(waitUntil([&] { return shownItems(QStringLiteral("activeDownloadCard")).size() == 2; }, screenTimeout))
        << shownItems(QStringLiteral("activeDownloadCard")).size() << " running";
    EXPECT_EQ(shownItem(QStringLiteral("runningHeader"))->property("text").toString(), QStringLiteral("Downloading (2)"));
    // The files' server sends nothing yet: a card says it is waiting, not a speed.
    EXPECT_TRUE(waitUntil([&] {
        const QList<QQuickItem *> speeds = shownItems(QStringLiteral("speedText"));
        return std::any_of(speeds.cbegin(), speeds.cend(), [](QQuickItem *speed) {
            return speed->property("text").toString() == QStringLiteral("Waiting for data…");
        });
    }, screenTimeout));
    screenshot(QStringLiteral("page_running"));
    backend->letGo(QStringLiteral("/media/sample.mp4"));

    ASSERT_TRUE(waitUntil([&] { return shownItems(QStringLiteral("downloadGroupCard")).size() == 2; }, 60s));
    EXPECT_TRUE(shownItems(QStringLiteral("activeDownloadCard")).isEmpty());
    QQuickItem *filmGroup = groupTitled(QStringLiteral("Paper Fists"));
    QQuickItem *seriesGroup = groupTitled(QStringLiteral("The Answer Station"));
    ASSERT_TRUE(filmGroup && seriesGroup);
    click(findItem(seriesGroup, QStringLiteral("groupHeader")));
    QQuickItem *episodeTitle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return shown(episodeTitle = findItem(seriesGroup, QStringLiteral("episodeRowTitle"))); }));
    EXPECT_EQ(episodeTitle->property("text").toString(), QStringLiteral("Season %1 • Episode %2").arg(season).arg(episode));
    click(findItem(filmGroup, QStringLiteral("groupHeader")));
    QQuickItem *play = nullptr;
    ASSERT_TRUE(waitUntil([&] { return shown(play = findItem(filmGroup, QStringLiteral("playDownloadButton"))); }));
    screenshot(QStringLiteral("page_finished"));

    // Offline: the film's file plays in the player, with no stream lookup.
    backend->clearRequests();
    click(play);
    PlayerCore *core = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *screen = shownItem(QStringLiteral("videoPlayerScreen"));
        return screen && (core = screen->property("core").value<PlayerCore *>()) != nullptr;
    }, screenTimeout));
    ASSERT_TRUE(waitUntil([&] { return core->position() > 1000; }, 60s))
        << core->streamUrl().toStdString() << " error " << core->hasPlaybackError();
    EXPECT_EQ(core->currentSourceLabel(), QStringLiteral("Offline"));
    EXPECT_TRUE(QFileInfo(core->streamUrl()).isFile()) << core->streamUrl().toStdString();
    for (const QJsonValue &request : backend->requests())
        EXPECT_FALSE(request.toObject().value("path").toString().startsWith(QLatin1String("/media/"))) << "played from the file";
    screenshot(QStringLiteral("offline_player"));
}

TEST_F(DesktopDownloads, ADownloadsSubtitlesShowWhenItPlaysOfflineWithEveryServiceStopped)
{
    // The film, downloaded and finished.
    QQuickItem *filmPage = openDetails(QStringLiteral("/media/movie/550"));
    ASSERT_TRUE(filmPage);
    click(downloadButtonOf(filmPage));
    ASSERT_NO_FATAL_FAILURE(pickFirstQuality());
    AppRouter::instance().push(QStringLiteral("/downloads"));
    QQuickItem *film = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (film = groupTitled(QStringLiteral("Paper Fists"))) != nullptr; }, 60s));
    click(findItem(film, QStringLiteral("groupHeader")));

    // Its subtitles fetched from the row's chip: one file per track (the two English tracks of
    // the service share theirs).
    QQuickItem *chip = nullptr;
    ASSERT_TRUE(waitUntil([&] { return shown(chip = findItem(film, QStringLiteral("subtitleChip"))); }));
    click(chip);
    QQuickItem *badge = nullptr;
    ASSERT_TRUE(waitUntil([&] { return shown(badge = findItem(film, QStringLiteral("subtitleCountBadge"))); }, screenTimeout));
    EXPECT_EQ(badge->parentItem()->property("count").toInt(), 3);

    // Every service gone (for the rest of the suite: this test comes last): the file and its
    // tracks are all there is.
    backend->stop();
    PlayerCore *core = playOffline(film);
    ASSERT_TRUE(core);
    ASSERT_EQ(core->subtitleTracks()->rowCount(), 3);
    int english = -1;
    for (int row = 0; row < 3; ++row)
        if (english < 0 && core->subtitles().tracks().at(row).language == QLatin1String("en"))
            english = row;
    ASSERT_GE(english, 0);
    EXPECT_EQ(core->selectedSubtitleIndex(), -1) << "nothing remembered: off until picked";

    // Picked on the overlay's subtitles page, as in the online players.
    ASSERT_NO_FATAL_FAILURE(openSettings(core));
    ASSERT_TRUE(waitFor(QStringLiteral("settingsMainPage")));
    EXPECT_FALSE(shownItem(QStringLiteral("enginePill_moviebox"))) << "a download plays in this player only";
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("settingsRow_subtitles")));
    ASSERT_TRUE(waitFor(QStringLiteral("subtitleOff")));
    screenshot(QStringLiteral("offline_subtitles_page"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("subtitleTrack_%1").arg(english)));
    ASSERT_TRUE(waitUntil([&] { return core->selectedSubtitleIndex() == english; }));
    // From the start again (the film is four seconds long): the first cue on screen at its time.
    QTest::keyClick(window(), Qt::Key_Left);
    ASSERT_NO_FATAL_FAILURE(expectCueShown(core, "Hello", 500, 3000));
    EXPECT_FALSE(test::screenshot(window(), QStringLiteral("downloads_walk_offline_subtitles")).isEmpty());

    // The style page's offset applies: one second earlier, the second cue shows from 2.5 s.
    ASSERT_NO_FATAL_FAILURE(openSettings(core));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("settingsRow_subtitles")));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("customizeSubtitlesRow")));
    QQuickItem *offset = waitFor(QStringLiteral("offsetStepper"));
    ASSERT_TRUE(offset);
    ASSERT_NO_FATAL_FAILURE(click(findItem(offset, QStringLiteral("stepperMinus"))));
    ASSERT_TRUE(waitUntil([&] { return core->subtitleOffsetMs() == -1000; }));
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !core->isSettingsOpen(); }));
    QTest::keyClick(window(), Qt::Key_Left);
    ASSERT_NO_FATAL_FAILURE(expectCueShown(core, "Hello", 0, 2000));
    ASSERT_NO_FATAL_FAILURE(expectCueShown(core, "Second line", 2500, 3250));

    // Off takes it away.
    ASSERT_NO_FATAL_FAILURE(openSettings(core));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("settingsRow_subtitles")));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("subtitleOff")));
    ASSERT_TRUE(waitUntil([&] { return core->selectedSubtitleIndex() == -1; }));
    EXPECT_TRUE(waitUntil([&] { return !shownItem(QStringLiteral("subtitleText")); }));

    // The choice before Off was English; picked again it is remembered for the next play.
    ASSERT_NO_FATAL_FAILURE(openSettings(core));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("settingsRow_subtitles")));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("subtitleTrack_%1").arg(english)));
    ASSERT_TRUE(waitUntil([&] { return core->selectedSubtitleIndex() == english; }));
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !shownItem(QStringLiteral("videoPlayerScreen")); }, screenTimeout));
    core = playOffline(groupTitled(QStringLiteral("Paper Fists")));
    ASSERT_TRUE(core);
    EXPECT_EQ(core->selectedSubtitleIndex(), english);
    EXPECT_EQ(core->subtitleOffsetMs(), -1000);
    QTest::keyClick(window(), Qt::Key_Left);
    ASSERT_NO_FATAL_FAILURE(expectCueShown(core, "Hello", 0, 2000));
}
