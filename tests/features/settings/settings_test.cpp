// The settings store and the app-wide settings state machine over a real encrypted settings_box.

#include "core/settings/settings_bloc.h"
#include "settings_test_support.h"

#include <QSignalSpy>

#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

class SettingsTest : public SettingsProfileTest {
protected:
    std::shared_ptr<SettingsRepository> repository = std::make_shared<SettingsRepository>();

    BlocPtr<SettingsBloc> loadedBloc()
    {
        BlocPtr<SettingsBloc> bloc(new SettingsBloc(repository));
        bloc->add(LoadSettings{});
        return bloc;
    }
    void send(SettingsBloc &bloc, SettingsEvent event)
    {
        bloc.add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }));
    }
};

TEST_F(SettingsTest, AnEmptyBoxGivesEveryDefault)
{
    const SettingsRepository &r = *repository;
    const struct {
        const char *key;
        std::function<QString()> read;
        QString expected;
    } texts[] = {
        {"theme", [&] { return r.getTheme(); }, "Dark"},
        {"accent", [&] { return r.getAccentColorName(); }, "Neon Green"},
        {"quality", [&] { return r.getDefaultQuality(); }, "Auto (Adaptive)"},
        {"seek", [&] { return r.getSeekDuration(); }, "10 seconds"},
        {"auto delete", [&] { return r.getAutoDelete(); }, "Never"},
        {"server", [&] { return r.getPreferredServer(); }, "Ask every time"},
        {"audio", [&] { return r.getPreferredAudioLanguage(); }, "Original Language"},
        {"last audio", [&] { return r.getLastSelectedAudioLanguage(); }, ""},
    };
    for (const auto &row : texts)
        EXPECT_EQ(row.read(), row.expected) << row.key;
    const struct {
        const char *key;
        std::function<bool()> read;
        bool expected;
    } flags[] = {
        {"ai", [&] { return r.getAiRecommendations(); }, true},
        {"external", [&] { return r.getExternalServers(); }, false},
        {"mobile data", [&] { return r.getMobileDataForDownloads(); }, true},
        {"subtitles", [&] { return r.getDownloadSubtitles(); }, false},
        {"update checks", [&] { return r.getAutomaticUpdateChecks(); }, true},
        {"pause", [&] { return r.getPauseOnFocusLoss(); }, true},
        {"onboarding", [&] { return r.hasCompletedOnboarding(); }, false},
    };
    for (const auto &row : flags)
        EXPECT_EQ(row.read(), row.expected) << row.key;
    EXPECT_TRUE(r.getLocaleSettings() == LocaleSettings{});
    EXPECT_EQ(r.getHomeListConfig(), HomeListConfig::defaults());
    EXPECT_EQ(r.getHomeCustomPreset(), HomeListConfig::defaults().copyWith({.preset = HomeListPreset::custom}));
}

TEST_F(SettingsTest, MapKeysFallBackAndTheCustomPresetIsAlwaysCustom)
{
    // Only an unsupported interface code: English for both.
    store(SettingsKeys::locale, BoxMap{{QStringLiteral("appLocale"), QStringLiteral("xx")}});
    EXPECT_TRUE(repository->getLocaleSettings() == LocaleSettings{});
    store(SettingsKeys::locale, QStringLiteral("not a map"));
    EXPECT_TRUE(repository->getLocaleSettings() == LocaleSettings{});

    // No custom arrangement stored: the current one, marked custom, rows unchanged.
    const HomeListConfig minimal = HomeListPresets::config(HomeListPreset::minimal);
    await(repository->saveHomeListConfig(minimal));
    const HomeListConfig custom = repository->getHomeCustomPreset();
    EXPECT_EQ(custom.preset(), HomeListPreset::custom);
    EXPECT_EQ(custom.enabledIds(), minimal.enabledIds());
    EXPECT_EQ(custom.featuredSource(), minimal.featuredSource());

    // Saved with another preset name, it still reads back custom.
    await(repository->saveHomeCustomPreset(HomeListPresets::config(HomeListPreset::bollywood)));
    EXPECT_EQ(settingsBox()->get(QString::fromLatin1(SettingsKeys::homeCustomPreset)).value("preset").toString(),
              QStringLiteral("custom"));
    EXPECT_EQ(repository->getHomeCustomPreset().featuredSource(), HomeListId::bollywood);

    store(SettingsKeys::homeListCustomization, 42);
    EXPECT_EQ(repository->getHomeListConfig(), HomeListConfig::defaults());
}

