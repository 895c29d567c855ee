import QtQuick
import Velmora.L10n
import Velmora.Core

// One record of the TV history grid: its poster filling the tile (a dim film glyph without
// one), a white frame while focused, and in selection mode a mark at the top right with a light
// veil over a picked tile.
Item {
    id: tile

    property var record: ({})
    property bool selectionMode: false
    property bool selected: false

    signal activated()

    readonly property string _title: MediaTiles.title(record)

    objectName: "tvHistoryPosterTile"
    Accessible.role: Accessible.Button
    Accessible.name: _title.length > 0 ? _title : L10n.untitled
    Accessible.checkable: selectionMode
    Accessible.checked: selected
    Accessible.onPressAction: tile.activated()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: tile.activated()

    CachedImage {
        anchors.fill: parent
        radius: 12
        source: MediaTiles.imagePath(tile.record, "poster_path")
        tmdbSize: "w342"
        decodeWidth: 200
        fade: false
        placeholderColor: Qt.rgba(1, 1, 1, 0.06)
    }

    Rectangle {
        objectName: "selectionVeil"
        anchors.fill: parent
        radius: 12
        visible: tile.selectionMode && tile.selected
        color: Qt.rgba(1, 1, 1, 0.28)
    }

    SelectionBadge {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        visible: tile.selectionMode
        diameter: 26
        selected: tile.selected
        selectedColor: "white"
        checkColor: "#101010"
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: tile.activeFocus ? 2.5 : 0
        border.color: "white"
    }

    TapHandler {
        onTapped: tile.activated()
    }
}
