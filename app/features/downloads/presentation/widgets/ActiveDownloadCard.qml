import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.DownloadsScreens

// One running download: poster, title, the episode line of a series, quality, speed and
// percent, a 6 px bar and the size line, and the round cancel button. The texts come with
// the row; the card only draws them.
Rectangle {
    id: card

    property string title: ""
    property string posterUrl: ""
    property string quality: ""
    property string seasonEpisode: ""
    property string speedText: ""
    property string percentText: ""
    property string progressLabel: ""
    property real progress: 0
    // The progress sheet shows a moving bar until the first bytes arrive.
    property bool indeterminate: false
    property real posterWidth: 60
    signal cancelRequested()

    objectName: "activeDownloadCard"
    implicitHeight: Math.max(posterWidth * 1.5, column.implicitHeight) + 24
    radius: 18
    color: AppTheme.surfaceContainer
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.outline, 0.4)
    Accessible.role: Accessible.ListItem
    Accessible.name: title + ", " + percentText

    DownloadPoster {
        id: poster
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: card.posterWidth
        height: card.posterWidth * 1.5
        source: card.posterUrl
    }

    Column {
        id: column
        anchors.left: poster.right
        anchors.leftMargin: 12
        anchors.right: cancel.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            width: parent.width
            text: card.title
            color: AppTheme.textPrimary
            font.pixelSize: 15
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: card.seasonEpisode.length > 0
            text: card.seasonEpisode
            color: AppTheme.textSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        Item {
            width: parent.width
            height: 20
            Row {
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter
                QualityBadge { text: card.quality; visible: card.quality.length > 0 }
                SymbolIcon {
                    visible: card.speedText.length > 0
                    width: 14; height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "download"
                    color: AppTheme.textSecondary
                }
                Text {
                    objectName: "speedText"
                    visible: card.speedText.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.speedText
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                }
            }
            Text {
                objectName: "percentText"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.percentText
                color: AppTheme.primary
                font.pixelSize: 13
                font.weight: Font.Bold
            }
        }
        Rectangle {
            id: track
            width: parent.width
            height: 6
            radius: 3
            clip: true
            color: AppTheme.alpha(AppTheme.textSecondary, 0.18)
            Rectangle {
                objectName: "progressFill"
                visible: !card.indeterminate
                width: track.width * Math.max(0, Math.min(1, card.progress))
                height: parent.height
                radius: 3
                color: AppTheme.primary
                Behavior on width { NumberAnimation { duration: Motion.duration(200) } }
            }
            Rectangle {
                visible: card.indeterminate
                width: track.width * 0.3
                height: parent.height
                radius: 3
                color: AppTheme.primary
                NumberAnimation on x {
                    running: card.indeterminate && !Motion.disableAnimations
                    from: -track.width * 0.3
                    to: track.width
                    duration: 1200
                    loops: Animation.Infinite
                }
            }
        }
        Text {
            objectName: "progressLabel"
            width: parent.width
            visible: text.length > 0
            text: card.progressLabel
            color: AppTheme.textSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }

    Pressable {
        id: cancel
        objectName: "cancelDownloadButton"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        pressedScale: 0.92
        haptics: false
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: L10n.cancel
        Accessible.onPressAction: card.cancelRequested()
        Keys.onReturnPressed: card.cancelRequested()
        Keys.onSpacePressed: card.cancelRequested()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: AppTheme.alpha("#FF5252", 0.12)
            border.width: cancel.activeFocus ? 2 : 0
            border.color: AppTheme.textPrimary
            SymbolIcon {
                anchors.centerIn: parent
                width: 20; height: 20
                name: "close"
                color: "#FF5252"
            }
        }
        TapHandler { onTapped: card.cancelRequested() }
    }
}
