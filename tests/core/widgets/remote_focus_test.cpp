#include "core/widgets/haptics.h"
#include "core/widgets/remote_focus.h"
#include "core/widgets/shell_navigation.h"
#include "qml_scene.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace velmora {
namespace {

// A TV screen: the header at the top and a row of focusable cards under it.
QByteArray tvScreen(int selectedIndex)
{
    return QByteArray(R"(
        import QtQuick
        import Velmora.Core
        RemoteFocusRoot {
            objectName: "root"
            Rectangle { anchors.fill: parent; color: "#101418" }
            TvHeaderWidget { objectName: "header"; selectedIndex: )") + QByteArray::number(selectedIndex) + R"( }
            Row {
                x: 60; y: 220; spacing: 30
                Repeater {
                    model: 5
                    Rectangle {
                        objectName: "card_" + index
                        width: 200; height: 120; radius: 12
                        color: activeFocus ? "#3c6" : "#334"
                        RemoteFocus.focusable: true
                    }
                }
            }
        })";
}

class TvFocus : public ::testing::Test {
protected:
    void SetUp() override { qputenv("FORCE_TV_MODE", "1"); }
    void TearDown() override { qunsetenv("FORCE_TV_MODE"); }

    QString focused(const test::QmlScene &scene) const
    {
        QQuickItem *item = scene.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    void press(const test::QmlScene &scene, Qt::Key key) const { QTest::keyClick(scene.window(), key); }
    bool focusesSoon(const test::QmlScene &scene, const char *name) const
    {
        return test::waitUntil([&] { return focused(scene) == QLatin1String(name); }, std::chrono::seconds(3));
    }
};

TEST_F(TvFocus, ArrowsWalkTheHeaderRegionAndLeaveIt)
{
    test::QmlScene scene(tvScreen(0), QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto *root = qobject_cast<RemoteFocusScope *>(scene.root());
    ASSERT_TRUE(root);
    EXPECT_TRUE(scene.find("tvHeaderWidget") || scene.find("header"));

    press(scene, Qt::Key_Right); // nothing focused yet: the first item, top left
    EXPECT_EQ(focused(scene), "tvHeaderItem_0");
    struct Step { Qt::Key key; const char *expected; };
    const Step steps[] = {
        {Qt::Key_Right, "tvHeaderItem_1"}, {Qt::Key_Right, "tvHeaderItem_2"}, {Qt::Key_Right, "tvHeaderItem_3"},
        {Qt::Key_Right, "tvHeaderItem_3"}, // the end of the region holds focus
        {Qt::Key_Down, "card_4"},          // down leaves the region for the nearest card below
        {Qt::Key_Left, "card_3"},
        {Qt::Key_Up, "tvHeaderItem_3"},    // entering the region again: the pill that had focus last
        {Qt::Key_Left, "tvHeaderItem_2"},  {Qt::Key_Left, "tvHeaderItem_1"}, {Qt::Key_Left, "tvHeaderItem_0"},
        {Qt::Key_Left, "tvHeaderItem_0"},  {Qt::Key_Up, "tvHeaderItem_0"}, // nothing above
    };
    for (const Step &step : steps) {
        press(scene, step.key);
        EXPECT_EQ(focused(scene), QString::fromLatin1(step.expected)) << "after key " << step.key;
    }
    // The pills draw their own focused look; cards get the root's highlight.
    EXPECT_FALSE(root->highlightVisible());
    press(scene, Qt::Key_Down);
    EXPECT_TRUE(root->highlightVisible());
    QQuickItem *card = scene.window()->activeFocusItem();
    EXPECT_EQ(root->highlightRect(), card->mapRectToItem(root, QRectF(0, 0, card->width(), card->height())));
}

TEST_F(TvFocus, SelectNavigatesByReplaceExceptOnTheHighlightedPill)
{
    test::QmlScene scene(tvScreen(0), QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QSignalSpy replaced(&ShellNavigation::instance(), &ShellNavigation::replaceRequested);
    QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);

    press(scene, Qt::Key_Right);
    ASSERT_EQ(focused(scene), "tvHeaderItem_0");
    press(scene, Qt::Key_Return); // the screen's own destination: nothing happens
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_EQ(haptics.count(), 0);

    press(scene, Qt::Key_Right);
    press(scene, Qt::Key_Right);
    press(scene, Qt::Key_Enter);
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0).at(0).toString(), "/library/watchlist");
    ASSERT_EQ(haptics.count(), 1);
    EXPECT_EQ(haptics.at(0).at(0).toString(), "selectionClick");