TEST_F(SettingsTest, AWrongKindUnderAPlainKeyFailsItsGetterInsteadOfGivingTheDefault)
{
    store(SettingsKeys::aiRecommendations, QStringLiteral("yes"));
    EXPECT_THROW(repository->getAiRecommendations(), SettingsTypeError);
    store(SettingsKeys::theme, BoxValue());
    EXPECT_THROW(repository->getTheme(), SettingsTypeError) << "a stored null is a type error too";
}

TEST_F(SettingsTest, LightThemeAndAnotherAccentSurviveARestart)
{
    {
        BlocPtr<SettingsBloc> bloc = loadedBloc();
        send(*bloc, ChangeTheme{QStringLiteral("Light")});
        send(*bloc, ChangeAccentColor{QStringLiteral("Ocean Blue"), accentColorFor(QStringLiteral("Ocean Blue"))});
        EXPECT_EQ(bloc->theme(), QStringLiteral("Light"));
        EXPECT_FALSE(bloc->isDarkTheme(true));
    }
    restart();
    BlocPtr<SettingsBloc> bloc = loadedBloc();
    EXPECT_EQ(bloc->theme(), QStringLiteral("Light"));
    EXPECT_EQ(bloc->accentColorName(), QStringLiteral("Ocean Blue"));
    EXPECT_EQ(bloc->accentColorValue().rgba(), 0xFF2196F3u);
}

TEST_F(SettingsTest, AWrongTypedSettingResetsOnlyThatSetting)
{
    store(SettingsKeys::theme, 3);
    store(SettingsKeys::aiRecommendations, 1);
    store(SettingsKeys::accentName, QStringLiteral("Crimson Red"));
    store(SettingsKeys::preferredServer, QStringLiteral("Server 3"));
    store(SettingsKeys::pauseOnFocusLoss, false);
    await(repository->saveLocaleSettings({SupportedLocale::hi, SupportedLocale::ta}));

    BlocPtr<SettingsBloc> bloc = loadedBloc();
    EXPECT_EQ(bloc->theme(), QStringLiteral("Dark"));
    EXPECT_TRUE(bloc->aiRecommendationsEnabled());
    EXPECT_EQ(bloc->accentColorName(), QStringLiteral("Crimson Red"));
    EXPECT_EQ(bloc->accentColorValue().rgba(), 0xFFE53935u);
    EXPECT_EQ(bloc->preferredServer(), QStringLiteral("Server 3"));
    EXPECT_FALSE(bloc->pauseOnFocusLossEnabled());
    EXPECT_EQ(bloc->appLocale(), QStringLiteral("hi"));
    EXPECT_EQ(bloc->metadataLocale(), QStringLiteral("ta"));
}

TEST_F(SettingsTest, AnAccentOutsideTheTableKeepsItsNameWithNeonGreensColour)
{
    store(SettingsKeys::accentName, QStringLiteral("Midnight Teal"));
    BlocPtr<SettingsBloc> bloc = loadedBloc();
    EXPECT_EQ(bloc->accentColorName(), QStringLiteral("Midnight Teal"));
    EXPECT_EQ(bloc->accentColorValue().rgba(), 0xFF69F0AEu);
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldValueAndTellsTheScreen)
{
    BlocPtr<SettingsBloc> bloc = loadedBloc();
    send(*bloc, ToggleAiRecommendations{false});
    QSignalSpy failures(bloc.get(), &SettingsBloc::saveFailed);
    QSignalSpy states(bloc.get(), &BlocBase::stateChanged);

    // The box goes away under the bloc: every write now fails for real.
    await(BoxStore::closeBox(QString::fromLatin1(SettingsKeys::boxName)));
    send(*bloc, ChangeTheme{QStringLiteral("Light")});
    send(*bloc, ToggleAiRecommendations{true});
    send(*bloc, CompleteOnboarding{true});
    send(*bloc, UpdateHomeListConfig{HomeListPresets::config(HomeListPreset::minimal), std::nullopt});

    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(bloc->theme(), QStringLiteral("Dark"));
    EXPECT_FALSE(bloc->aiRecommendationsEnabled());
    EXPECT_FALSE(bloc->onboardingCompleted());
    EXPECT_EQ(bloc->state().homeListConfig, HomeListConfig::defaults());
    ASSERT_EQ(failures.count(), 4);
    EXPECT_EQ(failures.at(0).at(0).toString(), QStringLiteral("settings_theme"));
    EXPECT_EQ(failures.at(3).at(0).toString(), QStringLiteral("settings_home_list_customization"));

    // Once the box is back the same change goes through.
    restart();
    send(*bloc, ChangeTheme{QStringLiteral("Light")});
    EXPECT_EQ(bloc->theme(), QStringLiteral("Light"));
    EXPECT_EQ(repository->getTheme(), QStringLiteral("Light"));
}

