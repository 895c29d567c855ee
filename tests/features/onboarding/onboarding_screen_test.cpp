// The onboarding screen driven through its state machine, over a real settings box and a real
// SettingsBloc: the flow operations (steps, choices, finishing once), the layout cards'
// summaries, the audio label, the screen in its mobile layout and its desktop column, and
// screenshots of each step and the audio sheet.

#include "core/router/app_router.h"
#include "core/storage/box.h"
#include "core/widgets/haptics.h"
#include "core/widgets/motion.h"
#include "core/widgets/qml_scene.h"
#include "features/onboarding/presentation/onboarding_cubit.h"
#include "features/onboarding/presentation/pages/onboarding_flow.h"
#include "core/settings/settings_bloc.h"
#include "core/settings/language_controller.h"
#include "l10n/current_catalogue.h"
#include "program/qml_modules.h"
#include "support/frames.h"
#include "support/test_support.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class OnboardingScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        importQmlModules();
        Motion::instance().setDisableAnimations(true);
        BoxStore::resetForTests(dir.path());
        await(BoxStore::openBox(QString::fromLatin1(SettingsKeys::boxName),
                                std::make_shared<const BoxCipher>(QByteArray(32, '\x33'))));
        settings.reset(new SettingsBloc(repository));
        settings->add(LoadSettings{});
        cubit.reset(new OnboardingCubit(repository));
        waitSettingsIdle();
    }
    void TearDown() override
    {
        scene.reset();
        flow.reset();
        language.reset();
        cubit.reset();
        settings.reset();
        Motion::instance().setDisableAnimations(false);
        BoxStore::resetForTests(QString());
    }
    void makeFlow(bool replay = false)
    {
        flow = std::make_unique<OnboardingFlow>(
            cubit.get(), settings.get(), [this](const HomeListConfig &config) { sentToHome.append(config); },
            OnboardingFlow::Navigation{[this] {
                                           navigation << "pop";
                                           return canPop;
                                       },
                                       [this](const QString &location) { navigation << location; }},
            replay);
    }
    // Every settings change asked for so far is stored (and any it wrongly started has run).
    void waitSettingsIdle() { ASSERT_TRUE(waitUntil([&] { return settings->runningHandlers() == 0; })); }
    void show(QSize size)
    {
        language = std::make_unique<LanguageController>(settings.get(), MetadataLocaleFanOut({}));
        // Built once the flow is set, as the route hands it over at creation.
        scene = std::make_unique<QmlScene>(R"(
            import QtQuick
            import Velmora.Onboarding
            Item {
                id: holder
                property QtObject flow: null
                property QtObject language: null
                property QtObject settingsBloc: null
                Loader {
                    anchors.fill: parent
                    active: holder.flow !== null
                    sourceComponent: OnboardingScreen {
                        flow: holder.flow; language: holder.language; settingsBloc: holder.settingsBloc
                    }
                }
            })", size);
        ASSERT_TRUE(scene->ok()) << scene->errors().toStdString();
        scene->root()->setProperty("settingsBloc", QVariant::fromValue(settings.get()));
        scene->root()->setProperty("language", QVariant::fromValue(language.get()));
        scene->root()->setProperty("flow", QVariant::fromValue(flow.get()));
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("onboardingNextLabel")) != nullptr; }));
        ASSERT_TRUE(waitStill(scene->window(), std::chrono::seconds(10)));
    }
    QQuickItem *item(const QString &name) const { return QmlScene::findIn(scene->window()->contentItem(), name); }
    // Clicks the item once it is scrolled into view and at rest; the caller waits for what the click does.
    void click(const QString &name)
    {
        QQuickItem *target = waitSettledInWindow(scene->window(), [&] {
            QQuickItem *found = item(name);
            if (found)
                QmlScene::scrollIntoView(found);
            return found;
        }, std::chrono::seconds(10));
        ASSERT_TRUE(target) << name.toStdString() << " is not shown at rest";
        QTest::mouseClick(scene->window(), Qt::LeftButton, {}, scene->centreOf(target));
    }
    // The screen as it stands once the click's step or choice has been drawn.
    void screenshot(const QString &name)
    {
        ASSERT_TRUE(waitStill(scene->window(), std::chrono::seconds(10))) << name.toStdString();
        EXPECT_FALSE(scene->screenshot(name).isEmpty()) << name.toStdString();
    }

    QTemporaryDir dir;
    std::shared_ptr<SettingsRepository> repository = std::make_shared<SettingsRepository>();
    BlocPtr<SettingsBloc> settings;
    BlocPtr<OnboardingCubit> cubit;
    std::unique_ptr<OnboardingFlow> flow;
    std::unique_ptr<LanguageController> language;
    std::unique_ptr<QmlScene> scene;
    QList<HomeListConfig> sentToHome;
    QStringList navigation;
    bool canPop = false;
};

