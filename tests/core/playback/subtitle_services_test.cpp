/*
 * Checks the subtitle services that keep state or wait: the remembered track choice, the saved
 * style, and the repeated fetching of track lists. Storage tests run on real encrypted boxes in a
 * temporary home; they write, drop the open boxes and read through a new object, so a value held
 * only in memory cannot pass. Failing stores are passed in as box openers that throw. The retry
 * tests pass in their own fetch and, where pauses count, their own sleep, so the waiting is
 * recorded instead of spent.
 */
#include "core/playback/subtitle_fetch_retry.h"
#include "core/playback/subtitle_selection_service.h"
#include "core/playback/subtitle_style_settings.h"

#include "core/api/api_error.h"
#include "core/storage/box.h"
#include "core/storage/secure_box_service.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// The flags come in the order hearing impaired, machine translated. The AI flag cannot be set here
// and keeps its default.
SubtitleSource track(const char *id, const char *provider, const char *language, bool hi = false, bool mt = false,
                     const char *languageName = "", const char *name = "")
{
    SubtitleSource s;
    s.id = id;
    s.provider = provider;
    s.language = language;
    s.languageName = languageName;
    s.name = name;
    s.hearingImpaired = hi;
    s.machineTranslated = mt;
    return s;
}

// Encrypted boxes in a temporary home, with the secret store in memory (no D-Bus here).
class BoxHome {
public:
    // The temporary home is a member, so it exists before this body uses its path. The secret
    // store goes in after the reset and before any test opens an encrypted box.
    BoxHome()
    {
        SecureBoxService::resetForTests();
        SecureBoxService::setSecretStore(std::make_shared<MemorySecretStore>());
        BoxStore::resetForTests(m_home.path() + "/boxes");
    }
    // This body runs before the temporary home is destroyed, so the boxes are dropped while their
    // folder still exists.
    ~BoxHome()
    {
        BoxStore::resetForTests(m_home.path() + "/boxes");
        SecureBoxService::resetForTests();
    }
    // Drops every open box so that the next read comes from the files.
    void reopen() { BoxStore::resetForTests(m_home.path() + "/boxes"); }

private:
    test::TemporaryHome m_home;
};

} // namespace

TEST(SubtitleSelectionService, ResolvesInItsOrder)
{
    // The codes "en", "en_US" and "eng" all count as English here. The first track is for the
    // hearing impaired and the fifth is machine translated; the order matters, because the first
    // fitting track wins.
    const SubtitleSourceList list{
        track("1", "os", "en", true), track("2", "os", "en_US"), track("3", "sd", "fr"), track("4", "sd", "eng"),
        track("5", "os", "es", false, true), track("6", "sd", "es"),
    };
    struct Case {
        const char *name;
        SubtitleSelectionPreference preference;
        SubtitleSourceList tracks;
        std::optional<QString> expected;
    };
    // The rows walk down the steps: id with matching provider and language, then language with
    // equal flags, preferring the same provider, then language alone, then English. Id "3" with
    // language "de" fails the first step, finds no German track and ends at English, where "2"
    // beats "1" because "1" is flagged. A flagged English track is taken only when there is no
    // plain one. English is also recognised by its name when the code is blank.
    const std::vector<Case> cases{
        {"same id and provider", {.id = "3", .provider = "sd", .language = "fr"}, list, "3"},
        {"id but other language falls to english", {.id = "3", .provider = "sd", .language = "de"}, list, "2"},
        {"id with other provider falls to language", {.id = "3", .provider = "os", .language = "fr"}, list, "3"},
        {"id without provider", {.id = "2", .language = "EN-gb"}, list, "2"},
        {"language and flags", {.id = "x", .language = "es", .machineTranslated = true}, list, "5"},
        {"language and flags and provider", {.id = "x", .provider = "sd", .language = "es"}, list, "6"},
        {"language only", {.language = "en", .aiTranslated = true}, list, "1"},
        {"eng normalised", {.language = "ENG"}, {track("9", "x", "en-us", true), track("8", "x", "en")}, "8"},
        {"english fallback skips flagged", {.language = "ja"}, list, "2"},
        {"english by name", {.language = "ja"}, {track("7", "x", "", false, false, "English", "")}, "7"},
        {"only flagged english", {.language = "ja"}, {track("1", "os", "en", true)}, "1"},
        {"nothing english", {.language = "ja"}, {track("3", "sd", "fr")}, std::nullopt},
        {"empty list", {.language = "en"}, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The opener hands out a null box; the preference is set directly, so these rows need no
        // storage.
        SubtitleSelectionService service([]() -> QCoro::Task<BoxPtr> { co_return BoxPtr(); });
        service.setPreferenceForTests(c.preference);
        const auto found = service.resolve(c.tracks);
        EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.expected);
    }
    SubtitleSelectionService nothing([]() -> QCoro::Task<BoxPtr> { co_return BoxPtr(); });
    // Without a remembered choice nothing is picked, although the list has English tracks; the
    // fallback belongs to a preference that cannot be met.
    EXPECT_FALSE(nothing.resolve(list).has_value());
}