TEST_F(SettingsTest, HandlersStoreWhatTheyEmit)
{
    BlocPtr<SettingsBloc> bloc = loadedBloc();

    // Surrounding spaces go; only spaces change nothing.
    send(*bloc, SetLastSelectedAudioLanguage{QStringLiteral("  Hindi \t")});
    EXPECT_EQ(bloc->lastSelectedAudioLanguage(), QStringLiteral("Hindi"));
    QSignalSpy states(bloc.get(), &BlocBase::stateChanged);
    send(*bloc, SetLastSelectedAudioLanguage{QStringLiteral("   ")});
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(repository->getLastSelectedAudioLanguage(), QStringLiteral("Hindi"));

    // An unknown interface code is English; the metadata language stays.
    send(*bloc, ChangeMetadataLocale{QStringLiteral("ja")});
    send(*bloc, ChangeAppLocale{QStringLiteral("xx")});
    EXPECT_EQ(bloc->appLocale(), QStringLiteral("en"));
    EXPECT_EQ(bloc->metadataLocale(), QStringLiteral("ja"));

    // Two language changes sent together both reach the box and the state.
    bloc->add(ChangeAppLocale{QStringLiteral("de")});
    bloc->add(ChangeMetadataLocale{QStringLiteral("ko")});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_TRUE(repository->getLocaleSettings() == (LocaleSettings{SupportedLocale::de, SupportedLocale::ko}));
    EXPECT_EQ(bloc->appLocale(), QStringLiteral("de"));
    EXPECT_EQ(bloc->metadataLocale(), QStringLiteral("ko"));

    // Onboarding is only ever marked completed.
    send(*bloc, CompleteOnboarding{false});
    EXPECT_TRUE(bloc->onboardingCompleted());
    EXPECT_TRUE(repository->hasCompletedOnboarding());
}

TEST_F(SettingsTest, HomeConfigurationIsNormalisedAndTheCustomPresetOnlyChangesWhenGiven)
{
    BlocPtr<SettingsBloc> bloc = loadedBloc();
    const HomeListConfig custom = HomeListConfig::defaults().withToggle(HomeListId::anime, false);
    send(*bloc, UpdateHomeListConfig{custom, custom});
    ASSERT_EQ(bloc->state().homeCustomPreset.preset(), HomeListPreset::custom);
    const BoxValue storedCustom = settingsBox()->get(QString::fromLatin1(SettingsKeys::homeCustomPreset));

    // A featured continue-watching row becomes the first enabled row that can feed the hero.
    const HomeListConfig featuringContinue =
        HomeListConfig::defaults().copyWith({.featuredSource = HomeListId::continueWatching});
    send(*bloc, UpdateHomeListConfig{featuringContinue, std::nullopt});
    EXPECT_EQ(bloc->state().homeListConfig.featuredSource(), HomeListId::trending);
    EXPECT_EQ(repository->getHomeListConfig().featuredSource(), HomeListId::trending);
    EXPECT_EQ(bloc->state().homeCustomPreset.enabledIds(), custom.enabledIds()) << "no custom preset given";
    EXPECT_TRUE(settingsBox()->get(QString::fromLatin1(SettingsKeys::homeCustomPreset)) == storedCustom);

    // The QML entry takes the stored map form.
    bloc->updateHomeListConfig(HomeListPresets::config(HomeListPreset::bollywood).toMap().toVariant().toMap());
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(bloc->homeListConfig().value(QStringLiteral("featured")).toString(), QStringLiteral("bollywood"));
}

} // namespace
