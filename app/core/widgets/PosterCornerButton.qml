import QtQuick
import Velmora.Theme
import Velmora.Core

// The small round button in a poster's top right corner (remove a saved title: a filled
// bookmark; take a title out of a playlist: a cross). It springs when pressed and takes its
// own click, so the card's tap does not run.
Item {
    id: button

    property string icon: "close"
    property real iconFill: 0
    property string accessibleName: ""
    property real diameter: 30
    property real margin: 8

    signal clicked()

    anchors.top: parent ? parent.top : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.margins: margin
    width: diameter
    height: diameter
    z: 2
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: button.clicked()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.85
        haptics: false

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.62)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.18)

            SymbolIcon {
                anchors.centerIn: parent
                width: button.diameter * 0.58
                height: width
                name: button.icon
                fill: button.iconFill
                color: button.iconFill > 0 ? AppTheme.primary : "white"
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
}
