import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n

// The mobile watchlist button: a bookmark and "Watchlist", or a filled bookmark and "In
// Watchlist" in the accent colour. The glyph springs in from half size, the label cross-fades,
// and the width change keeps the right edge in place.
Item {
    id: button
    objectName: "watchlistButton"

    property bool inWatchlist: false
    signal tapped()

    readonly property color _colour: inWatchlist ? AppTheme.primary : AppTheme.textPrimary

    implicitWidth: 16 + 21 + 8 + label.implicitWidth + 16
    implicitHeight: 52
    width: implicitWidth
    Behavior on width {
        NumberAnimation {
            duration: Motion.duration(320)
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.22, 1.0, 0.36, 1.0, 1.0, 1.0]
        }
    }

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: inWatchlist
    Accessible.name: inWatchlist ? L10n.inWatchlist : L10n.watchlist
    Accessible.onPressAction: button.tapped()
    Accessible.onToggleAction: button.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.95
        haptics: false

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: button.inWatchlist ? AppTheme.alpha(AppTheme.primary, 0.6) : AppTheme.outline
        }

        Row {
            anchors.centerIn: parent
            spacing: 8

            SymbolIcon {
                id: glyph
                anchors.verticalCenter: parent.verticalCenter
                width: 21
                height: 21
                name: "bookmark"
                fill: button.inWatchlist ? 1 : 0
                color: button._colour
                transformOrigin: Item.Center

                Connections {
                    target: button
                    function onInWatchlistChanged() { springIn.restart() }
                }
                ParallelAnimation {
                    id: springIn
                    NumberAnimation { target: glyph; property: "scale"; from: 0.5; to: 1; duration: Motion.duration(280); easing.type: Easing.OutBack }
                    NumberAnimation { target: glyph; property: "opacity"; from: 0; to: 1; duration: Motion.duration(280) }
                }
            }

            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: button.inWatchlist ? L10n.inWatchlist : L10n.watchlist
                color: button._colour
                font.pixelSize: 15
                font.weight: Font.DemiBold
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: label; property: "opacity"; to: 0; duration: Motion.duration(110) }
                        PropertyAction {}
                        NumberAnimation { target: label; property: "opacity"; to: 1; duration: Motion.duration(110) }
                    }
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: button.tapped()
        }
    }
}