TEST_F(OnboardingScreenTest, TheFlowMovesStepByStepAndEachChoiceIsAppliedOnce)
{
    makeFlow();
    flow->back();
    EXPECT_EQ(cubit->state().step, OnboardingStep::welcome) << "back on the welcome step does nothing";
    EXPECT_TRUE(navigation.isEmpty());
    flow->next();
    flow->next();
    EXPECT_EQ(cubit->state().step, OnboardingStep::homeLayout);
    flow->back();
    EXPECT_FALSE(flow->forward());
    EXPECT_EQ(cubit->state().step, OnboardingStep::language);

    // The layout: sent to the settings and the home feed once, not again for the same preset.
    flow->selectPreset(QStringLiteral("southIndian"));
    flow->selectPreset(QStringLiteral("southIndian"));
    waitSettingsIdle();
    ASSERT_EQ(sentToHome.size(), 1);
    EXPECT_EQ(SettingsRepository().getHomeListConfig(), cubit->state().homeConfig);
    EXPECT_EQ(SettingsRepository().getHomeListConfig().preset(), HomeListPreset::southIndian);

    // AI recommendations: only a change is sent.
    QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);
    flow->selectAi(true);
    EXPECT_EQ(haptics.count(), 0);
    flow->selectAi(false);
    waitSettingsIdle();
    EXPECT_FALSE(SettingsRepository().getAiRecommendations());

    // A sheet that only talks to SettingsBloc reaches the flow through the settings listener.
    settings->add(ChangePreferredAudioLanguage{QStringLiteral("Same as last")});
    waitSettingsIdle();
    EXPECT_EQ(cubit->state().preferredAudioLanguage, QStringLiteral("Same as last"));
    EXPECT_EQ(flow->audioLanguageLabel(), QStringLiteral("Same as last"));
    settings->add(ChangePreferredAudioLanguage{QStringLiteral("Hindi")});
    waitSettingsIdle();
    EXPECT_EQ(flow->audioLanguageLabel(), QStringLiteral("Hindi"));
}

TEST_F(OnboardingScreenTest, SkippingTwiceWritesTheFlagOnceAndLeavesOnce)
{
    makeFlow();
    flow->next();
    flow->finish();
    flow->finish();
    ASSERT_TRUE(waitUntil([&] { return cubit->state().isCompleted; }));
    waitSettingsIdle();
    EXPECT_EQ(navigation, QStringList{"/"});
    EXPECT_TRUE(SettingsRepository().hasCompletedOnboarding());
    EXPECT_TRUE(settings->onboardingCompleted());
    flow->finish();
    EXPECT_EQ(navigation, QStringList{"/"}) << "completed is final";
}

TEST_F(OnboardingScreenTest, InReplayModeFinishingReturnsWhereTheFlowWasOpened)
{
    const struct {
        bool canPop;
        QStringList navigation;
    } table[] = {{true, {"pop"}}, {false, {"pop", "/library/settings"}}};
    for (const auto &row : table) {
        cubit.reset(new OnboardingCubit(repository));
        navigation.clear();
        canPop = row.canPop;
        makeFlow(true);
        flow->back();   // on the welcome step, replay leaves the flow
        EXPECT_EQ(navigation, QStringList{"pop"});
        navigation.clear();
        flow->finish();
        ASSERT_TRUE(waitUntil([&] { return cubit->state().isCompleted; }));
        EXPECT_EQ(navigation, row.navigation);
    }
}

TEST_F(OnboardingScreenTest, LayoutCardsSummariseThePresetsAndCustomOnlyWhileCurrent)
{
    const AppLocalizations &en = CurrentCatalogue::instance().messages();
    EXPECT_EQ(OnboardingFlow::presetSummary(HomeListPreset::allMixed, HomeListConfig::defaults(), en),
              QString::fromUtf8("Trending Movies • India's Top Movies • Popular Movies"));
    EXPECT_EQ(OnboardingFlow::presetSummary(HomeListPreset::southIndian, HomeListConfig::defaults(), en),
              QStringList({en.trendingMovies(), en.popularMovies(), en.actionMovies()}).join(QStringLiteral(" \u2022 ")));

    makeFlow();
    EXPECT_EQ(flow->layoutChoices().size(), 6) << "custom is offered only while it is the current preset";
    await(repository->saveHomeListConfig(HomeListConfig::defaults().withToggle(HomeListId::horror, false)));
    cubit.reset(new OnboardingCubit(repository));
    makeFlow();
    ASSERT_EQ(flow->layoutChoices().size(), 7);
    EXPECT_EQ(flow->layoutChoices().last().toMap().value("id").toString(), QStringLiteral("custom"));
    flow->selectPreset(QStringLiteral("minimal"));
    EXPECT_EQ(flow->layoutChoices().size(), 6) << "once another preset is chosen custom goes";
    waitSettingsIdle();
}

