// The community sheet in a real QML scene. The browser cannot run here: the launcher is a
// recording one.

#include "core/constants/dot_env.h"
#include "core/services/url_launcher.h"
#include "core/widgets/haptics.h"
#include "core/widgets/qml_scene.h"
#include "support/test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_ServicesPlugin)

using namespace velmora;
using namespace velmora::test;

namespace {

class CommunitySheetScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        UrlLauncher::setOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        scene = std::make_unique<QmlScene>("import QtQuick\nimport Velmora.Services\n"
                                           "Item { id: screen\n"
                                           "  function show() { return CommunitySheet.showTelegramBottomSheet(screen) } }",
                                           QSize(900, 700));
        ASSERT_TRUE(scene->ok()) << scene->errors().toStdString();
        root = scene->root();
        window = scene->window();
    }
    void TearDown() override
    {
        UrlLauncher::setOpener(nullptr);
        scene.reset();
        DotEnv::reset();
    }

    QObject *show()
    {
        QVariant sheet;
        QMetaObject::invokeMethod(root, "show", Q_RETURN_ARG(QVariant, sheet));
        QObject *popup = sheet.value<QObject *>();
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        return popup;
    }
    QQuickItem *button(QObject *sheet, const char *name)
    {
        return sheet->findChild<QQuickItem *>(QLatin1String(name));
    }

    std::unique_ptr<QmlScene> scene;
    QQuickWindow *window = nullptr;
    QQuickItem *root = nullptr;
    QStringList opened;
};

TEST_F(CommunitySheetScene, JoinOpensTheConfiguredLinkAndLaterOnlyCloses)
{
    DotEnv::loadFromText(QStringLiteral("TELEGRAM_LINK=https://t.me/velmora_stand_in"));
    Haptics *haptics = &Haptics::instance();
    QSignalSpy feedback(haptics, &Haptics::feedback);

    QPointer<QObject> sheet = show();
    ASSERT_GE(feedback.size(), 1);
    EXPECT_EQ(feedback.at(0).at(0).toString(), QStringLiteral("mediumImpact"));
    QMetaObject::invokeMethod(button(sheet, "joinTelegramButton"), "clicked");
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->property("visible").toBool(); }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://t.me/velmora_stand_in")});
    EXPECT_EQ(feedback.last().at(0).toString(), QStringLiteral("heavyImpact"));

    sheet = show();
    QMetaObject::invokeMethod(button(sheet, "maybeLaterButton"), "clicked");
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->property("visible").toBool(); }));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(feedback.last().at(0).toString(), QStringLiteral("lightImpact"));

    // The barrier dismisses it like the left button, without its haptic.
    sheet = show();
    const qsizetype before = feedback.size();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->property("visible").toBool(); }));
    EXPECT_EQ(feedback.size(), before);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(CommunitySheetScene, WithoutALinkJoinStillClosesAndOpensNothing)
{
    DotEnv::loadFromText(QStringLiteral("TMDB_BASE_URL=http://127.0.0.1:1/3"));
    QPointer<QObject> sheet = show();
    QMetaObject::invokeMethod(button(sheet, "joinTelegramButton"), "clicked");
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