TEST(SubtitleSelectionService, RemembersInTheSettingsBox)
{
    // Declared first, so the temporary folder outlives the services that use it.
    BoxHome home;
    {
        // The inner block ends this service before the boxes are reopened, so the next one can
        // learn the choice only from the file.
        SubtitleSelectionService service;
        test::await(service.remember(track("4", "sd", "eng", true, false, "English", "Eng SDH")));
    }
    home.reopen();
    SubtitleSelectionService again;
    test::await(again.ensureLoaded());
    ASSERT_TRUE(again.preference().has_value());
    EXPECT_EQ(again.preference()->id, "4");
    EXPECT_EQ(again.preference()->name, "Eng SDH");
    EXPECT_TRUE(again.preference()->hearingImpaired);
    // The saved "eng" fits the candidate's "en", so id and provider decide. Neither candidate has
    // the saved hearing-impaired flag, which shows that an exact id does not need equal flags.
    EXPECT_EQ(again.resolve({track("1", "os", "en"), track("4", "sd", "en")})->provider, "sd");

    // Remembering nothing has to reach the file as well; if it cleared only the memory, the old
    // choice would return after the reopen.
    test::await(again.remember(std::nullopt));
    home.reopen();
    SubtitleSelectionService cleared;
    test::await(cleared.ensureLoaded());
    EXPECT_FALSE(cleared.preference().has_value());

    // A store that fails keeps the choice in memory.
    SubtitleSelectionService failing([]() -> QCoro::Task<BoxPtr> { throw BoxError("disk gone"); co_return BoxPtr(); });
    // The opener throws, yet the await must return normally: losing the stored copy may not
    // disturb playback.
    test::await(failing.remember(track("2", "os", "en")));
    EXPECT_EQ(failing.preference()->id, "2");
}

TEST(SubtitleStyleSettings, SavesAndLoadsInTheStyleBox)
{
    BoxHome home;
    EXPECT_EQ(test::await(SubtitleStyleSettings::load(true)), SubtitleStyleSettings::platformDefault(true));

    // These values lie within the limits of copyWith and differ from the TV defaults in every
    // field, so loading with the TV flag can return them only if they came from the file.
    const auto style = SubtitleStyleSettings::platformDefault(false).copyWith(
        {.fontSize = 24, .bottomOffset = 100, .colorValue = 0xFFFFD700u, .backgroundOpacity = 0.3, .offsetMs = -2500});
    test::await(style.save());
    home.reopen();
    EXPECT_EQ(test::await(SubtitleStyleSettings::load(true)), style);

    // Missing values take the defaults of the platform; stored values are not clamped.
    BoxPtr box = test::await(SecureBoxService::openEncryptedBox("subtitle_style_box"));
    // A font size of 80 is beyond the 32 that copyWith allows, yet it comes back as it is. The
    // missing bottom offset becomes 70, the TV default, not the desktop's 40.
    test::await(box->put("current", BoxMap{{"fontSize", 80}, {"offsetMs", 5}}));
    const auto partial = test::await(SubtitleStyleSettings::load(true));
    EXPECT_EQ(partial.fontSize, 80);
    EXPECT_EQ(partial.bottomOffset, 70);
    EXPECT_EQ(partial.offsetMs, 5);
    test::await(box->put("current", "not a map"));
    EXPECT_EQ(test::await(SubtitleStyleSettings::load(false)), SubtitleStyleSettings::platformDefault(false));

    // The unreachable co_return is what makes this lambda a coroutine, so the error appears when
    // the task is awaited and not when the opener is called.
    const PlaybackBoxOpener broken = []() -> QCoro::Task<BoxPtr> { throw BoxError("locked"); co_return BoxPtr(); };
    EXPECT_EQ(test::await(SubtitleStyleSettings::load(false, broken)), SubtitleStyleSettings::platformDefault(false));
    EXPECT_NO_THROW(test::await(style.save(broken)));
}

