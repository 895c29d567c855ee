import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Library

// The mobile library's resume card for the newest history record: its backdrop (else its
// poster) darkening towards the bottom, the title with its episode or type, a play button and
// the progress growing into place. The whole card is one tap target.
Item {
    id: cover

    property var record: ({})
    signal tapped()

    readonly property string _title: MediaTiles.title(record)

    objectName: "heroContinueWatchingCover"
    implicitHeight: 200
    Accessible.role: Accessible.Button
    Accessible.name: L10n.playLabel + " " + (_title.length > 0 ? _title : L10n.untitled)
    Accessible.onPressAction: cover.tapped()

    Pressable {
        anchors.fill: parent
        pressedScale: 0.98

        Rectangle {
            id: frame
            anchors.fill: parent
            radius: 22
            color: AppTheme.surfaceElevated
            clip: true

            CachedImage {
                anchors.fill: parent
                radius: 22
                source: MediaTiles.imagePath(cover.record, "backdrop_path") || MediaTiles.imagePath(cover.record, "poster_path")
                tmdbSize: MediaTiles.imagePath(cover.record, "backdrop_path") ? "w1280" : "w500"
                placeholderIcon: ""
                fallbackIcon: ""
            }

            Rectangle {
                anchors.fill: parent
                radius: 22
                gradient: Gradient {
                    GradientStop { position: 0.3; color: "transparent" }
                    GradientStop { position: 1.0; color: AppTheme.alpha(AppTheme.background, 0.95) }
                }
            }

            Item {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 18
                height: 62

                Column {
                    anchors.left: parent.left
                    anchors.right: play.left
                    anchors.rightMargin: 14
                    anchors.bottom: progress.top
                    anchors.bottomMargin: 12
                    spacing: 2

                    Text {
                        width: parent.width
                        text: cover._title.length > 0 ? cover._title : L10n.untitled
                        color: "white"
                        font.pixelSize: 20
                        font.weight: Font.ExtraBold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }

                    Text {
                        objectName: "heroSubtitle"
                        width: parent.width
                        text: LibraryLabels.msg.resumeCover(cover.record)
                        color: Qt.rgba(1, 1, 1, 0.75)
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                }

                Rectangle {
                    id: play
                    anchors.right: parent.right
                    anchors.bottom: progress.top
                    anchors.bottomMargin: 8
                    width: 46
                    height: 46
                    radius: 23
                    color: AppTheme.primary

                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        name: "play_arrow"
                        fill: 1
                        color: AppTheme.onPrimary
                    }
                }

                ProgressLine {
                    id: progress
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 4.5
                    grows: true
                    value: cover.record.progress || 0
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: cover.tapped()
        }
    }
}
