// The MovieBox player's source and quality choices: the labels and lists of its sources, and a
// choice made through the shared player core reaching the real settings and MovieBox state
// machines (the engine is a fake: playback itself is not what these tests check).

#include "core/library/library_bloc.h"
#include "features/moviebox_player/presentation/moviebox_source_options.h"
#include "features/moviebox_player/presentation/moviebox_stream_source.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/support/fake_player_clock.h"
#include "features/player/support/fake_player_engine.h"
#include "core/settings/settings_bloc.h"

#include "features/moviebox_player/source_player_test_env.h"

using namespace velmora;
using namespace velmora::MovieBoxSourceOptions;

namespace {

MovieBoxSource source(const QString &provider, const QString &quality, const QString &url = {})
{
    MovieBoxSource s;
    s.provider = provider;
    s.quality = quality;
    s.url = url.isEmpty() ? QStringLiteral("https://cdn.example/%1/%2").arg(provider, quality) : url;
    return s;
}

QStringList labels(const QList<MovieBoxSource> &options, const QList<MovieBoxSource> &qualities)
{
    QStringList out;
    for (const MovieBoxSource &option : options)
        out << qualityLabel(option, qualities, QStringLiteral("Auto"));
    return out;
}

} // namespace

TEST(MovieBoxSourceOptions, SourceLabelsNameTheAudioLanguage)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Hindi", "Velmora (Hindi)"},
        {"hindi dub", "Velmora (Hindi)"},
        {"Hindi (HQ)", "Velmora (Hindi)"},
        {"Hindi Original", "Velmora (Hindi)"},
        {"Original", "Velmora (Original Language)"},
        {"ORIGINAL AUDIO", "Velmora (Original Language)"},
        {"", "Velmora"},
        {"  Tamil ", "Tamil"},
    };
    for (const auto &[provider, label] : cases)
        EXPECT_EQ(sourceLabel(source(QString::fromUtf8(provider), "720p")), QString::fromUtf8(label)) << provider;

    const QList<MovieBoxSource> sources{source("Hindi", "1080p"), source("Original", "720p"), source("hindi dub", "720p"),
                                        source("Hindi (HQ)", "480p")};
    const QList<MovieBoxSource> options = sourceOptions(sources);
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0], sources[0]) << "the first source of a label stands for it";
    EXPECT_EQ(options[1], sources[1]);
}

TEST(MovieBoxSourceOptions, QualitiesOfTheCurrentLanguageBestFirstNumberedWhenRepeated)
{
    const QList<MovieBoxSource> sources{source("Original", "720p"), source("Original", "1080p"),
                                        source("Original", ""), source("Original", "480p"),
                                        source("Original", "1080p", "https://cdn.example/Original/1080p"),
                                        source("Hindi", "4K")};
    const QList<MovieBoxSource> qualities = qualityOptions(sources, sources[0]);
    EXPECT_EQ(labels(qualities, qualities), (QStringList{"1080p", "720p", "480p", "Auto"}))
        << "the repeated address is offered once";

    const QList<MovieBoxSource> twins{source("Original", "720p", "https://a.example/1"),
                                      source("Original", "720p", "https://a.example/2"), source("Original", "360p")};
    const QList<MovieBoxSource> twinOptions = qualityOptions(twins, twins[1]);
    EXPECT_EQ(labels(twinOptions, twinOptions), (QStringList{"720p (1)", "720p (2)", "360p"}));
    MovieBoxSource sameAddress = twins[1];
    sameAddress.provider = QStringLiteral("original");
    EXPECT_EQ(qualityLabel(sameAddress, twinOptions, QStringLiteral("Auto")), "720p (2)") << "found by its address";

    // Without a current source the list covers every language.
    EXPECT_EQ(qualityOptions(sources, std::nullopt).size(), 5);
}

namespace {

class MovieBoxChoiceTest : public test::SourcePlayerTest {
protected:
    void SetUp() override
    {
        SourcePlayerTest::SetUp();
        settings.reset(new SettingsBloc(std::make_shared<SettingsRepository>()));
        settings->add(LoadSettings{});
        library.reset(new LibraryBloc(std::make_shared<LibraryRepository>()));
        auto repository = std::make_shared<MovieBoxStreamingRepository>(ApiClient::create(),
                                                                        std::make_shared<SubtitleCacheService>());
        bloc = makeBloc<MovieBoxPlayerBloc>(repository);
        PlayerEnvironment environment;
        environment.clock = clock;
        SettingsBloc *provided = settings.get();
        environment.settings =
            std::make_shared<AppPlayerSettings>([provided] { return provided; }, std::make_shared<SettingsRepository>());
        PlayerTitle title;
        title.mediaId = 550;
        title.title = QStringLiteral("Fight Club");
        auto ownSource = std::make_unique<MovieBoxStreamSource>(bloc);
        source = ownSource.get();
        core = std::make_unique<PlayerCore>(title, engine, *library, std::move(ownSource), PlayerRules{}, environment);
        MovieBoxPlayerInitializeRequested start;
        start.mediaId = 550;
        start.title = title.title;
        bloc->add(start);
        core->start();
    }
    void TearDown() override
    {
        core.reset();
        bloc.reset();
        library.reset();
        settings.reset();
        SourcePlayerTest::TearDown();
    }