    press(scene, Qt::Key_Right);
    press(scene, Qt::Key_Space);
    ASSERT_EQ(replaced.count(), 2);
    EXPECT_EQ(replaced.at(1).at(0).toString(), "/library");

    QSignalSpy back(qobject_cast<RemoteFocusScope *>(scene.root()), &RemoteFocusScope::backRequested);
    press(scene, Qt::Key_Escape);
    press(scene, Qt::Key_Back);
    EXPECT_EQ(back.count(), 2);
}

TEST_F(TvFocus, WithoutHighlightEveryPillIsPlainAndNavigates)
{
    test::QmlScene scene(tvScreen(-1), QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    for (int i = 0; i < 4; ++i) {
        QQuickItem *pill = scene.find(QStringLiteral("tvHeaderItem_%1").arg(i));
        ASSERT_TRUE(pill);
        EXPECT_FALSE(pill->property("isSelected").toBool()) << i;
    }
    QSignalSpy replaced(&ShellNavigation::instance(), &ShellNavigation::replaceRequested);
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(scene.find("tvHeaderItem_0")));
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0).at(0).toString(), "/");
}

// An item with a long select: a short press selects on release, a press held half a second
// fires the long select alone (the key's repeats meanwhile change nothing); items without it
// select on key down. A header that may not take focus is passed over.
TEST_F(TvFocus, ALongSelectFiresAfterHalfASecondAndAShortPressSelectsOnRelease)
{
    test::QmlScene scene(R"(
        import QtQuick
        import Velmora.Core
        RemoteFocusRoot {
            TvHeaderWidget { focusable: false }
            Row {
                y: 220; spacing: 30
                Rectangle {
                    objectName: "card"
                    property int selects: 0
                    property int longSelects: 0
                    width: 200; height: 120
                    RemoteFocus.focusable: true
                    RemoteFocus.longSelect: true
                    RemoteFocus.onActivated: selects++
                    RemoteFocus.onLongActivated: longSelects++
                }
                Rectangle {
                    objectName: "plain"
                    property int selects: 0
                    width: 200; height: 120
                    RemoteFocus.focusable: true
                    RemoteFocus.onActivated: selects++
                }
            }
        })", QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *card = scene.find("card");
    press(scene, Qt::Key_Right);
    ASSERT_EQ(focused(scene), "card") << "the header takes no focus";

    // A tap: released at once, well inside the hold time however slow the machine.
    QTest::keyPress(scene.window(), Qt::Key_Return);
    EXPECT_EQ(card->property("selects").toInt(), 0) << "nothing before the key is released";
    QTest::keyRelease(scene.window(), Qt::Key_Return);
    EXPECT_EQ(card->property("selects").toInt(), 1);
    test::waitPastTimers(std::chrono::milliseconds(RemoteFocusScope::longSelectMs + 100));
    EXPECT_EQ(card->property("longSelects").toInt(), 0);

    // A hold: the key stays down for real time, an auto-repeat arriving meanwhile.
    QTest::keyPress(scene.window(), Qt::Key_Select);
    QTest::qWait(200);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Select, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(scene.window(), &repeat);
    EXPECT_TRUE(test::waitUntil([&] { return card->property("longSelects").toInt() == 1; }));
    QTest::keyRelease(scene.window(), Qt::Key_Select);
    EXPECT_EQ(card->property("selects").toInt(), 1) << "a long select fires nothing on release";
    EXPECT_EQ(card->property("longSelects").toInt(), 1);

    press(scene, Qt::Key_Right);
    QTest::keyPress(scene.window(), Qt::Key_Return);
    EXPECT_EQ(scene.find("plain")->property("selects").toInt(), 1) << "on key down";
    QTest::keyRelease(scene.window(), Qt::Key_Return);
    EXPECT_EQ(scene.find("plain")->property("selects").toInt(), 1);
}