TEST(SubtitleFetchRetry, PausesGrowAndStopWhenAsked)
{
    // The pause grows by 200 ms each time and the tenth attempt is the last, which leaves nine
    // pauses. The third row holds twelve answers, more than are used, so a run that went on too
    // long would show up in the attempt count.
    struct Case {
        const char *name;
        std::vector<int> answers; // per attempt: -1 throws, 0 empty, n tracks
        int expectedTracks;
        std::vector<int> expectedPauses;
    };
    const std::vector<Case> cases{
        {"first answer", {2}, 2, {}},
        {"empty then failure then tracks", {0, -1, 1}, 1, {200, 400}},
        {"always empty", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, {200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int attempt = 0;
        std::vector<int> pauses;
        auto fetch = [&]() -> QCoro::Task<SubtitleSourceList> {
            const int answer = c.answers.at(attempt++);
            if (answer < 0)
                throw ApiError(ApiError::Kind::Connection, "refused");
            co_return SubtitleSourceList(answer, SubtitleSource{});
        };
        // Records the pause and returns at once; the longest row would otherwise wait 9 s in all.
        auto sleep = [&](std::chrono::milliseconds d) -> QCoro::Task<> {
            pauses.push_back(int(d.count()));
            co_return;
        };
        const auto result = test::await(SubtitleFetchRetry::run(fetch, std::nullopt, {}, sleep));
        EXPECT_EQ(result.size(), c.expectedTracks);
        EXPECT_EQ(pauses, c.expectedPauses);
        // Pauses lie only between attempts: none before the first and none after the last, so
        // there is always one attempt more than pauses.
        EXPECT_EQ(attempt, int(c.expectedPauses.size()) + 1);
    }
}

TEST(SubtitleFetchRetry, CancelledOrStoppedGivesEmptyAtOnce)
{
    int calls = 0;
    CancelToken token;
    auto fetch = [&]() -> QCoro::Task<SubtitleSourceList> {
        ++calls;
        token.cancel(); // cancelled while the attempt runs: its answer is thrown away
        co_return SubtitleSourceList{SubtitleSource{}};
    };
    EXPECT_TRUE(test::await(SubtitleFetchRetry::run(fetch, token)).isEmpty());
    EXPECT_EQ(calls, 1);
    // The token stays cancelled after the first run, so the second must look at it before calling
    // fetch.
    EXPECT_TRUE(test::await(SubtitleFetchRetry::run(fetch, token)).isEmpty());
    EXPECT_EQ(calls, 1); // already cancelled: no attempt

    int stopCalls = 0;
    bool stop = false;
    auto emptyThenStop = [&]() -> QCoro::Task<SubtitleSourceList> {
        ++stopCalls;
        // Stop turns true during the second attempt, so the run has to ask again after each one;
        // asking only at the start would lead to a third call.
        stop = stopCalls == 2;
        co_return SubtitleSourceList{};
    };
    auto noWait = [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; };
    EXPECT_TRUE(test::await(SubtitleFetchRetry::run(emptyThenStop, std::nullopt, [&] { return stop; }, noWait)).isEmpty());
    EXPECT_EQ(stopCalls, 2);

    auto cancelledRequest = [&]() -> QCoro::Task<SubtitleSourceList> {
        throw ApiError(ApiError::Kind::Cancelled, "cancelled");
        co_return SubtitleSourceList{};
    };
    // A fetch that reports its own cancellation ends in an empty list, and no exception reaches
    // the caller, even though no token was given.
    EXPECT_TRUE(test::await(SubtitleFetchRetry::run(cancelledRequest, std::nullopt, {}, noWait)).isEmpty());
}
