#include "features/player/intro_skip/data/intro_skip_repository.h"
#include "features/player/intro_skip/presentation/intro_skip_bloc.h"
#include "features/player/intro_skip/presentation/intro_skip_offer.h"

#include "core/constants/dot_env.h"

#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;

Q_IMPORT_QML_PLUGIN(Velmora_IntroSkipPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_CorePlugin)

namespace {

class IntroSkipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_backend = new test::StandInBackend; }
    static void TearDownTestSuite() { delete s_backend; }
    void SetUp() override
    {
        s_backend->loadEnv();
        s_backend->clearRequests();
        s_backend->clearFaults();
    }
    QJsonArray mediaRequests() const
    {
        QJsonArray out;
        for (const auto &r : s_backend->requests())
            if (r.toObject().value("path").toString().endsWith("/v4/media"))
                out.append(r);
        return out;
    }
    static test::StandInBackend *s_backend;
};
test::StandInBackend *IntroSkipTest::s_backend = nullptr;

} // namespace

TEST_F(IntroSkipTest, RepositoryReadsSegmentsAndKeepsThemPerTitle)
{
    IntroSkipRepository repository;
    const auto episode = test::await(repository.getSegments(1399, "tv", 1, 2));
    const QList<IntroSkipSegment> expected{
        {"recap", 0, 4000}, {"intro", 5000, 12000}, {"credits", 24000, 28000}, {"preview", 28000, std::nullopt}};
    EXPECT_EQ(episode, expected);

    const auto requests = mediaRequests();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject request = requests.first().toObject();
    const QJsonObject query = request.value("query").toObject();
    EXPECT_EQ(query.value("tmdb_id").toString(), "1399");
    EXPECT_EQ(query.value("season").toString(), "1");
    EXPECT_EQ(query.value("episode").toString(), "2");
    // A plain client: none of the shared client's headers or signature.
    const QJsonObject headers = request.value("headers").toObject();
    EXPECT_FALSE(headers.contains("x-signature"));
    EXPECT_FALSE(headers.contains("x-timestamp"));

    // The same title again is answered from memory; another episode is asked for.
    test::await(repository.getSegments(1399, "tv", 1, 2));
    EXPECT_EQ(mediaRequests().size(), 1);
    test::await(repository.getSegments(1399, "tv", 1, 3));
    EXPECT_EQ(mediaRequests().size(), 2);

    EXPECT_TRUE(test::await(repository.getSegments(404, "movie", std::nullopt, std::nullopt)).isEmpty());
    EXPECT_TRUE(test::await(repository.getSegments(204, "movie", std::nullopt, std::nullopt)).isEmpty());
}

TEST_F(IntroSkipTest, RepositoryFailuresAreTypedAndNotCached)
{
    IntroSkipRepository repository;
    struct Case { int status; bool junk; };
    for (const Case &c : {Case{500, false}, Case{0, true}}) {
        s_backend->setFault("/introdb/v4/media", c.status, 0, c.junk);
        EXPECT_THROW(test::await(repository.getSegments(550, "movie", std::nullopt, std::nullopt)), IntroSkipError);
    }
    s_backend->clearFaults();
    EXPECT_EQ(test::await(repository.getSegments(550, "movie", std::nullopt, std::nullopt)).size(), 2);

    IntroSkipRepository nowhere(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_THROW(test::await(nowhere.getSegments(550, "movie", std::nullopt, std::nullopt)), IntroSkipError);
    IntroSkipRepository unset(QString{});
    EXPECT_TRUE(test::await(unset.getSegments(550, "movie", std::nullopt, std::nullopt)).isEmpty());

    const std::vector<QByteArray> bodies{"", "[]", "{\"segments\": 3}", "{\"segments\": [1, {\"type\": \"intro\"}, "
                                         "{\"type\": \"ads\", \"start_ms\": 0}, {\"type\": \"intro\", \"start_ms\": 9, \"end_ms\": 2}]}"};
    EXPECT_THROW(IntroSkipRepository::parse(bodies[0]), IntroSkipError);
    EXPECT_THROW(IntroSkipRepository::parse(bodies[1]), IntroSkipError);
    EXPECT_THROW(IntroSkipRepository::parse(bodies[2]), IntroSkipError);
    EXPECT_TRUE(IntroSkipRepository::parse(bodies[3]).isEmpty());
}

TEST_F(IntroSkipTest, TheLatestRequestWins)
{
    auto repository = std::make_shared<IntroSkipRepository>();
    BlocPtr<IntroSkipBloc> bloc(new IntroSkipBloc(repository));
    // The first answer is slow; the second request overtakes it.
    s_backend->setFault("/introdb/v4/media", 0, 1500);
    bloc->add(IntroSkipLoadRequested{550, "movie", std::nullopt, std::nullopt, 30000});
    EXPECT_TRUE(bloc->stateIs<IntroSkipLoading>());
    test::waitUntil([] { return false; }, 200ms);
    s_backend->clearFaults();
    bloc->add(IntroSkipLoadRequested{1399, "tv", 1, 2, 30000});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->stateIs<IntroSkipLoaded>(); }));
    EXPECT_EQ(bloc->stateAs<IntroSkipLoaded>()->segments.size(), 4);
    test::waitUntil([] { return false; }, 2000ms); // the slow answer arrives and is dropped
    ASSERT_TRUE(bloc->stateIs<IntroSkipLoaded>());
    EXPECT_EQ(bloc->stateAs<IntroSkipLoaded>()->segments.size(), 4);

    // Ends of segments: the segment's own end, or the duration for an open end.
    EXPECT_EQ(bloc->segmentAt(6000, 30000).value("endMs").toLongLong(), 12000);
    EXPECT_EQ(bloc->segmentAt(29000, 31000).value("endMs").toLongLong(), 31000);
    EXPECT_TRUE(bloc->segmentAt(4500, 30000).isEmpty());

    s_backend->setFault("/introdb/v4/media", 503);
    bloc->add(IntroSkipLoadRequested{77, "movie", std::nullopt, std::nullopt, 0});
    EXPECT_TRUE(test::waitUntil([&] { return bloc->stateIs<IntroSkipFailure>(); }));
}

