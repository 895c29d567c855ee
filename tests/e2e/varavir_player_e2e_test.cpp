// The Varavir player page in the real application, on a virtual display with the real video
// engine, against the stand-in backend: "/varavir-player" plays Orion's two-variant HLS
// stream, a quality choice and a switch to the Spanish audio rendition reopen it from the
// page's loopback server and take effect in the engine (picture height, selected audio
// track), the page closes and its loopback port no longer answers. A stream that fails to
// open falls back to the next one by itself.

#include "player_page_e2e.h"

#include "l10n/current_catalogue.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::screenshot;
using velmora::test::waitUntil;

namespace {

const QString screenName = QStringLiteral("varavirPlayerScreen");

class VaravirPlayerPage : public test::PlayerPageE2E {
protected:
    void TearDown() override
    {
        control("/varavir-control/reset");
        PlayerPageE2E::TearDown();
    }
    PlayerCore *open() { return PlayerPageE2E::open(QStringLiteral("/varavir-player"), screenName, {}); }
    static void control(const QString &path, const QByteArray &body = "{}")
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(backend->baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = network.post(request, body);
        waitUntil([&] { return reply->isFinished(); });
        delete reply;
    }
    // The status of a GET, 0 when nothing answers.
    static int statusOf(const QUrl &url)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(url));
        waitUntil([&] { return reply->isFinished(); }, 5s);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    }
    static std::optional<MediaTrack> selectedAudio(const PlayerCore &core)
    {
        for (const MediaTrack &track : core.engine()->tracks())
            if (track.type == QLatin1String("audio") && track.selected)
                return track;
        return std::nullopt;
    }
    static bool playsFrom(const PlayerCore &core, qint64 positionMs)
    {
        return core.isPlaying() && !core.isLoading() && core.position() > positionMs;
    }
};

} // namespace

TEST_F(VaravirPlayerPage, PlaysChoosesQualityAndSpanishAudioAndClosesItsLoopbackServer)
{
    PlayerCore *core = open();
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return playsFrom(*core, 2000); }, 60s)) << core->streamUrl().toStdString();
    EXPECT_TRUE(core->streamUrl().contains(QLatin1String("/media/hls/master.m3u8")));
    EXPECT_TRUE(core->streamUrl().contains(QLatin1String("p=orion")));
    EXPECT_GT(item("videoSurface")->property("renderedFrames").toInt(), 0);
    EXPECT_EQ(core->engine()->videoHeight(), 360) << "the best variant plays first";
    ASSERT_TRUE(selectedAudio(*core));
    EXPECT_EQ(selectedAudio(*core)->language, "en");
    EXPECT_FALSE(screenshot(session->window, "varavir_player_playing").isEmpty());

    // "Auto", 360p and 180p from the master; 180p reopens from the loopback server.
    ASSERT_TRUE(waitUntil([&] { return core->qualityOptions()->rowCount() == 3; }));
    ASSERT_EQ(core->audioOptions()->rowCount(), 2);
    const qint64 before = core->position();
    core->trigger(QStringLiteral("selectQuality"), 2);
    ASSERT_TRUE(waitUntil([&] { return core->streamUrl().startsWith(QLatin1String("http://127.0.0.1:")); }));
    ASSERT_TRUE(waitUntil([&] { return playsFrom(*core, before) && core->engine()->videoHeight() == 180; }, 30s))
        << core->engine()->videoHeight();
    EXPECT_LT(core->position(), before + 6000) << "it goes on where it stood";
    EXPECT_EQ(core->currentQualityLabel(), "180p");

    // Spanish: the engine plays the Spanish rendition, still at 180p.
    const qint64 beforeAudio = core->position();
    const QString firstLoopback = core->streamUrl();
    core->trigger(QStringLiteral("selectAudio"), 1);
    ASSERT_TRUE(waitUntil([&] { return core->streamUrl() != firstLoopback; }));
    // The picture's size is known a moment after the reopened stream plays.
    ASSERT_TRUE(waitUntil([&] {
        const auto audio = selectedAudio(*core);
        return playsFrom(*core, beforeAudio) && audio && audio->language == QLatin1String("es")
            && core->engine()->videoHeight() > 0;
    }, 30s));
    EXPECT_EQ(core->engine()->videoHeight(), 180);
    EXPECT_EQ(core->currentAudioLabel(), "Spanish");
    EXPECT_FALSE(screenshot(session->window, "varavir_player_spanish_180p").isEmpty());

    // Back: the page goes, and so does its loopback server.
    const QUrl loopback(core->streamUrl());
    ASSERT_EQ(statusOf(loopback), 200);
    closeWithBack(screenName);
    EXPECT_EQ(statusOf(loopback), 0);
    ASSERT_TRUE(waitUntil([&] { return storedPosition() >= beforeAudio; }));
}

// A TV session in German: the same page, its notice in the interface language.
class VaravirPlayerPageOnTv : public VaravirPlayerPage {
protected:
    void SetUp() override
    {
        qputenv("FORCE_TV_MODE", "1");
        VaravirPlayerPage::SetUp();
        CurrentCatalogue::instance().setLanguage(QStringLiteral("de"));
    }
    void TearDown() override
    {
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        VaravirPlayerPage::TearDown();
        qunsetenv("FORCE_TV_MODE");
    }
};

TEST_F(VaravirPlayerPageOnTv, AStreamThatFailsToOpenFallsBackToTheNextOne)
{
    control("/varavir-control/providers", R"({"orion": {"prepend": ["broken"]}})");
    PlayerCore *core = open();
    ASSERT_TRUE(core);
    const QString notice = CurrentCatalogue::instance().messages().streamTookTooLong();
    ASSERT_TRUE(waitUntil([&] { return core->notice() == notice; }, 30s)) << core->notice().toStdString();
    EXPECT_TRUE(item("playerNotice")->isVisible());
    EXPECT_FALSE(screenshot(session->window, "varavir_player_fallback_tv_de").isEmpty());
    ASSERT_TRUE(waitUntil([&] { return playsFrom(*core, 1000); }, 60s));
    EXPECT_TRUE(core->isTv());
    EXPECT_TRUE(core->streamUrl().contains(QLatin1String("/media/hls/master.m3u8")));
}