    std::shared_ptr<test::FakePlayerClock> clock = std::make_shared<test::FakePlayerClock>();
    std::shared_ptr<test::FakePlayerEngine> engine = std::make_shared<test::FakePlayerEngine>();
    BlocPtr<SettingsBloc> settings;
    BlocPtr<LibraryBloc> library;
    std::shared_ptr<MovieBoxPlayerBloc> bloc;
    MovieBoxStreamSource *source = nullptr;
    std::unique_ptr<PlayerCore> core;
};

} // namespace

TEST_F(MovieBoxChoiceTest, AChoiceRemembersItsLanguageAndSwitchesAtTheCurrentPosition)
{
    // The stand-in's answer: Original Audio HLS 1080p first by the default preference.
    ASSERT_TRUE(test::waitUntil([&] { return engine->opens.size() == 1; }));
    // An HLS source: the engine gets the HLS hint and the copy of the master with only what plays.
    EXPECT_TRUE(core->streamUrl().contains("/media/hls/master.m3u8"));
    EXPECT_EQ(engine->opens[0].formatHint, "hls");
    EXPECT_TRUE(engine->opens[0].address.startsWith("http://127.0.0.1:")) << engine->opens[0].address.toStdString();
    EXPECT_EQ(core->currentSourceLabel(), "Velmora (Original Language)");
    EXPECT_EQ(core->currentQualityLabel(), "1080p");
    PlayerChoiceModel *sources = core->sourceOptions();
    ASSERT_EQ(sources->rowCount(), 3);
    EXPECT_EQ(sources->labelAt(0), "Velmora (Original Language)");
    EXPECT_EQ(sources->labelAt(1), "Velmora (Hindi)");
    EXPECT_EQ(sources->labelAt(2), "English");
    EXPECT_EQ(sources->currentIndex(), 0);
    EXPECT_EQ(core->qualityOptions()->rowCount(), 1);
    // The source's own headers follow the player's.
    const HttpHeaders &headers = engine->opens[0].headers;
    EXPECT_NE(std::find(headers.begin(), headers.end(), std::pair<QByteArray, QByteArray>("User-Agent", "Velmora stand-in")),
              headers.end());

    engine->initialize(30000);
    clock->advance(300);
    engine->moveTo(12000);
    ASSERT_TRUE(test::waitUntil([&] { return settings->runningHandlers() == 0; }));

    // Picking the Hindi language records it and opens that source at 12 s.
    core->trigger(QStringLiteral("selectSource"), 1);
    ASSERT_TRUE(test::waitUntil([&] { return engine->opens.size() == 2; }));
    EXPECT_TRUE(engine->opens[1].address.contains("q=720"));
    EXPECT_TRUE(engine->opens[1].formatHint.isEmpty()); // an MP4 file
    ASSERT_TRUE(test::waitUntil([&] { return settings->lastSelectedAudioLanguage() == "Hindi"; }));
    EXPECT_EQ(SettingsRepository().getLastSelectedAudioLanguage(), "Hindi");
    EXPECT_EQ(bloc->stateAs<MovieBoxPlayerReady>()->startPositionMs, 12000);
    EXPECT_EQ(core->currentSourceLabel(), "Velmora (Hindi)");
    EXPECT_EQ(core->sourceOptions()->currentIndex(), 1);
    engine->initialize(30000);
    EXPECT_EQ(engine->seeks.back(), 12000);

    // The English source names its language in its provider too.
    core->trigger(QStringLiteral("selectSource"), 2);
    ASSERT_TRUE(test::waitUntil([&] { return engine->opens.size() == 3; }));
    ASSERT_TRUE(test::waitUntil([&] { return settings->lastSelectedAudioLanguage() == "English"; }));

    // Choosing the source already playing changes nothing on screen.
    core->trigger(QStringLiteral("selectQuality"), 0);
    test::waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(engine->opens.size(), 3u);
}
