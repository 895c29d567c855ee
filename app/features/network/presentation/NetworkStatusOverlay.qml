import QtQuick
import QtQuick.Window
import Velmora.Theme
import Velmora.Core
import Velmora.Network
import Velmora.L10n
import Velmora.Services

// The application's outer frame around the update wrapper and the navigator: our own title
// bar (unless full screen), the connectivity banner near the bottom, the share confirmation,
// the minimum window size, and left-to-right layout for everything below, in every language.
Rectangle {
    id: overlay
    objectName: "networkStatusOverlay"

    property var router: null
    property NetworkBloc networkBloc: null
    property real safeAreaBottom: 0
    default property alias content: body.data
    readonly property alias bannerState: bannerState
    readonly property alias banner: banner
    readonly property bool isFullScreen: _isFullScreen
    property bool _isFullScreen: false

    color: AppTheme.background
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    // Every label of the window, sheets and dialogs included, runs and aligns left to right.
    LeftToRightParagraphs { window: overlay.Window.window }

    NetworkBannerState {
        id: bannerState
        networkBloc: overlay.networkBloc
        safeAreaInset: overlay.safeAreaBottom
        location: overlay.router && overlay.router.location !== undefined ? String(overlay.router.location) : "/"
    }

    // Window: full screen hides the title bar; a size below the minimum is grown to it.
    Connections {
        target: overlay.Window.window
        function onVisibilityChanged(visibility) { overlay._isFullScreen = visibility === Window.FullScreen }
        function onWidthChanged() { overlay._keepMinimumSize() }
        function onHeightChanged() { overlay._keepMinimumSize() }
    }
    function _keepMinimumSize() {
        const w = overlay.Window.window
        if (!w || w.visibility === Window.FullScreen || w.visibility === Window.Maximized)
            return
        const size = bannerState.atLeastMinimum(Qt.size(w.width, w.height))
        if (size.width !== w.width)
            w.width = size.width
        if (size.height !== w.height)
            w.height = size.height
    }

    CustomDesktopTitleBar {
        id: titleBar
        visible: !overlay._isFullScreen
        anchors { left: parent.left; right: parent.right; top: parent.top }
        z: 1
    }

    Item {
        id: stack
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.top: titleBar.visible ? titleBar.bottom : parent.top

        Item {
            id: body
            anchors.fill: parent
        }

        Rectangle {
            id: banner
            objectName: "networkBanner"
            readonly property bool offlineLook: bannerState.offline
            readonly property real bottomEdge: bannerState.bottomEdge
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - bottomEdge - height
            Behavior on y {
                NumberAnimation {
                    duration: Motion.duration(300)
                    easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
                }
            }
            width: bannerRow.implicitWidth + 36
            height: 44
            radius: height / 2
            color: offlineLook ? AppTheme.surfaceContainer : AppTheme.primaryForeground
            border.color: offlineLook ? AppTheme.outline : "transparent"
            border.width: offlineLook ? 1 : 0
            z: 2

            // A soft shadow under the capsule.
            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: -4
                radius: parent.radius
                color: Qt.rgba(0, 0, 0, 0.22)
            }

            Row {
                id: bannerRow
                anchors.centerIn: parent
                spacing: 10
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20; height: 20
                    name: banner.offlineLook ? "wifi_off" : "wifi"
                    color: banner.offlineLook ? AppTheme.textPrimary : "white"
                }
                Text {
                    objectName: "networkBannerText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: banner.offlineLook ? (L10n.noInternetConnection || "No internet connection")
                                             : (L10n.backOnline || "Back online")
                    color: banner.offlineLook ? AppTheme.textPrimary : "white"
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
            }
        }

        ShareToast {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: overlay.safeAreaBottom + (bannerState.tabRoot ? 150 : 80)
            z: 3
        }
    }
}
