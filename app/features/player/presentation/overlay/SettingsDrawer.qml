import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.PlayerOverlay

// The settings drawer of the desktop and mobile layouts: a 380 px glass panel sliding in from
// the right edge over a dimmed page; a tap beside it closes it. Its pages (the main page, the
// player's lists, subtitles, subtitle style, speed) cross-fade as the page name changes; it
// shows the model's values and reports every choice to it.
Item {
    id: drawer
    objectName: "settingsDrawer"

    required property PlayerOverlayModel overlay
    property Item backdrop: null
    readonly property bool open: overlay.settingsOpen
    readonly property real panelWidth: Math.min(380, width)
    readonly property string page: overlay.settingsPage
    // The last list page shown.
    property string listPage: ""
    onPageChanged: if (isChoicePage(page)) listPage = page
    Component.onCompleted: if (isChoicePage(page)) listPage = page

    visible: open || panel.x < width

    MouseArea {
        objectName: "drawerScrim"
        anchors.fill: parent
        enabled: drawer.open
        onClicked: drawer.overlay.closeSettings()
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: drawer.open ? 0.35 : 0
            Behavior on opacity { NumberAnimation { duration: Motion.duration(250) } }
        }
    }

    Item {
        id: panel
        objectName: "settingsPanel"
        width: drawer.panelWidth
        height: parent.height
        x: drawer.open ? drawer.width - width : drawer.width
        Behavior on x { NumberAnimation { duration: Motion.duration(250); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.panel } }

        // Taps on the panel stay in it.
        MouseArea { anchors.fill: parent }

        AdaptiveGlass {
            id: glass
            anchors.fill: parent
            topLeftRadius: 24
            bottomLeftRadius: 24
            topRightRadius: 0
            bottomRightRadius: 0
            backdrop: DevicePerf.reduceEffects ? null : drawer.backdrop
            blurStrength: 18
            // Without the blurred picture under it, the controls beneath must not show through.
            fillColor: Qt.rgba(0.04, 0.04, 0.05, glass.blurred ? 0.86 : 0.96)
            borderColor: Qt.rgba(1, 1, 1, 0.1)
        }

        // One page of each kind; a list page keeps the list it showed while it fades out.
        Item {
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            clip: true

            DrawerPage {
                anchors.fill: parent
                shown: drawer.page === "main"
                fromLeft: true
                SettingsMainPage {
                    anchors.fill: parent
                    overlay: drawer.overlay
                }
            }
            DrawerPage {
                anchors.fill: parent
                shown: drawer.page === "subtitles"
                SubtitlesPage {
                    anchors.fill: parent
                    overlay: drawer.overlay
                }
            }
            DrawerPage {
                anchors.fill: parent
                shown: drawer.page === "subtitleStyle"
                SubtitleStylePage {
                    anchors.fill: parent
                    overlay: drawer.overlay
                }
            }
            DrawerPage {
                anchors.fill: parent
                shown: drawer.isChoicePage(drawer.page)
                SettingsChoicePage {
                    anchors.fill: parent
                    overlay: drawer.overlay
                    page: drawer.listPage
                }
            }
        }
    }

    function isChoicePage(name) {
        return name !== "main" && name !== "subtitles" && name !== "subtitleStyle"
    }
}