TEST_F(OnboardingScreenTest, TheScreenShowsEachStepInBothLayouts)
{
    for (const auto &[layout, size] : {std::pair{QStringLiteral("mobile"), QSize(1000, 820)},
                                       std::pair{QStringLiteral("desktop"), QSize(1001, 820)}}) {
        cubit.reset(new OnboardingCubit(repository));
        makeFlow();
        show(size);
        EXPECT_EQ(item(QStringLiteral("onboardingColumn")) != nullptr, layout == QLatin1String("desktop"));
        if (QQuickItem *column = item(QStringLiteral("onboardingColumn"))) {
            EXPECT_EQ(column->width(), 560);
        }
        EXPECT_EQ(item(QStringLiteral("onboardingNextLabel"))->property("text").toString(), QStringLiteral("Get started"));
        EXPECT_FALSE(item(QStringLiteral("onboardingTopBar"))->isEnabled()) << "no skip on the welcome step";
        screenshot("onboarding_welcome_" + layout);

        click(QStringLiteral("onboardingNext"));
        ASSERT_TRUE(waitUntil([&] { return cubit->state().step == OnboardingStep::language; }));
        EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("progressDot_0"))->width() == 22; }))
            << item(QStringLiteral("progressDot_0"))->width();
        EXPECT_EQ(item(QStringLiteral("onboardingNextLabel"))->property("text").toString(), QStringLiteral("Continue"));
        screenshot("onboarding_language_" + layout);

        click(QStringLiteral("audioLanguageCard"));
        QPointer<QObject> sheet;
        ASSERT_TRUE(waitUntil([&] {
            sheet = scene->root()->findChild<QObject *>(QStringLiteral("audioLanguageSheet"));
            return sheet && sheet->property("opened").toBool();
        }));
        ASSERT_TRUE(waitSettledInWindow(scene->window(), item(QStringLiteral("audio_3")), std::chrono::seconds(10)));
        screenshot("onboarding_audio_sheet_" + layout);
        click(QStringLiteral("audio_3"));   // "Hindi"
        ASSERT_TRUE(waitUntil([&] { return settings->preferredAudioLanguage() == QStringLiteral("Hindi"); }))
            << settings->preferredAudioLanguage().toStdString();
        EXPECT_TRUE(waitUntil([&] {
            return QmlScene::findIn(item(QStringLiteral("audioLanguageCard")), QStringLiteral("cardValue"))
                       ->property("text") == QStringLiteral("Hindi");
        }));
        ASSERT_TRUE(waitUntil([&] { return !sheet; })) << "the sheet closes after the choice";

        click(QStringLiteral("onboardingNext"));
        ASSERT_TRUE(waitUntil([&] { return cubit->state().step == OnboardingStep::homeLayout; }));
        click(QStringLiteral("layout_bollywood"));
        ASSERT_TRUE(waitUntil([&] { return cubit->state().homePreset == HomeListPreset::bollywood; }));
        waitSettingsIdle();
        screenshot("onboarding_layout_" + layout);

        click(QStringLiteral("onboardingNext"));
        ASSERT_TRUE(waitUntil([&] { return cubit->state().step == OnboardingStep::recommendations; }));
        EXPECT_EQ(item(QStringLiteral("onboardingNextLabel"))->property("text").toString(), QStringLiteral("Start Watching"));
        click(QStringLiteral("aiNoCard"));
        ASSERT_TRUE(waitUntil([&] { return !settings->aiRecommendationsEnabled(); }));
        screenshot("onboarding_recommendations_" + layout);

        click(QStringLiteral("onboardingNext"));
        ASSERT_TRUE(waitUntil([&] { return navigation.contains(QStringLiteral("/")); }));
        navigation.clear();
        scene.reset();
        await(BoxStore::box(QString::fromLatin1(SettingsKeys::boxName))->clear());
    }
}

} // namespace
