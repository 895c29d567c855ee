// Every sheet and dialog through the kit's frames, opened as the user opens it over a page:
// a click on its rows and buttons reaches nothing beneath it, and at the smallest and at a
// large window its last control lies inside the window or is reached by scrolling.

#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "settings_scene_support.h"

#include <QTest>

#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

// The settings page, which opens its sheets from its tiles, the kit's frames and the dialogs of
// other pages, and above the page (below every popup) a layer that counts what reaches it.
const QByteArray sheetsOverAPage = R"(
    import QtQuick
    import Velmora.Core
    import Velmora.SettingsScreens
    import Velmora.DownloadsScreens as Downloads
    import Velmora.Library as Library
    import Velmora.VersionManager
    Item {
        id: root
        property QtObject settingsBloc: null
        property QtObject libraryBloc: null
        property QtObject watchlistBloc: null
        property QtObject downloads: null
        property int beneathPresses: 0
        property int beneathTaps: 0
        property alias beneathActive: beneath.enabled

        // In the focus root the application lays every page in.
        RemoteFocusRoot {
            anchors.fill: parent
            SettingsScreen {
                anchors.fill: parent
                settingsBloc: root.settingsBloc
                libraryBloc: root.libraryBloc
                watchlistBloc: root.watchlistBloc
                downloads: root.downloads
            }
        }

        // A tap handler, as the page's tiles take their taps (a press no item under a popup
        // takes reaches every handler beneath it).
        Item {
            id: beneath
            anchors.fill: parent
            enabled: false
            TapHandler {
                onTapped: root.beneathTaps++
                onPressedChanged: if (pressed) root.beneathPresses++
            }
        }

        // A row that closes its sheet from a tap handler, as the download quality rows do.
        ModalSheet {
            id: kitSheet
            objectName: "kitSheet"
            Pressable {
                objectName: "kitTapRow"
                width: parent.width
                height: 64
                Rectangle { anchors.fill: parent; radius: 16; color: "gray" }
                TapHandler { onTapped: kitSheet.close() }
            }
        }
        Downloads.DeleteDownloadDialog { title: "Fight Club" }
        Library.ConfirmDialog {
            objectName: "historyQuestion"
            title: "Clear watch history?"
            message: "Every title you watched is removed from your history."
            confirmText: "Clear"
            destructive: true
        }
        // Taller than any window: it scrolls.
        Library.ConfirmDialog {
            objectName: "longQuestion"
            title: "Clear watch history?"
            message: Array(80).join("Every title you watched is removed from your history. ")
            confirmText: "Clear"
        }
        UpdateDialog {}
    })";

struct Case {
    const char *name;
    // A tile of the settings page, or a popup of the scene opened by name.
    const char *tile;
    const char *popup;
    // The control the user clicks, and the control that comes last in the popup.
    const char *control;
    const char *last;
};

const Case cases[] = {
    {"theme sheet", "themeTile", nullptr, "choice_1", "choice_2"},
    {"accent sheet", "accentTile", nullptr, "choice_3", "choice_5"},
    {"preferred server sheet", "serverTile", nullptr, "choice_0", "choice_3"},
    {"auto-delete sheet", "autoDeleteTile", nullptr, "choice_2", "choice_2"},
    {"backup sheet", "backupTile", nullptr, "exportRow", "restoreRow"},
    {"storage sheet", "storageTile", nullptr, "clearButton", "downloadsRow"},
    {"community sheet", "communityTile", nullptr, "maybeLaterButton", "joinTelegramButton"},
    {"a sheet's tap handler row", nullptr, "kitSheet", "kitTapRow", "kitTapRow"},
    {"delete download dialog", nullptr, "deleteDownloadDialog", "confirmDeleteButton", "confirmDeleteButton"},
    {"history question", nullptr, "historyQuestion", "confirmDialogConfirm", "confirmDialogConfirm"},
    {"update dialog", nullptr, "updateDialog", "updateLaterButton", "updateNowButton"},
    {"a question taller than the window", nullptr, "longQuestion", "confirmDialogConfirm", "confirmDialogConfirm"},
};

class SheetKit : public SettingsSceneTest {
protected:
    void open(const Case &c)
    {
        scene->root()->setProperty("beneathActive", false);
        if (c.tile) {
            click(c.tile);
        } else {
            QObject *shown = popup(QString::fromLatin1(c.popup));
            ASSERT_TRUE(shown) << c.popup;
            QMetaObject::invokeMethod(shown, "open");
        }
        ASSERT_TRUE(waitUntil([&] { return item(QString::fromLatin1(c.control)) && popupsAtRest(); })) << c.name;
        ASSERT_TRUE(atRest()) << c.name;
    }
    void closeAll()
    {
        for (int i = 0; i < 3 && !noPopupShown(); ++i) {
            QTest::keyClick(scene->window(), Qt::Key_Escape);
            waitUntil([&] { return popupsAtRest(); });
        }
        ASSERT_TRUE(waitUntil([&] { return noPopupShown(); })) << "a popup stays open";
    }
    int beneath(const char *counter) const { return scene->root()->property(counter).toInt(); }
    std::string focusedName() const
    {
        QQuickItem *focused = scene->window()->activeFocusItem();
        return focused ? focused->objectName().toStdString() : std::string();
    }
    // Tab until the named control has the focus.
    bool tabTo(const char *name)
    {
        for (int i = 0; i < 30 && focusedName() != name; ++i)
            QTest::keyClick(scene->window(), Qt::Key_Tab);
        return focusedName() == name;
    }
};