TEST_F(IntroSkipTest, TheOfferFollowsTheSegmentsThePositionAndTheLastElevenSeconds)
{
    auto repository = std::make_shared<IntroSkipRepository>();
    BlocPtr<IntroSkipBloc> bloc(new IntroSkipBloc(repository));
    IntroSkipOffer offer;
    offer.setBloc(bloc.get());
    offer.setDuration(40000);
    offer.setPosition(6000);
    EXPECT_FALSE(offer.active()) << "nothing loaded yet";
    bloc->add(IntroSkipLoadRequested{1399, "tv", 1, 2, 40000});
    ASSERT_TRUE(test::waitUntil([&] { return offer.active(); })) << "segments that arrive are offered in place";
    EXPECT_EQ(offer.label(), QStringLiteral("Skip Intro"));

    // The intro runs 6 s to 12 s; more than 11 s of the title must remain.
    struct Case { int position; int duration; bool shown; bool active; };
    for (const Case &c : {Case{6000, 40000, true, true}, Case{6000, 40000, false, false},
                          Case{6000, 17000, true, false}, Case{6000, 17001, true, true},
                          Case{4500, 40000, true, false}, Case{29500, 40000, true, false},
                          Case{29500, 41000, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.duration << (c.shown ? "" : ", hidden"));
        offer.setShown(c.shown);
        offer.setDuration(c.duration);
        offer.setPosition(c.position);
        EXPECT_EQ(offer.active(), c.active);
    }

    QSignalSpy seeks(&offer, &IntroSkipOffer::seekRequested);
    QSignalSpy ends(&offer, &IntroSkipOffer::skipEndRequested);
    offer.setDuration(40000);
    offer.setPosition(4500);
    offer.skip(); // nothing offered: nothing happens
    offer.setPosition(6000);
    offer.skip();
    offer.setPosition(25000);
    offer.skip();
    ASSERT_EQ(seeks.count(), 1);
    EXPECT_EQ(seeks.first().first().toInt(), 12000);
    EXPECT_EQ(ends.count(), 1);
}

TEST_F(IntroSkipTest, PromptSeeksPastIntrosAndEndsOnCredits)
{
    auto repository = std::make_shared<IntroSkipRepository>();
    BlocPtr<IntroSkipBloc> bloc(new IntroSkipBloc(repository));
    bloc->add(IntroSkipLoadRequested{1399, "tv", 1, 2, 40000});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isLoaded(); }));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml")); // Qt 6.4 does not look there itself
    engine.rootContext()->setContextProperty("skipBloc", bloc.get());
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmora.IntroSkip\n"
                      "Item { property int seekedTo: -1; property int ends: 0\n"
                      "  IntroSkipPrompt { objectName: 'prompt'; bloc: skipBloc; duration: 40000;"
                      "    onSeekTo: (ms) => parent.seekedTo = ms; onSkipEnd: parent.ends++ } }",
                      QUrl("qrc:/test/Prompt.qml"));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *prompt = root->findChild<QObject *>("prompt");
    auto *button = root->findChild<QObject *>("skipButton");
    ASSERT_TRUE(prompt && button);

    struct Case { int position; bool shown; bool active; const char *label; };
    for (const Case &c : {Case{1000, true, true, "Skip Recap"}, Case{4500, true, false, ""},
                          Case{6000, true, true, "Skip Intro"}, Case{6000, false, false, "Skip Intro"},
                          Case{25000, true, true, "Skip Credits"}, Case{29500, true, false, "Skip Preview"}}) {
        SCOPED_TRACE(c.position);
        prompt->setProperty("position", c.position);
        prompt->setProperty("shown", c.shown);
        EXPECT_EQ(prompt->property("active").toBool(), c.active);
        if (c.active) {
            EXPECT_EQ(button->property("text").toString(), QString::fromLatin1(c.label));
        }
    }

    prompt->setProperty("shown", true);
    prompt->setProperty("position", 6000);
    QMetaObject::invokeMethod(prompt, "skip");
    EXPECT_EQ(root->property("seekedTo").toInt(), 12000);
    prompt->setProperty("position", 25000);
    QMetaObject::invokeMethod(prompt, "skip");
    EXPECT_EQ(root->property("ends").toInt(), 1);
}
