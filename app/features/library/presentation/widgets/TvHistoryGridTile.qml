import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Library

// One history record in the TV library's grid: the poster (else the backdrop) at the left,
// the title, the rating/season/year line and two lines of overview. A remote-control
// focusable item: a light fill and a white frame while focused.
Item {
    id: tile

    property var record: ({})
    readonly property bool focusedLook: activeFocus

    signal activated()

    readonly property string _title: MediaTiles.title(record)
    readonly property string _poster: MediaTiles.imagePath(record, "poster_path")

    objectName: "tvHistoryGridTile"
    Accessible.role: Accessible.Button
    Accessible.name: _title.length > 0 ? _title : L10n.untitled
    Accessible.onPressAction: tile.activated()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: tile.activated()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: tile.focusedLook ? Qt.rgba(1, 1, 1, 0.14) : AppTheme.surfaceContainer
        border.width: tile.focusedLook ? 2 : 1
        border.color: tile.focusedLook ? "white" : Qt.rgba(1, 1, 1, 0.08)
    }

    CachedImage {
        id: poster
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 65
        height: Math.min(96, tile.height - 16)
        radius: 8
        source: tile._poster || MediaTiles.imagePath(tile.record, "backdrop_path")
        tmdbSize: tile._poster ? "w185" : "w300"
        fade: false
        placeholderIcon: ""
    }

    Column {
        anchors.left: poster.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Text {
            width: parent.width
            text: tile._title.length > 0 ? tile._title : L10n.untitled
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Row {
            width: parent.width
            spacing: 4

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                visible: (tile.record.vote_average || 0) > 0
                name: "star"
                fill: 1
                color: "#F5C518"
            }

            Text {
                objectName: "tvHistoryMeta"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20
                text: LibraryLabels.msg.meta(tile.record, true, true)
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }

        Text {
            width: parent.width
            text: tile.record.overview ? tile.record.overview : L10n.noSynopsisAvailable
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    TapHandler {
        onTapped: tile.activated()
    }
}
