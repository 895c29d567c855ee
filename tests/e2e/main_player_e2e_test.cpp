// The main road's middle in the real application, on a virtual display with the real video
// engine and web engine, against the stand-in backend: from a details page through the
// chooser sheet to the main player ("Server 2") playing the scraper's HLS stream, then back,
// with the position in the history and the continue-watching data; a downloaded file with
// its SRT (Latin-1) played offline without a single lookup; and the embed player showing a
// web player's stand-in page over the current page.

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/quick_items.h"
#include "core/storage/box.h"
#include "core/library/library_repository.h"
#include "core/library/library_bloc.h"
#include "core/settings/settings_repository.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "program/startup.h"
#include "player_page_e2e.h"
#include "velmora_session.h"
#include "support/screenshot.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::await;
using velmora::test::findItem;
using velmora::test::screenshot;
using velmora::test::waitUntil;

namespace {

constexpr int filmId = 550;
using velmora::test::fightClub;

class MainPlayerRoad : public test::StandInSuite {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::webEngineReady);
        test::offerEveryPlayer(*backend);
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        AppRouter::instance().reset();
        ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session));
        library = sl.get<LibraryBloc>();
        backend->clearRequests();
    }
    void TearDown() override
    {
        library.reset();
        test::endVelmora(session);
        backend->clearFaults();
    }

    QQuickItem *item(const QString &name) { return findItem(session->window->contentItem(), name); }
    // The film on the main player's route, as the chooser opens it.
    PlayerCore *openFilm()
    {
        AppRouter::instance().push(QStringLiteral("/player"), QVariantMap{{"mediaId", filmId},
                                                                          {"mediaType", "movie"},
                                                                          {"title", "Fight Club"}});
        if (!waitUntil([&] { return playerCore() != nullptr; }))
            return nullptr;
        return playerCore();
    }
    // The paths of the stand-in's media requests, in their order.
    QStringList mediaRequests() const
    {
        QStringList paths;
        for (const auto &r : backend->requests())
            if (const QString path = r.toObject().value("path").toString(); path.startsWith("/media/"))
                paths << path;
        return paths;
    }
    PlayerCore *playerCore()
    {
        QQuickItem *screen = item(QStringLiteral("videoPlayerScreen"));
        return screen ? screen->property("core").value<PlayerCore *>() : nullptr;
    }
    // A click once the item rests on screen (a sheet's or page's entrance over).
    void click(QQuickItem *target)
    {
        ASSERT_TRUE(target);
        ASSERT_TRUE(test::waitSettledInWindow(session->window, target, std::chrono::seconds(10)));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(session->window.data(), Qt::LeftButton, {}, centre.toPoint());
    }
    void back() { QTest::keyClick(session->window.data(), Qt::Key_Escape); }
    int requestsTo(const QString &prefix) const
    {
        int n = 0;
        for (const auto &r : backend->requests())
            n += r.toObject().value("path").toString().startsWith(prefix);
        return n;
    }
    static MediaListModel stored()
    {
        for (const MediaListModel &record : await(LibraryRepository().fetchLibraryItems()))
            if (record.id == filmId)
                return record;
        return {};
    }

    test::TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
    std::shared_ptr<LibraryBloc> library;
};


} // namespace

