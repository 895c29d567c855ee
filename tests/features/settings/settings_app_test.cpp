// The settings pages inside the running application (the real start-up, root, shell and router
// against the stand-in backend): switching the interface language to German on the language
// page relabels the shell and the settings page below it at once.

#include "core/router/app_router.h"
#include "core/router/quick_items.h"
#include "core/widgets/motion.h"
#include "e2e/velmora_session.h"
#include "features/settings/presentation/pages/settings_screen_model.h"
#include "l10n/current_catalogue.h"
#include "program/startup.h"
#include "support/screenshot.h"
#include "support/test_support.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::await;
using velmora::test::findItem;
using velmora::test::findItemWhere;
using velmora::test::waitUntil;

namespace {

class SettingsInTheApp : public test::StandInSuite {
protected:

    void SetUp() override
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        qunsetenv("FORCE_TV_MODE");
        Motion::instance().setDisableAnimations(true);
        AppRouter::instance().reset();
        ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session));
        ASSERT_TRUE(session->root);
    }
    void TearDown() override
    {
        test::endVelmora(session);
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        Motion::instance().setDisableAnimations(false);
    }

    QQuickItem *item(const QString &name) { return findItem(session->window->contentItem(), name); }
    QQuickItem *within(const QString &parent, const QString &name) { return findItem(item(parent), name); }
    void screenshot(const QString &name)
    {
        QTest::qWait(200);
        EXPECT_FALSE(test::screenshot(session->window, name).isEmpty());
    }
    void click(QQuickItem *target)
    {
        ASSERT_TRUE(target);
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(session->window.data(), Qt::LeftButton, {}, centre);
        QTest::qWait(50);
    }

    test::TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
};


TEST_F(SettingsInTheApp, GermanAsTheInterfaceLanguageRelabelsTheShellAndTheSettingsPageAtOnce)
{
    AppRouter &router = AppRouter::instance();
    router.pushNamed(QStringLiteral("Settings"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("settingsScreen")) != nullptr; }));
    QQuickItem *settingsTitle = within(QStringLiteral("settingsScreen"), QStringLiteral("pageTitle"));
    ASSERT_TRUE(settingsTitle);
    EXPECT_EQ(settingsTitle->property("text").toString(), QStringLiteral("Settings"));
    EXPECT_EQ(item(QStringLiteral("railItem_0"))->property("label").toString(), QStringLiteral("Home"));

    click(within(QStringLiteral("settingsScreen"), QStringLiteral("languageTile")));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("languageSettingsScreen")) != nullptr; }));
    click(within(QStringLiteral("languageSettingsScreen"), QStringLiteral("appLanguageTile")));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("locale_de")) != nullptr; }));
    click(item(QStringLiteral("locale_de")));

    ASSERT_TRUE(waitUntil([] { return CurrentCatalogue::instance().language() == QLatin1String("de"); }));
    const AppLocalizations &de = CurrentCatalogue::instance().messages();
    // The page below, still on the stack, and the shell: relabelled without being rebuilt.
    EXPECT_EQ(settingsTitle->property("text").toString(), de.settingsTitle());
    EXPECT_NE(de.settingsTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(item(QStringLiteral("railItem_0"))->property("label").toString(), de.navHome());
    EXPECT_EQ(within(QStringLiteral("languageSettingsScreen"), QStringLiteral("pageTitle"))->property("text").toString(),
              de.language_());
    EXPECT_EQ(findItem(within(QStringLiteral("languageSettingsScreen"), QStringLiteral("appLanguageTile")),
                       QStringLiteral("tileSubtitle"))->property("text").toString(),
              QStringLiteral("Deutsch"));
    screenshot(QStringLiteral("language_page_in_app_de"));

    router.pop();
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("languageSettingsScreen")) == nullptr; }));
    EXPECT_EQ(findItem(within(QStringLiteral("settingsScreen"), QStringLiteral("languageTile")),
                       QStringLiteral("tileSubtitle"))->property("text").toString(),
              SettingsScreenModel::languageSubtitle(QStringLiteral("de"), QStringLiteral("en"), de));
    screenshot(QStringLiteral("settings_page_in_app_de"));
}

} // namespace
