// The Varavir API client against the stand-in's Varavir service.

#include "features/varavir_player/data/varavir_streaming_repository.h"

#include "features/moviebox_player/source_player_test_env.h"

using namespace velmora;

namespace {

class VaravirRepositoryTest : public test::SourcePlayerTest {
protected:
    void SetUp() override
    {
        SourcePlayerTest::SetUp();
        repository = std::make_unique<VaravirStreamingRepository>(ApiClient::create());
    }
    std::unique_ptr<VaravirStreamingRepository> repository;
    QString base() const { return backend->baseUrl(); }

    static QJsonArray sessions() { return QJsonDocument::fromJson(control("GET", "/varavir-control/sessions")).array(); }
    static QString header(const QJsonValue &request, const QString &name)
    {
        const QJsonObject headers = request.toObject().value("headers").toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value().toString();
        return {};
    }
    std::optional<QList<varavir::ScraperSource>> sourcesOf(const char *provider, const char *preference = "Original Language")
    {
        return test::await(repository->getSources(QString::fromLatin1(provider), QString::fromLatin1(preference)));
    }
};

} // namespace

TEST_F(VaravirRepositoryTest, SessionRequestBodyAndHeaders)
{
    const auto episode = test::await(repository->getSessionId(1399, "tv", 2, 7));
    ASSERT_TRUE(episode.has_value());
    EXPECT_TRUE(episode->startsWith("vs-"));
    EXPECT_EQ(repository->sessionId(), episode);
    // A film sends season 1 and episode 1.
    const auto film = test::await(repository->getSessionId(550, "movie", std::nullopt, std::nullopt));
    ASSERT_TRUE(film.has_value());
    EXPECT_NE(film, episode);

    const QJsonArray made = sessions();
    ASSERT_GE(made.size(), 2);
    const QString origin = base() + "/";
    const QString escapedOrigin = QString::fromUtf8(QJsonDocument(QJsonArray{origin}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    EXPECT_EQ(made[made.size() - 2].toObject().value("body").toString(),
              "{\"type\":\"tv\",\"tmdbId\":1399,\"season\":2,\"episode\":7,\"parentOrigin\":" + escapedOrigin + "}");
    EXPECT_EQ(made[made.size() - 1].toObject().value("body").toString(),
              "{\"type\":\"movie\",\"tmdbId\":550,\"season\":1,\"episode\":1,\"parentOrigin\":" + escapedOrigin + "}");

    ASSERT_TRUE(sourcesOf("orion").has_value());
    for (const QJsonValue &request : requestsTo("/varavir/api/varavir/")) {
        EXPECT_FALSE(header(request, "Authorization").isEmpty()); // the log masks it; the service checked it
        EXPECT_EQ(header(request, "Referer"), origin);
        EXPECT_EQ(header(request, "Origin"), base());
        EXPECT_EQ(header(request, "Accept"), "application/json");
    }
    EXPECT_EQ(requestsTo("/varavir/api/varavir/sources/" + *film + "/orion").size(), 1);
}

TEST_F(VaravirRepositoryTest, SessionAnswers)
{
    ASSERT_TRUE(test::await(repository->getSessionId(550, "movie", std::nullopt, std::nullopt)).has_value());
    const auto kept = repository->sessionId();
    struct Case {
        const char *what;
        QJsonObject control;
        std::optional<QString> result;
    };
    const Case cases[] = {
        {"201 with a number", QJsonObject{{"status", 201}, {"sessionId", 12345}}, QStringLiteral("12345")},
        {"200 with an empty id", QJsonObject{{"status", 200}, {"sessionId", ""}}, std::nullopt},
        {"200 without an id", QJsonObject{{"status", 200}, {"sessionId", QJsonValue::Null}}, std::nullopt},
        {"202 is not accepted", QJsonObject{{"status", 202}}, std::nullopt},
        {"500", QJsonObject{{"status", 500}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        control("POST", "/varavir-control/session", c.control);
        const auto before = repository->sessionId();
        const auto result = test::await(repository->getSessionId(550, "movie", std::nullopt, std::nullopt));
        EXPECT_EQ(result, c.result);
        // A failed creation keeps the session it had.
        EXPECT_EQ(repository->sessionId(), c.result ? c.result : before);
    }
    EXPECT_TRUE(kept.has_value());
}

TEST_F(VaravirRepositoryTest, SourcesOfAProvider)
{
    EXPECT_FALSE(sourcesOf("orion").has_value()); // no session yet: nothing is asked
    EXPECT_EQ(requestsTo("/varavir/api/varavir/sources").size(), 0);
    const QString session = *test::await(repository->getSessionId(1399, "tv", 1, 3));
    const QString tag = "title=1399-1-3&p=";

    const auto orion = sourcesOf("orion");
    ASSERT_TRUE(orion.has_value());
    ASSERT_EQ(orion->size(), 2);
    EXPECT_EQ(orion->at(0), (varavir::ScraperSource{"orion-0", base() + "/media/hls/master.m3u8?" + tag + "orion&i=0",
                                           "Original Audio", "Original Audio",
                                           base() + "/varavir/api/varavir/subtitles/" + session + "/orion"}));
    EXPECT_EQ(orion->at(1).url, base() + "/media/sample.mp4?" + tag + "orion&i=1"); // proxyUrl null: url
    EXPECT_TRUE(orion->at(1).subtitleListUrl.isEmpty());

    const auto vela = sourcesOf("vela");
    ASSERT_TRUE(vela.has_value());
    ASSERT_EQ(vela->size(), 2);
    EXPECT_EQ(vela->at(0).url, base() + "/media/hls/master.m3u8?" + tag + "vela&i=0"); // the proxied address
    EXPECT_EQ(vela->at(0).subtitleListUrl, base() + "/varavir/api/varavir/subtitles/" + session + "/vela");
    EXPECT_EQ(vela->at(1).id, "vela-1");      // no index: its place among the kept ones
    EXPECT_EQ(vela->at(1).quality, "vela");   // no name: the provider key
    EXPECT_EQ(vela->at(1).label, "vela");

    // Ranked by the audio preference, ties in answer order.
    const auto hindiFirst = sourcesOf("orion", "Hindi");
    ASSERT_TRUE(hindiFirst.has_value());
    EXPECT_EQ(hindiFirst->at(0).label, "Hindi");

    const auto lyra = sourcesOf("lyra"); // a blank address is skipped
    ASSERT_TRUE(lyra.has_value());
    EXPECT_EQ(lyra->size(), 1);
}

TEST_F(VaravirRepositoryTest, StreamEntriesOfEveryShape)
{
    test::await(repository->getSessionId(550, "movie", std::nullopt, std::nullopt));
    const QJsonArray streams{
        QJsonObject{{"url", " "}, {"name", "blank"}},
        QJsonObject{{"url", "https://a.example/1.m3u8"}, {"name", "One"}, {"subtitleListUrl", "subs/list.json"}},
        QJsonValue("not an object"),
        QJsonObject{{"proxyUrl", "https://p.example/2.m3u8"}, {"url", "https://a.example/2.m3u8"}, {"index", 7},
                    {"subtitleListUrl", "javascript:alert(1)"}},
        QJsonObject{{"url", "https://a.example/3.m3u8"}, {"subtitleListUrl", "https://subs.example/x.json"}},
    };
    control("POST", "/varavir-control/providers", QJsonObject{{"orion", QJsonObject{{"streams", streams}}}});
    const auto sources = sourcesOf("orion");
    ASSERT_TRUE(sources.has_value());
    ASSERT_EQ(sources->size(), 3);
    EXPECT_EQ(sources->at(0).id, "orion-0"); // the skipped blank entry does not count
    EXPECT_EQ(sources->at(0).subtitleListUrl, base() + "/subs/list.json"); // resolved against the embed origin
    EXPECT_EQ(sources->at(1).id, "orion-7");
    EXPECT_EQ(sources->at(1).url, "https://p.example/2.m3u8");
    EXPECT_TRUE(sources->at(1).subtitleListUrl.isEmpty()); // only http(s) lists are kept
    EXPECT_EQ(sources->at(2).id, "orion-2");
    EXPECT_EQ(sources->at(2).subtitleListUrl, "https://subs.example/x.json");
}

TEST_F(VaravirRepositoryTest, AbsentSources)
{
    test::await(repository->getSessionId(550, "movie", std::nullopt, std::nullopt));
    control("POST", "/varavir-control/providers",
            QJsonObject{{"vela", QJsonObject{{"empty", true}}}, {"titan", QJsonObject{{"status", 500}}},
                        {"atlas", QJsonObject{{"streams", QJsonArray{QJsonObject{{"url", ""}}}}}}});
    EXPECT_FALSE(sourcesOf("vela").has_value());   // an empty list is absent, not empty
    EXPECT_FALSE(sourcesOf("titan").has_value());
    EXPECT_FALSE(sourcesOf("atlas").has_value());  // nothing usable
    EXPECT_FALSE(sourcesOf("comet").has_value());  // unknown provider: 404
    EXPECT_FALSE(test::await(repository->getSources("orion", "", QStringLiteral("vs-unknown"))).has_value());

    // A wrong token is refused by the service; a missing one sends nothing.
    useEnv({{"VARAVIR_BEARER_TOKEN", QStringLiteral("wrong")}});
    EXPECT_FALSE(sourcesOf("orion").has_value());
    backend->clearRequests();
    useEnv({{"VARAVIR_BEARER_TOKEN", std::nullopt}});
    EXPECT_FALSE(sourcesOf("orion").has_value());
    EXPECT_FALSE(test::await(repository->getSessionId(550, "movie", std::nullopt, std::nullopt)).has_value());
    EXPECT_EQ(requestsTo("/varavir/").size(), 0);
}

TEST_F(VaravirRepositoryTest, WithoutAServiceAddressNothingIsSent)
{
    useEnv({{"VARAVIR_URL", QStringLiteral("")}});
    EXPECT_FALSE(VaravirStreamingRepository::isConfigured());
    EXPECT_FALSE(test::await(repository->getSessionId(550, "movie", std::nullopt, std::nullopt)).has_value());
    EXPECT_FALSE(test::await(repository->getSources("orion", "", QStringLiteral("vs-1"))).has_value());
    // The token never reaches the client's own host.
    for (const QJsonValue &request : backend->requests())
        EXPECT_TRUE(header(request, "Authorization").isEmpty()) << request.toObject().value("path").toString().toStdString();
    EXPECT_EQ(backend->requests().size(), 0);
}

TEST_F(VaravirRepositoryTest, TheTokenGoesOnlyToAnHttpsAddressOrTheStandInItself)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { warnings << message; });
    const QString standIn = base();
    const QString otherPort = QStringLiteral("http://127.0.0.1:%1/varavir").arg(QUrl(standIn).port() + 1);
    struct Case {
        QString address;
        std::optional<QString> standInOrigin;   // the stand-in's own value when not given
        bool configured;
        const char *reason;
    };
    const std::vector<Case> cases{
        {"https://varavir.example.test/api", {}, true, ""},
        {standIn + "/varavir", {}, true, ""},
        {"http://varavir.example.test/api", {}, false, "https"},
        {otherPort, {}, false, "https"},
        {"http://localhost:" + QString::number(QUrl(standIn).port()) + "/varavir", {}, false, "https"},
        {"ftp://varavir.example.test/api", {}, false, "https"},
        {"", {}, false, "not set"},
        // Only a loopback http origin is ever allowed, and only when the stand-in wrote one.
        {"http://varavir.example.test/api", QStringLiteral("http://varavir.example.test"), false, "https"},
        {standIn + "/varavir", QStringLiteral(""), false, "https"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        std::map<QString, std::optional<QString>> env{{"VARAVIR_URL", c.address}};
        if (c.standInOrigin)
            env.emplace("STAND_IN_ORIGIN", *c.standInOrigin);
        useEnv(env);
        warnings.clear();
        backend->clearRequests();
        EXPECT_EQ(VaravirStreamingRepository::isConfigured(), c.configured);
        if (c.configured)
            continue;
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.first().contains("VARAVIR_URL") && warnings.first().contains(c.reason))
            << warnings.first().toStdString();
        EXPECT_FALSE(test::await(repository->getSessionId(550, "movie", std::nullopt, std::nullopt)).has_value());
        EXPECT_FALSE(test::await(repository->getSources("orion", "", QStringLiteral("vs-1"))).has_value());
        EXPECT_EQ(backend->requests().size(), 0);
    }
    qInstallMessageHandler(previous);
}

TEST_F(VaravirRepositoryTest, CandidateProviders)
{
    struct Case {
        std::optional<QStringList> extra;
        bool anime;
        QStringList expected;
    };
    const QStringList plain{"orion", "vela", "titan", "atlas", "lyra"};
    const Case cases[] = {
        {QStringList{"anime", "animedub"}, true, {"orion", "anime", "animedub", "vela", "titan", "atlas", "lyra"}},
        {QStringList{"anime", "animedub"}, false, plain},
        {std::nullopt, true, plain},
        {QStringList{}, true, plain},
        {QStringList{"Anime", "x", "has space", "vela", "ok_key-2"}, true,
         {"orion", "Anime", "vela", "ok_key-2", "titan", "atlas", "lyra"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaravirStreamingRepository::candidateProviders(c.extra, c.anime), c.expected);
}

TEST_F(VaravirRepositoryTest, ProviderServersAndSeasonCounts)
{
    const varavir::ScraperServer animeDub = varavir::ScraperServer::forProvider("animedub");
    EXPECT_EQ(animeDub.name, "Anime Dub");
    EXPECT_EQ(animeDub.scraper, "animedub");
    EXPECT_TRUE(animeDub.quality.isEmpty());
    EXPECT_EQ(varavir::ScraperServer::forProvider("selfhost").name, "Direct");
    EXPECT_EQ(varavir::ScraperServer::forProvider("newcomer").name, "newcomer");
    QSet<int> ids;
    for (const char *key : {"bigbang", "vexon", "evion", "orion", "prime", "turbo", "selfhost", "cine", "atlas",
                            "anime", "animedub", "megaplay", "titan", "lyra", "vela", "comet"})
        ids.insert(varavir::ScraperServer::idFor(QString::fromLatin1(key)));
    EXPECT_EQ(ids.size(), 16);
    EXPECT_EQ(varavir::ScraperServer::idFor("orion"), varavir::ScraperServer::forProvider("orion").id);

    EXPECT_EQ(test::await(repository->getSeasonEpisodeCounts(1400)), (QMap<int, int>{{1, 8}, {2, 6}}));
    EXPECT_TRUE(test::await(repository->getSubtitles()).isEmpty());
}
