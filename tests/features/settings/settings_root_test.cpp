// The desktop root's provider hands out one settings state machine, loaded from the box when made.

#include "program/app_providers.h"
#include "core/di/service_locator.h"
#include "core/settings/settings_bloc.h"
#include "settings_test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class SettingsRootTest : public SettingsProfileTest {
protected:
    void SetUp() override
    {
        SettingsProfileTest::SetUp();
        sl.registerLazySingleton<SettingsRepository>([] { return std::make_shared<SettingsRepository>(); });
        sl.registerFactory<SettingsBloc>([] { return makeBloc<SettingsBloc>(sl.get<SettingsRepository>()); });
    }
    void TearDown() override
    {
        sl.reset();
        SettingsProfileTest::TearDown();
    }
};

TEST_F(SettingsRootTest, TheDesktopRootProvidesOneLoadedSettingsMachineAndTheTvRootNone)
{
    store(SettingsKeys::theme, QStringLiteral("System Default"));
    store(SettingsKeys::accentName, QStringLiteral("Vibrant Orange"));

    AppProviders desktop;
    auto *settings = qobject_cast<SettingsBloc *>(desktop.read(QStringLiteral("SettingsBloc")));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(desktop.read(QStringLiteral("SettingsBloc")), settings) << "one per root";
    EXPECT_EQ(settings->theme(), QStringLiteral("System Default"));
    EXPECT_EQ(settings->accentColorValue().rgba(), 0xFFFF5A26u);
    EXPECT_TRUE(settings->isDarkTheme(true));
    EXPECT_FALSE(settings->isDarkTheme(false));

    AppProviders tv;
    tv.setTv(true);
    EXPECT_EQ(tv.read(QStringLiteral("SettingsBloc")), nullptr);
}

} // namespace