TEST_F(MainPlayerRoad, FromTheDetailsPageThroughTheSheetToTheMainPlayerAndBackIntoTheHistory)
{
    // The HLS server answers first (the MP4 one a while later) and its stream plays.
    backend->setFault(QStringLiteral("/qorbi/sources/2"), 0, 3000);
    // The details page of the film, and its watch-now call.
    AppRouter::instance().push(QStringLiteral("/media/movie/550"), QVariant::fromValue(fightClub()));
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().rootDepth() == 1; }));
    QObject *detailsPage = AppRouter::instance().topPage();
    ServerSelectorHelper::show(detailsPage, fightClub(), std::nullopt, std::nullopt);

    // The sheet hangs below the root navigator (a page that is no item has none of its own).
    QObject *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = AppRouter::instance().rootNavigatorKey()->findChild<QObject *>(QStringLiteral("serverSelectorSheet"));
        return sheet && sheet->property("opened").toBool();
    }));
    EXPECT_TRUE(test::waitSettledInWindow(session->window, [&] {
        return findItem(sheet->property("contentItem").value<QQuickItem *>(), QStringLiteral("serverOption_server_2"));
    }, std::chrono::seconds(10)));
    EXPECT_FALSE(screenshot(session->window, "main_road_chooser_sheet").isEmpty());
    click(findItem(sheet->property("contentItem").value<QQuickItem *>(), QStringLiteral("serverOption_server_2")));

    // The main player resolves the scraper's servers and plays past 2 s.
    ASSERT_TRUE(waitUntil([&] { return playerCore() != nullptr; }));
    PlayerCore *core = playerCore();
    ASSERT_TRUE(waitUntil([&] { return core->position() > 2000; }, 60s)) << core->streamUrl().toStdString();
    EXPECT_TRUE(core->isPlaying());
    EXPECT_GT(item(QStringLiteral("videoSurface"))->property("renderedFrames").toInt(), 0);
    EXPECT_EQ(core->streamUrl(), backend->baseUrl() + "/media/hls/master.m3u8");
    // Only what plays is read: the top variant and the default audio, not the 180p variant,
    // the Spanish audio or the subtitle rendition (the page draws its own subtitles).
    const QStringList media = mediaRequests();
    EXPECT_TRUE(media.contains("/media/hls/video/360/index.m3u8")) << media.join(' ').toStdString();
    EXPECT_TRUE(media.contains("/media/hls/audio/en/index.m3u8"));
    for (const char *unused : {"/media/hls/video/180/", "/media/hls/audio/es/", "/media/hls/subs/"})
        EXPECT_FALSE(std::any_of(media.begin(), media.end(), [&](const QString &p) { return p.startsWith(QLatin1String(unused)); }))
            << unused << " in " << media.join(' ').toStdString();
    EXPECT_EQ(requestsTo("/qorbi/servers"), 1);
    EXPECT_FALSE(screenshot(session->window, "main_player_playing").isEmpty());

    // Back to the details page: the position reaches the history and the continue-watching row.
    const qint64 position = core->position();
    back();
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("videoPlayerScreen")); }));
    EXPECT_EQ(AppRouter::instance().topPage(), detailsPage);
    ASSERT_TRUE(waitUntil([&] { return stored().lastPositionMs >= position; }));
    const MediaListModel record = stored();
    EXPECT_LT(record.lastPositionMs, position + 2000);
    EXPECT_GT(record.durationMs, 25000);
    EXPECT_GT(record.progress, 0.05);
    EXPECT_TRUE(await(LibraryRepository().fetchContinueWatchingMovieIds()).contains(filmId));

    // A second start from the same page resumes there, Start Over does not.
    const MediaListModel resumed = ServerSelectorHelper::withResumePoint(fightClub(), {record}, {}, {});
    EXPECT_EQ(resumed.lastPositionMs, record.lastPositionMs);
}

// Watch Now with the main player preferred: no sheet, the lookup starts with the press and the
// page takes it, so the scraper is asked for its servers once, and the stream plays.
TEST_F(MainPlayerRoad, WatchNowWithThePlayerPreferredOpensItWithTheLookupThePressStarted)
{
    backend->setFault(QStringLiteral("/qorbi/sources/2"), 0, 3000);
    await(SettingsRepository().savePreferredServer(QStringLiteral("Server 2")));
    AppRouter::instance().push(QStringLiteral("/media/movie/550"), QVariant::fromValue(fightClub()));
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().rootDepth() == 1; }));
    backend->clearRequests();
    ServerSelectorHelper::show(AppRouter::instance().topPage(), fightClub(), std::nullopt, std::nullopt);

    ASSERT_TRUE(waitUntil([&] { return playerCore() != nullptr; }));
    EXPECT_FALSE(AppRouter::instance().rootNavigatorKey()->findChild<QObject *>(QStringLiteral("serverSelectorSheet")));
    PlayerCore *core = playerCore();
    ASSERT_TRUE(waitUntil([&] { return core->position() > 1000; }, 60s)) << core->streamUrl().toStdString();
    EXPECT_EQ(core->streamUrl(), backend->baseUrl() + "/media/hls/master.m3u8");
    EXPECT_EQ(requestsTo("/qorbi/servers"), 1);
    back();
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("videoPlayerScreen")); }));
}

