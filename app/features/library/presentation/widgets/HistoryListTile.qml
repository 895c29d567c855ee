import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Library

// One history record as a row of the mobile layouts: the poster, the title with a small
// remove cross, the rating/type/year line and two lines of overview. In selection mode the
// cross gives way to the selection mark and the frame shows the pick; a long press asks to
// pick the record.
Item {
    id: tile

    property var record: ({})
    property bool selectionMode: false
    property bool selected: false
    property bool removable: true

    signal tapped()
    signal longPressed()
    signal removeRequested()

    readonly property string _title: MediaTiles.title(record)

    objectName: "historyListTile"
    implicitHeight: 96
    Accessible.role: Accessible.Button
    Accessible.name: _title.length > 0 ? _title : L10n.untitled
    Accessible.checkable: selectionMode
    Accessible.checked: selected
    Accessible.onPressAction: tile.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.97

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: AppTheme.alpha(AppTheme.surfaceContainer, 0.85)
            border.width: tile.selected ? 1.4 : 0.8
            border.color: tile.selected ? AppTheme.primary : AppTheme.alpha(AppTheme.outline, 0.6)
            Behavior on border.color { ColorAnimation { duration: Motion.duration(200) } }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            pressAndHoldInterval: 500
            onClicked: tile.tapped()
            onPressAndHold: tile.longPressed()
        }

        CachedImage {
            id: poster
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            height: 76
            radius: 12
            source: MediaTiles.imagePath(tile.record, "poster_path")
            tmdbSize: "w185"
            decodeWidth: 160
            placeholderIcon: ""
        }

        Column {
            anchors.left: poster.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Item {
                width: parent.width
                height: 26

                Text {
                    anchors.left: parent.left
                    anchors.right: corner.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile._title.length > 0 ? tile._title : L10n.untitled
                    color: AppTheme.textPrimary
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Item {
                    id: corner
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26

                    Item {
                        id: removeButton
                        objectName: "historyRemoveButton"
                        anchors.fill: parent
                        visible: opacity > 0
                        opacity: tile.removable && !tile.selectionMode ? 1 : 0
                        scale: opacity > 0.5 ? 1 : 0.8
                        enabled: tile.removable && !tile.selectionMode
                        Behavior on opacity { NumberAnimation { duration: Motion.duration(220) } }
                        Behavior on scale { NumberAnimation { duration: Motion.duration(220); easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel } }
                        Accessible.role: Accessible.Button
                        Accessible.name: L10n.remove
                        Accessible.onPressAction: tile.removeRequested()

                        Pressable {
                            anchors.fill: parent
                            pressedScale: 0.8
                            haptics: false

                            SymbolIcon {
                                anchors.centerIn: parent
                                width: 18
                                height: 18
                                name: "close"
                                color: AppTheme.textSecondary
                            }

                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: tile.removeRequested()
                            }
                        }
                    }

                    SelectionBadge {
                        anchors.centerIn: parent
                        visible: opacity > 0
                        opacity: tile.selectionMode ? 1 : 0
                        scale: tile.selectionMode ? 1 : 0.8
                        selected: tile.selected
                        Behavior on opacity { NumberAnimation { duration: Motion.duration(220) } }
                        Behavior on scale { NumberAnimation { duration: Motion.duration(220); easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel } }
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 4

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    visible: (tile.record.vote_average || 0) > 0
                    name: "star"
                    fill: 1
                    color: "#F5C518"
                }

                Text {
                    objectName: "historyMeta"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 18
                    text: LibraryLabels.msg.meta(tile.record, false, true)
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }

            Text {
                width: parent.width
                text: tile.record.overview ? tile.record.overview : L10n.noSynopsisAvailable
                color: AppTheme.alpha(AppTheme.textSecondary, 0.85)
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