// A TV page root that keeps focus: two rows of cards (the upper one's cards can be removed), a
// "See All" that opens a dialog with a root of its own, and an item that gives up focus.
const char *keptFocusScene = R"(
    import QtQuick
    import Velmora.Core
    RemoteFocusRoot {
        objectName: "root"
        keepsFocus: true
        function removeCard(index) { cards.remove(index) }
        Rectangle {
            objectName: "seeAll"
            property int opens: 0
            x: 900; y: 20; width: 120; height: 40
            RemoteFocus.focusable: true
            RemoteFocus.onActivated: { opens++; dialog.visible = true; dialogRoot.focusFirst() }
        }
        Column {
            y: 100; spacing: 40
            RemoteFocusRegion {
                objectName: "rowA"; width: 1200; height: 120
                Row {
                    spacing: 30
                    Repeater {
                        model: ListModel { id: cards; ListElement { n: 0 } ListElement { n: 1 } ListElement { n: 2 } ListElement { n: 3 } }
                        Rectangle {
                            required property int n
                            objectName: "a" + n
                            width: 200; height: 120
                            RemoteFocus.focusable: true
                        }
                    }
                }
            }
            RemoteFocusRegion {
                objectName: "rowB"; width: 1200; height: 120
                Row {
                    spacing: 30
                    Repeater {
                        model: 3
                        Rectangle {
                            objectName: "b" + index
                            property bool taking: true
                            width: 200; height: 120
                            RemoteFocus.focusable: taking
                        }
                    }
                }
            }
        }
        Item {
            id: dialog
            objectName: "dialog"
            visible: false
            anchors.fill: parent
            z: 10
            RemoteFocusRoot {
                id: dialogRoot
                anchors.fill: parent
                keepsFocus: true
                onBackRequested: dialog.visible = false
                Rectangle {
                    objectName: "startOver"
                    property int chosen: 0
                    x: 500; y: 300; width: 200; height: 50
                    RemoteFocus.focusable: true
                    RemoteFocus.onActivated: chosen++
                }
            }
        }
    })";

// A held select acts once even when the first press opened a dialog: the repeats that follow
// (as the X server sends them: presses flagged as repeats) and the release choose nothing in
// it; a fresh press does. A held back key leaves once.
TEST_F(TvFocus, AHeldSelectOpensTheDialogOnceAndChoosesNothingInIt)
{
    test::QmlScene scene(keptFocusScene, QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto *root = qobject_cast<RemoteFocusScope *>(scene.root());
    ASSERT_TRUE(root->focusItem(scene.find("seeAll")));
    QQuickItem *startOver = scene.find("startOver");

    QTest::keyPress(scene.window(), Qt::Key_Return);
    ASSERT_EQ(focused(scene), "startOver");
    for (int i = 0; i < 6; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(scene.window(), &repeat);
    }
    QTest::keyRelease(scene.window(), Qt::Key_Return);
    EXPECT_EQ(scene.find("seeAll")->property("opens").toInt(), 1);
    EXPECT_EQ(startOver->property("chosen").toInt(), 0) << "the held key chose nothing in the dialog";
    QTest::keyClick(scene.window(), Qt::Key_Return);
    EXPECT_EQ(startOver->property("chosen").toInt(), 1) << "a fresh press does";

    QSignalSpy back(root->findChild<RemoteFocusScope *>(), &RemoteFocusScope::backRequested);
    QTest::keyPress(scene.window(), Qt::Key_Escape);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(scene.window(), &repeat);
    }
    QTest::keyRelease(scene.window(), Qt::Key_Escape);
    EXPECT_EQ(back.count(), 1);
}