TEST_F(MainPlayerRoad, ADownloadedFileWithItsSubtitleFilePlaysOfflineWithoutALookup)
{
    // The downloads' files: the stand-in's MP4 and a Latin-1 SRT.
    int status = 0;
    const QByteArray video = backend->get(QStringLiteral("/media/sample.mp4"), &status);
    ASSERT_EQ(status, 200);
    const QString mediaPath = home.path() + QStringLiteral("/Documents/media/550_240p.mp4");
    QDir().mkpath(QFileInfo(mediaPath).path());
    QFile mediaFile(mediaPath);
    ASSERT_TRUE(mediaFile.open(QIODevice::WriteOnly));
    mediaFile.write(video);
    mediaFile.close();
    const QString subtitlePath = home.path() + QStringLiteral("/Documents/subtitles/550_fr.srt");
    QDir().mkpath(QFileInfo(subtitlePath).path());
    QFile subtitleFile(subtitlePath);
    ASSERT_TRUE(subtitleFile.open(QIODevice::WriteOnly));
    subtitleFile.write("1\r\n00:00:00,200 --> 00:00:03,800\r\nCaf\xe9 cr\xe8me\r\n\r\n");
    subtitleFile.close();

    SubtitleSource track;
    track.id = subtitlePath;
    track.url = subtitlePath;
    track.language = QStringLiteral("fr");
    track.languageName = QStringLiteral("French");
    track.name = QStringLiteral("French");
    track.format = QStringLiteral("srt");
    track.localFilePath = subtitlePath;
    const QVariantMap extra{{"mediaId", filmId},
                            {"mediaType", "movie"},
                            {"title", "Fight Club"},
                            {"isOffline", true},
                            {"streamUrl", mediaPath},
                            {"subtitles", QVariantList{QVariant::fromValue(track)}}};
    backend->clearRequests();
    AppRouter::instance().push(QStringLiteral("/player"), extra);
    ASSERT_TRUE(waitUntil([&] { return playerCore() != nullptr; }));
    PlayerCore *core = playerCore();
    ASSERT_TRUE(waitUntil([&] { return core->position() > 1000; }, 20s))
        << core->streamUrl().toStdString() << " error " << core->hasPlaybackError() << " loading " << core->isLoading()
        << " status " << core->statusText().toStdString() << " pos " << core->position() << " engine " << core->engine()->errorText().toStdString();
    EXPECT_EQ(core->streamUrl(), mediaPath);
    EXPECT_EQ(core->currentSourceLabel(), "Offline");

    ASSERT_EQ(core->subtitleTracks()->rowCount(), 1);
    core->trigger(QStringLiteral("selectSubtitle"), 0);
    ASSERT_TRUE(waitUntil([&] { return !core->subtitleText().isEmpty(); }));
    EXPECT_EQ(core->subtitleText(), QString::fromUtf8("Café crème"));
    EXPECT_FALSE(screenshot(session->window, "main_player_offline").isEmpty());

    // Nothing was looked up: no server, source, subtitle list or file request.
    EXPECT_EQ(requestsTo("/qorbi"), 0);
    EXPECT_EQ(requestsTo("/subtitles"), 0);
    back();
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("videoPlayerScreen")); }));
}

