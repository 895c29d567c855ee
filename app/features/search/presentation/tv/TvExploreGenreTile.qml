import QtQuick
import Velmora.Theme
import Velmora.Core

// An explore genre on TV: its glyph and name on a tile that turns white under the remote's
// focus. With `stopsDown` the Down key does nothing here (the grid's last row).
Item {
    id: tile

    property string name: ""
    property string icon: ""
    property bool stopsDown: false
    signal chosen()

    readonly property bool focused: activeFocus
    readonly property color contentColor: focused ? "#0A0F0D" : AppTheme.textPrimary

    objectName: "tvExploreGenreTile"
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: tile.chosen()
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: tile.chosen()
    Keys.onDownPressed: event => event.accepted = tile.stopsDown

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: tile.focused ? Qt.rgba(1, 1, 1, 0.95) : Qt.rgba(1, 1, 1, 0.06)
        border.width: 1
        border.color: tile.focused ? "white" : Qt.rgba(1, 1, 1, 0.12)
    }

    SymbolIcon {
        id: glyph
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        name: tile.icon
        fill: 1
        color: tile.contentColor
    }

    Text {
        anchors.left: glyph.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: tile.name
        color: tile.contentColor
        font.pixelSize: 16
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tile.chosen()
    }
}
