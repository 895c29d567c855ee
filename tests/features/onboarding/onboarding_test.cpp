// The onboarding state machine seeded from, and completing into, a real settings_box.

#include "core/storage/box.h"
#include "couchmode/is_tv.h"
#include "features/onboarding/data/onboarding_platform_gate.h"
#include "features/onboarding/presentation/onboarding_cubit.h"
#include "support/test_support.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class OnboardingTest : public ::testing::Test {
protected:
    void SetUp() override { openBox(); }
    void TearDown() override { BoxStore::resetForTests(QString()); }
    void openBox()
    {
        BoxStore::resetForTests(dir.path());
        await(BoxStore::openBox(QString::fromLatin1(SettingsKeys::boxName),
                                std::make_shared<const BoxCipher>(QByteArray(32, '\x21'))));
    }
    BlocPtr<OnboardingCubit> cubit() { return BlocPtr<OnboardingCubit>(new OnboardingCubit(repository)); }

    QTemporaryDir dir;
    std::shared_ptr<SettingsRepository> repository = std::make_shared<SettingsRepository>();
};

TEST_F(OnboardingTest, AnEmptyProfileStartsOnWelcomeWithTheDefaults)
{
    const auto flow = cubit();
    const OnboardingState &s = flow->state();
    EXPECT_EQ(s.step, OnboardingStep::welcome);
    EXPECT_EQ(s.appLocale, SupportedLocale::en);
    EXPECT_EQ(s.metadataLocale, SupportedLocale::en);
    EXPECT_EQ(s.preferredAudioLanguage, QStringLiteral("Original Language"));
    EXPECT_EQ(s.homePreset, HomeListPreset::allMixed);
    EXPECT_EQ(s.homeConfig, HomeListConfig::defaults());
    EXPECT_TRUE(s.aiRecommendationsEnabled);
    EXPECT_FALSE(s.isCompleting || s.isCompleted);
    // The gate keeps the flow off everywhere; its TV answer is the platform's.
    EXPECT_FALSE(OnboardingPlatformGate::isSupported());
    EXPECT_FALSE(OnboardingPlatformGate().supported());
}

TEST_F(OnboardingTest, ThePresetIsRecognisedFromTheRowsNotFromTheStoredName)
{
    const struct {
        const char *name;
        HomeListConfig stored;
        HomeListPreset expected;
    } table[] = {
        {"bollywood rows named minimal", HomeListPresets::config(HomeListPreset::bollywood).copyWith({.preset = HomeListPreset::minimal}),
         HomeListPreset::bollywood},
        {"rows of no preset", HomeListConfig::defaults().withToggle(HomeListId::horror, false), HomeListPreset::custom},
    };
    for (const auto &row : table) {
        await(repository->saveHomeListConfig(row.stored));
        EXPECT_EQ(cubit()->state().homePreset, row.expected) << row.name;
    }
    // Wrongly typed audio and AI values start from their defaults.
    await(BoxStore::box(QString::fromLatin1(SettingsKeys::boxName))->put(QString::fromLatin1(SettingsKeys::aiRecommendations), 5));
    await(BoxStore::box(QString::fromLatin1(SettingsKeys::boxName))->put(QString::fromLatin1(SettingsKeys::preferredAudioLanguage), true));
    EXPECT_TRUE(cubit()->state().aiRecommendationsEnabled);
    EXPECT_EQ(cubit()->state().preferredAudioLanguage, QStringLiteral("Original Language"));
}

TEST_F(OnboardingTest, StepsMoveOneAtATimeAndRepeatedChoicesEmitNothing)
{
    const auto flow = cubit();
    QSignalSpy states(flow.get(), &BlocBase::stateChanged);
    flow->previous();
    EXPECT_EQ(states.count(), 0) << "nothing before welcome";
    for (int i = 0; i < 5; ++i)
        flow->next();
    EXPECT_EQ(flow->state().step, OnboardingStep::recommendations);
    EXPECT_EQ(states.count(), 3) << "nothing after recommendations";
    flow->previous();
    EXPECT_EQ(flow->state().step, OnboardingStep::homeLayout);

    states.clear();
    flow->selectHomePreset(HomeListPreset::allMixed);
    flow->setAiRecommendations(true);
    flow->syncFromSettings(true, SupportedLocale::en, SupportedLocale::en, QStringLiteral("Original Language"));
    EXPECT_EQ(states.count(), 0);

    flow->selectHomePreset(QStringLiteral("southIndian"));
    EXPECT_EQ(flow->state().homePreset, HomeListPreset::southIndian);
    EXPECT_EQ(flow->state().homeConfig.featuredSource(), HomeListId::southIndian);
    flow->syncFromSettings(false, SupportedLocale::hi, SupportedLocale::ta, QStringLiteral("Tamil"));
    EXPECT_EQ(flow->metadataLocale(), QStringLiteral("ta"));
    EXPECT_EQ(flow->state().homePreset, HomeListPreset::southIndian) << "the sync keeps the layout";
    EXPECT_EQ(flow->state().step, OnboardingStep::homeLayout);
}

TEST_F(OnboardingTest, ChoosingCustomWithNothingStoredGivesTheCurrentArrangementMarkedCustom)
{
    const HomeListConfig current = HomeListPresets::config(HomeListPreset::minimal);
    await(repository->saveHomeListConfig(current));
    const auto flow = cubit();
    ASSERT_EQ(flow->state().homePreset, HomeListPreset::minimal);
    flow->selectHomePreset(HomeListPreset::custom);
    EXPECT_EQ(flow->state().homePreset, HomeListPreset::custom);
    EXPECT_EQ(flow->state().homeConfig.preset(), HomeListPreset::custom);
    EXPECT_EQ(flow->state().homeConfig.enabledIds(), current.enabledIds());
}

TEST_F(OnboardingTest, CompletionWritesOnceAndAFailedOneCanBeTriedAgain)
{
    const auto flow = cubit();
    // The box is gone: the write fails and the flow goes back to idle.
    await(BoxStore::closeBox(QString::fromLatin1(SettingsKeys::boxName)));
    QSignalSpy failed(flow.get(), &OnboardingCubit::completionFailed);
    EXPECT_FALSE(await(flow->complete()));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(flow->state().isCompleting);
    EXPECT_FALSE(flow->state().isCompleted);

    openBox();
    QSignalSpy done(flow.get(), &OnboardingCubit::completed);
    QSignalSpy states(flow.get(), &BlocBase::stateChanged);
    EXPECT_TRUE(await(flow->complete()));
    EXPECT_FALSE(await(flow->complete())) << "pressed twice: written once";
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(states.count(), 2) << "completing, then completed";
    EXPECT_TRUE(flow->state().isCompleted);
    EXPECT_FALSE(flow->state().isCompleting);
    EXPECT_TRUE(repository->hasCompletedOnboarding());
    EXPECT_EQ(flow->state().step, OnboardingStep::welcome) << "the screen navigates away instead";
}

TEST_F(OnboardingTest, AClosedFlowWritesNothing)
{
    OnboardingCubit *flow = new OnboardingCubit(repository);
    QPointer<OnboardingCubit> alive(flow);
    QSignalSpy states(flow, &BlocBase::stateChanged);
    flow->close();
    EXPECT_FALSE(await(flow->complete()));
    EXPECT_EQ(states.count(), 0);
    EXPECT_FALSE(repository->hasCompletedOnboarding());
    EXPECT_TRUE(waitUntil([&] { return alive.isNull(); })) << "the closed machine deletes itself";
}

} // namespace