TEST_F(MainPlayerRoad, TheEmbedPlayerShowsTheWebPlayersPageOverThePageAndRefusesPlainAddresses)
{
    AppRouter::instance().push(QStringLiteral("/media/movie/550"), QVariant::fromValue(fightClub()));
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().rootDepth() == 1; }));
    QObject *detailsPage = AppRouter::instance().topPage();

    AppRouter::instance().push(QStringLiteral("/embed-player"), backend->baseUrl() + QStringLiteral("/embed/movie/550"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("videoEmbedPlayerScreen")); }));
    QObject *view = item(QStringLiteral("embedWebView"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return view->property("title").toString() == QString::fromUtf8("Aurora Web · movie 550"); }, 60s))
        << view->property("title").toString().toStdString();
    ASSERT_TRUE(waitUntil([&] { return view->property("loadProgress").toInt() == 100; }));
    test::waitStill(session->window); // the page drawn
    EXPECT_FALSE(screenshot(session->window, "embed_player_page").isEmpty());
    // The engine's picture shows in the window: the page's colour bars inside the view.
    const auto *viewItem = qobject_cast<QQuickItem *>(view);
    const QRect viewArea = viewItem->mapRectToScene(QRectF(0, 0, viewItem->width(), viewItem->height())).toRect();
    const QImage shown = session->window->grabWindow();
    int bright = 0;
    for (int y = viewArea.top(); y < viewArea.bottom(); y += 8)
        for (int x = viewArea.left(); x < viewArea.right(); x += 8)
            bright += qGray(shown.pixel(x, y)) > 100;
    EXPECT_GT(bright, 100) << "the page's picture is missing";
    back();
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("videoEmbedPlayerScreen")); }));
    EXPECT_EQ(AppRouter::instance().topPage(), detailsPage);

    // Plain http elsewhere, and a file: neither is opened.
    for (const QString &refused : {QStringLiteral("http://example.com/embed/movie/550"), QStringLiteral("file:///etc/passwd")}) {
        AppRouter::instance().push(QStringLiteral("/embed-player"), refused);
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("videoEmbedPlayerScreen")); }));
        QQuickItem *error = item(QStringLiteral("embedRefused"));
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(item(QStringLiteral("embedWebView"))->property("url").toUrl(), QUrl(QStringLiteral("about:blank")));
        back();
        ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("videoEmbedPlayerScreen")); }));
    }

    // Without an address: the error, and no page is opened anywhere.
    backend->clearRequests();
    AppRouter::instance().push(QStringLiteral("/embed-player"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("videoEmbedPlayerScreen")); }));
    EXPECT_EQ(item(QStringLiteral("videoEmbedPlayerScreen"))->property("url").toString(), QString());
    QQuickItem *error = item(QStringLiteral("embedRefused"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(item(QStringLiteral("embedWebView"))->property("url").toUrl(), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(requestsTo("/embed"), 0);
}

TEST_F(MainPlayerRoad, AMasterThatFailsToOpenGivesWayToTheMp4OfTheSameServer)
{
    // Server 1 answers first; its HLS master answers 404, its MP4 plays.
    backend->setFault(QStringLiteral("/qorbi/sources/2"), 0, 3000);
    backend->setFault(QStringLiteral("/media/hls/master.m3u8"), 404);
    PlayerCore *core = openFilm();
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && core->position() > 1000; }, 60s))
        << core->streamUrl().toStdString() << " error " << core->hasPlaybackError() << " status "
        << core->statusText().toStdString();
    EXPECT_EQ(core->streamUrl(), backend->baseUrl() + "/media/sample.mp4");
    EXPECT_FALSE(core->hasPlaybackError());
    EXPECT_TRUE(core->currentSourceLabel().contains("English")) << core->currentSourceLabel().toStdString();
    const QStringList media = mediaRequests();
    ASSERT_GE(media.size(), 2);
    EXPECT_EQ(media.first(), "/media/hls/master.m3u8");
    EXPECT_TRUE(media.contains("/media/sample.mp4"));
    EXPECT_FALSE(screenshot(session->window, "main_player_fallback_mp4").isEmpty());
}

TEST_F(MainPlayerRoad, EverySourceFailingEndsOnTheErrorWithItsStatusAndTheWayOnLooksAgain)
{
    backend->setFault(QStringLiteral("/media/hls/master.m3u8"), 404);
    backend->setFault(QStringLiteral("/media/sample.mp4"), 404);
    PlayerCore *core = openFilm();
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return core->hasPlaybackError() && !core->isLoading(); }, 60s));
    const QString status = QStringLiteral("Playback failed on all available streams.");
    EXPECT_EQ(core->statusText(), status);
    QQuickItem *detail = item(QStringLiteral("playbackErrorDetail"));
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->property("text").toString(), status);
    // Every source of both servers was tried: the master once (read by the page, then by the
    // engine, as the page's reading failed), the MP4 for each server.
    EXPECT_EQ(mediaRequests().count("/media/hls/master.m3u8"), 2);
    EXPECT_GE(mediaRequests().count("/media/sample.mp4"), 2);
    EXPECT_TRUE(test::waitSettledInWindow(session->window, detail, std::chrono::seconds(10)));
    EXPECT_FALSE(screenshot(session->window, "main_player_all_sources_failed").isEmpty());

    // The streams answer again: "Try another source" looks them up afresh and one plays.
    backend->clearFaults();
    QQuickItem *button = item(QStringLiteral("tryAnotherSourceButton"));
    ASSERT_TRUE(button && button->isVisible());
    click(button);
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && core->position() > 1000; }, 60s))
        << core->statusText().toStdString();
    EXPECT_FALSE(core->hasPlaybackError());
}