TEST_F(SheetKit, AClickOnASheetOrDialogReachesNothingBeneathIt)
{
    show(sheetsOverAPage, {1280, 800});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c);
        QQuickItem *control = item(QString::fromLatin1(c.control));
        ASSERT_TRUE(control);
        QmlScene::scrollIntoView(control);
        ASSERT_TRUE(waitSettledInWindow(scene->window(), control, std::chrono::seconds(5)));
        scene->root()->setProperty("beneathActive", true);
        QTest::mouseClick(scene->window(), Qt::LeftButton, {}, scene->centreOf(control));
        // Whatever the click did (a sheet closing, a question opening) has come to rest.
        ASSERT_TRUE(atRest());
        EXPECT_EQ(beneath("beneathPresses"), 0);
        EXPECT_EQ(beneath("beneathTaps"), 0);
        scene->root()->setProperty("beneathActive", false);
        closeAll();
        for (const char *counter : {"beneathPresses", "beneathTaps"})
            scene->root()->setProperty(counter, 0);
    }
    // The layer counts what reaches it: a click with no popup open is seen.
    scene->root()->setProperty("beneathActive", true);
    QTest::mouseClick(scene->window(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_TRUE(waitUntil([&] { return beneath("beneathPresses") == 1 && beneath("beneathTaps") == 1; }));
}

// With the entrances running, as a user sees them: a sheet whose content grows while it rises
// still ends inside the window.
TEST_F(SheetKit, TheLastControlOfEverySheetAndDialogIsInsideTheWindowOrReachedByScrolling)
{
    Motion::instance().setDisableAnimations(false);
    for (const QSize size : {QSize(1060, 640), QSize(1600, 1000)}) {
        show(sheetsOverAPage, size);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            open(c);
            QQuickItem *last = item(QString::fromLatin1(c.last));
            ASSERT_TRUE(last);
            // Scrolled as far as its sheet or dialog scrolls.
            QmlScene::scrollIntoView(last);
            ASSERT_TRUE(waitForFrame(scene->window()));
            const QRectF area = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
            EXPECT_GE(area.top(), 0);
            EXPECT_LE(area.bottom(), size.height());
            for (QQuickItem *view = last->parentItem(); view; view = view->parentItem()) {
                if (!view->inherits("QQuickFlickable") || !view->clip())
                    continue;
                const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
                EXPECT_GE(area.top(), shown.top() - 1);
                EXPECT_LE(area.bottom(), shown.bottom() + 1);
                EXPECT_LE(shown.bottom(), size.height());
            }
            closeAll();
        }
    }
}

// Every icon of the backup and storage sheets that sits on a disc of its own stands 3:1 apart
// from it, in the light theme with the lightest accent too.
TEST_F(SheetKit, IconsOnTheirDiscsStandThreeToOneApartInEveryTheme)
{
    const struct {
        const char *tile;
        int discs;   // the icons on discs the sheet shows
    } sheets[] = {{"backupTile", 2}, {"storageTile", 2}};
    show(sheetsOverAPage, {1280, 800});
    for (const bool dark : {false, true}) {
        AppTheme::updateThemeColors(dark, accentColorByName(QStringLiteral("Neon Green")));
        for (const auto &sheet : sheets) {
            SCOPED_TRACE(std::string(sheet.tile) + (dark ? " dark" : " light"));
            click(sheet.tile);
            ASSERT_TRUE(atRest());
            QQuickItem *panel = item(QStringLiteral("sheetPanel"));
            ASSERT_TRUE(panel);
            const QColor card = panel->property("color").value<QColor>();
            int checked = 0;
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
                for (QQuickItem *child : at->childItems()) {
                    walk(child);
                    QQuickItem *disc = child->parentItem();
                    if (!child->inherits("velmora::SymbolIcon") || !child->isVisible() || !disc->inherits("QQuickRectangle"))
                        continue;
                    const QColor fill = disc->property("color").value<QColor>();
                    if (fill.alpha() == 0)
                        continue;
                    const QColor under = blendOver(fill, fill.alphaF(), card);
                    const QColor icon = child->property("color").value<QColor>();
                    EXPECT_GE(contrastRatio(icon, under), iconContrast) << child->property("name").toString().toStdString();
                    ++checked;
                }
            };
            walk(panel);
            EXPECT_EQ(checked, sheet.discs);
            closeAll();
        }
    }
    AppTheme::updateThemeColors(true, defaultAccentColor());
}


// A key pressed while a sheet fades out, as a busy machine delivers it right after the choice:
// Tab moves on from the tile that opened the sheet, and the sheet, once closed, leaves the focus
// there (it went round the closing sheet's rows, and the closed sheet took it back to the tile).
TEST_F(SheetKit, TabWhileASheetClosesMovesOnFromTheTileThatOpenedIt)
{
    Motion::instance().setDisableAnimations(false);
    show(sheetsOverAPage, {1060, 640});
    const struct {
        const char *tile;
        const char *choice;
        const char *next;
    } rows[] = {
        {"themeTile", "choice_1", "accentTile"},
        {"accentTile", "choice_3", "languageTile"},
        {"serverTile", "choice_0", "audioTile"},
        {"autoDeleteTile", "choice_2", "backupTile"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tile);
        ASSERT_TRUE(tabTo(row.tile));
        QTest::keyClick(scene->window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return item(QString::fromLatin1(row.choice)) && popupsAtRest(); }));
        ASSERT_TRUE(tabTo(row.choice));
        QTest::keyClick(scene->window(), Qt::Key_Return);
        ASSERT_FALSE(popupsAtRest()) << "the sheet is fading out";
        QTest::keyClick(scene->window(), Qt::Key_Tab);
        EXPECT_EQ(focusedName(), row.next);
        ASSERT_TRUE(waitUntil([&] { return noPopupShown(); }));
        EXPECT_EQ(focusedName(), row.next) << "after the sheet closed";
    }
}

} // namespace