// Focus is never lost: a closed dialog gives it back to its opener, a removed card to its
// neighbour, an emptied row to the item focused before it, an item that stops taking focus to
// its neighbour; focus left on the page itself is taken back at once.
TEST_F(TvFocus, FocusGoesBackWhenWhatHeldItGoesAway)
{
    test::QmlScene scene(keptFocusScene, QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto *root = qobject_cast<RemoteFocusScope *>(scene.root());
    QQuickItem *dialog = scene.find("dialog");

    ASSERT_TRUE(root->focusItem(scene.find("a1")));
    press(scene, Qt::Key_Up);
    ASSERT_EQ(focused(scene), "seeAll");
    press(scene, Qt::Key_Return);
    ASSERT_EQ(focused(scene), "startOver");
    dialog->setVisible(false);
    EXPECT_TRUE(focusesSoon(scene, "seeAll")) << focused(scene).toStdString();

    press(scene, Qt::Key_Down);
    ASSERT_EQ(focused(scene), "a1");
    QMetaObject::invokeMethod(root, "removeCard", Q_ARG(QVariant, 1));
    EXPECT_TRUE(focusesSoon(scene, "a2")) << focused(scene).toStdString();
    press(scene, Qt::Key_Left);
    EXPECT_EQ(focused(scene), "a0") << "the row closed up around it";

    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(root, "removeCard", Q_ARG(QVariant, 0));
    EXPECT_TRUE(focusesSoon(scene, "seeAll")) << focused(scene).toStdString();

    press(scene, Qt::Key_Down);
    press(scene, Qt::Key_Left);
    ASSERT_EQ(focused(scene), "b1");
    scene.find("b1")->setProperty("taking", false);
    EXPECT_TRUE(focusesSoon(scene, "b2")) << focused(scene).toStdString();

    scene.find("b2")->setFocus(false);
    EXPECT_NE(focused(scene), "b2");
    EXPECT_TRUE(focusesSoon(scene, "b2")) << focused(scene).toStdString();
}

// A row whose model is rebuilt in another order (a title played moves to the front): the
// focus comes back to the card of the same record, not to the one now in its place, whether
// it returns from a dialog, stays in the row as it rebuilds, or comes back into the row.
TEST_F(TvFocus, FocusFollowsTheRecordWhenItsRowIsRebuiltInAnotherOrder)
{
    test::QmlScene scene(R"(
        import QtQuick
        import Velmora.Core
        RemoteFocusRoot {
            objectName: "root"
            keepsFocus: true
            // The row made anew with `first` at its front, the others in their order.
            // The same cards given each other's records (a model that moves its data, not its rows).
            function swapRecords(a, b) {
                const first = titles.get(a).name
                titles.setProperty(a, "name", titles.get(b).name)
                titles.setProperty(b, "name", first)
            }
            function bringToFront(first) {
                const names = [first]
                for (let i = 0; i < titles.count; ++i)
                    if (titles.get(i).name !== first)
                        names.push(titles.get(i).name)
                titles.clear()
                for (const name of names)
                    titles.append({name: name})
            }
            Rectangle {
                objectName: "seeAll"
                x: 60; y: 20; width: 120; height: 40
                RemoteFocus.focusable: true
                RemoteFocus.onActivated: { dialog.visible = true; dialogRoot.focusFirst() }
            }
            RemoteFocusRegion {
                y: 100; width: 1200; height: 120
                Item {
                    anchors.fill: parent
                    Repeater {
                        model: ListModel { id: titles; ListElement { name: "fightClub" } ListElement { name: "matrix" } ListElement { name: "inception" } }
                        Rectangle {
                            required property string name
                            required property int index
                            objectName: name
                            x: index * 230; width: 200; height: 120
                            RemoteFocus.focusable: true
                            RemoteFocus.key: name
                            RemoteFocus.onActivated: { dialog.visible = true; dialogRoot.focusFirst() }
                        }
                    }
                }
            }
            Item {
                id: dialog
                objectName: "dialog"
                visible: false
                anchors.fill: parent
                z: 10
                RemoteFocusRoot {
                    id: dialogRoot
                    anchors.fill: parent
                    keepsFocus: true
                    Rectangle { objectName: "chooser"; x: 500; y: 300; width: 200; height: 50; RemoteFocus.focusable: true }
                }
            }
        })", QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto *root = qobject_cast<RemoteFocusScope *>(scene.root());
    // The cards of the old order gone, as the event loop deletes them.
    const auto bringToFront = [&](const char *name) {
        QMetaObject::invokeMethod(root, "bringToFront", Q_ARG(QVariant, QString::fromLatin1(name)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The card of that record at that place in the row has the focus.
    const auto focusesCard = [&](const char *name, int place) {
        return test::waitUntil([&] {
            QQuickItem *item = scene.window()->activeFocusItem();
            return focused(scene) == QLatin1String(name) && item->x() == place * 230;
        }, std::chrono::seconds(3));
    };

    ASSERT_TRUE(root->focusItem(scene.find("matrix")));
    press(scene, Qt::Key_Return);
    ASSERT_EQ(focused(scene), "chooser");
    bringToFront("matrix");
    scene.find("dialog")->setVisible(false);
    EXPECT_TRUE(focusesCard("matrix", 0)) << "back from the dialog: " << focused(scene).toStdString();

    press(scene, Qt::Key_Right);
    ASSERT_EQ(focused(scene), "fightClub");
    bringToFront("inception");
    EXPECT_TRUE(focusesCard("fightClub", 2)) << "rebuilt under the focus: " << focused(scene).toStdString();

    press(scene, Qt::Key_Up);
    ASSERT_EQ(focused(scene), "seeAll");
    bringToFront("fightClub");
    press(scene, Qt::Key_Down);
    EXPECT_TRUE(focusesCard("fightClub", 0)) << "back into the row: " << focused(scene).toStdString();

    // Fight Club at the front, Inception next: the cards swap records under the dialog.
    press(scene, Qt::Key_Return);
    ASSERT_EQ(focused(scene), "chooser");
    QMetaObject::invokeMethod(root, "swapRecords", Q_ARG(QVariant, 0), Q_ARG(QVariant, 1));
    scene.find("dialog")->setVisible(false);
    EXPECT_TRUE(focusesCard("fightClub", 1)) << "the record moved to another card: " << focused(scene).toStdString();
    // And under the focus itself.
    QMetaObject::invokeMethod(root, "swapRecords", Q_ARG(QVariant, 1), Q_ARG(QVariant, 2));
    EXPECT_TRUE(focusesCard("fightClub", 2)) << "the focused card's record moved: " << focused(scene).toStdString();
}

// A row of the kit whose model moves the focused title to its front: while its page is covered
// by another (disabled, the focus on the page above), and while it holds the focus itself. The
// list view must not hand the focus to the card it once made current.
TEST_F(TvFocus, FocusStaysOnTheTitleItsRowMovesWhileCoveredOrFocused)
{
    test::QmlScene scene(R"(
        import QtQuick
        import Velmora.Core
        RemoteFocusRoot {
            objectName: "root"
            keepsFocus: true
            function cover() { home.enabled = false; details.visible = true }
            function uncover() { details.visible = false; home.enabled = true }
            function toFront(name) {
                for (let i = 0; i < titles.count; ++i)
                    if (titles.get(i).name === name)
                        titles.move(i, 0, 1)
            }
            FocusScope {
                id: home
                anchors.fill: parent
                focus: true
                MediaRow {
                    y: 100; width: 1200
                    title: "Continue Watching"
                    listHeight: 120
                    model: ListModel { id: titles; ListElement { name: "fightClub" } ListElement { name: "matrix" } ListElement { name: "inception" } }
                    delegate: Rectangle {
                        required property string name
                        objectName: name
                        width: 200; height: 120
                        RemoteFocus.focusable: true
                        RemoteFocus.key: name
                    }
                }
            }
            FocusScope {
                id: details
                visible: false
                anchors.fill: parent
                Rectangle { objectName: "watchNow"; x: 60; y: 400; width: 200; height: 50; RemoteFocus.focusable: true }
            }
        })", QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto *root = qobject_cast<RemoteFocusScope *>(scene.root());
    const auto call = [&](const char *method, const char *name = nullptr) {
        if (name)
            QMetaObject::invokeMethod(root, method, Q_ARG(QVariant, QString::fromLatin1(name)));
        else
            QMetaObject::invokeMethod(root, method);
    };
    // The focus on that card, at that place in the row, and still there a moment later.
    const auto focusesCard = [&](const char *name, int place) {
        const auto there = [&] {
            QQuickItem *item = scene.window()->activeFocusItem();
            return focused(scene) == QLatin1String(name) && std::abs(item->x() - place * 216) < 1;
        };
        return test::waitUntil(there, std::chrono::seconds(3)) && !test::waitUntil([&] { return !there(); }, std::chrono::milliseconds(200));
    };

    ASSERT_TRUE(root->focusItem(scene.find("matrix")));
    call("cover");
    ASSERT_TRUE(root->focusItem(scene.find("watchNow")));
    call("toFront", "matrix");
    call("uncover");
    EXPECT_TRUE(focusesCard("matrix", 0)) << "back to the covered row: " << focused(scene).toStdString();

    press(scene, Qt::Key_Right);
    press(scene, Qt::Key_Right);
    ASSERT_EQ(focused(scene), "inception");
    call("toFront", "inception");
    EXPECT_TRUE(focusesCard("inception", 0)) << "moved under the focus: " << focused(scene).toStdString();
}

// An item waiting to be shown for its autofocus can outlive its root (a page torn down item by
// item): showing it then asks nothing of the gone root.
TEST(RemoteFocusAutofocus, AnItemThatOutlivesItsRootForgetsIt)
{
    auto *scope = new RemoteFocusScope;
    QQuickItem item(scope);
    item.setVisible(false);
    scope->requestAutofocus(&item); // it cannot take focus yet: it waits
    ASSERT_EQ(item.findChildren<QObject *>(Qt::FindDirectChildrenOnly).size(), 1);

    item.setParentItem(nullptr);
    item.setParent(nullptr);
    delete scope;
    item.setVisible(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(item.findChildren<QObject *>(Qt::FindDirectChildrenOnly).size(), 0);
}

TEST(RemoteKeys, TheRemoteKeySet)
{
    for (int key : {Qt::Key_Select, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        EXPECT_TRUE(RemoteFocusScope::isSelectKey(key)) << key;
    for (int key : {Qt::Key_Escape, Qt::Key_Back})
        EXPECT_TRUE(RemoteFocusScope::isBackKey(key)) << key;
    EXPECT_TRUE(RemoteFocusScope::isContextMenuKey(Qt::Key_Menu));
    EXPECT_FALSE(RemoteFocusScope::isSelectKey(Qt::Key_A));
    EXPECT_FALSE(RemoteFocusScope::isBackKey(Qt::Key_Backspace));
}

} // namespace
} // namespace velmora
