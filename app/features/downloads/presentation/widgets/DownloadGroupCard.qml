pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.DownloadsScreens

// The finished downloads of one title and season: a header (poster, title, kind badge,
// summary, size and subtitle count, a chevron) that opens and closes the card, and the
// card's rows below a divider while it is open. The height follows over 280 ms.
Rectangle {
    id: card

    property string title: ""
    property string posterUrl: ""
    property string badge: ""
    property string summary: ""
    property string sizeText: ""
    property int subtitleCount: 0
    property bool expanded: false
    property var episodes: []
    signal toggleRequested()
    signal playRequested(string storageKey)
    signal deleteRequested(string storageKey)
    signal subtitlesRequested(string storageKey)

    objectName: "downloadGroupCard"
    implicitHeight: header.height + (expanded ? rows.implicitHeight + 1 : 0)
    height: implicitHeight
    Behavior on height { NumberAnimation { duration: Motion.duration(280); easing.type: Easing.OutCubic } }
    radius: 20
    clip: true
    color: AppTheme.surfaceContainer
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.outline, 0.4)

    Pressable {
        id: header
        objectName: "groupHeader"
        width: parent.width
        height: 96
        pressedScale: 0.98
        haptics: false
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: card.title
        Accessible.onPressAction: card.toggleRequested()
        Keys.onReturnPressed: card.toggleRequested()
        Keys.onSpacePressed: card.toggleRequested()

        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: 18
            color: "transparent"
            border.width: header.activeFocus ? 2 : 0
            border.color: AppTheme.textPrimary
        }

        DownloadPoster {
            id: poster
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 72
            decodeWidth: 124
            source: card.posterUrl
        }

        Column {
            anchors.left: poster.right
            anchors.leftMargin: 14
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Text {
                objectName: "groupTitle"
                width: parent.width
                text: card.title
                color: AppTheme.textPrimary
                font.pixelSize: 16
                font.weight: Font.Bold
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Row {
                width: parent.width
                spacing: 8
                QualityBadge { text: card.badge }
                Text {
                    objectName: "groupSummary"
                    width: parent.width - x
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.summary
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
            Row {
                spacing: 4
                SymbolIcon { width: 14; height: 14; name: "hard_drive"; color: AppTheme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "groupSize"
                    text: card.sizeText
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
                Item { width: 8; height: 1; visible: card.subtitleCount > 0 }
                SymbolIcon { visible: card.subtitleCount > 0; width: 14; height: 14; name: "subtitles"; color: AppTheme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    visible: card.subtitleCount > 0
                    text: card.subtitleCount
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        SymbolIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            name: "chevron_right"
            color: AppTheme.textSecondary
            rotation: card.expanded ? 90 : 0
            Behavior on rotation { NumberAnimation { duration: Motion.duration(220) } }
        }

        TapHandler {
            onTapped: {
                Haptics.lightImpact()
                card.toggleRequested()
            }
        }
    }

    Column {
        id: rows
        y: header.height
        width: parent.width
        visible: card.expanded || card.height > header.height + 1

        Rectangle { width: parent.width; height: 1; color: AppTheme.alpha(AppTheme.outline, 0.5) }

        Repeater {
            model: card.episodes
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: rows.width

                Rectangle {
                    visible: entry.index > 0
                    x: 72
                    width: parent.width - 86
                    height: 1
                    color: AppTheme.alpha(AppTheme.outline, 0.3)
                }
                DownloadEpisodeRow {
                    width: parent.width
                    episode: entry.modelData
                    onPlayRequested: card.playRequested(entry.modelData.storageKey)
                    onDeleteRequested: card.deleteRequested(entry.modelData.storageKey)
                    onSubtitlesRequested: card.subtitlesRequested(entry.modelData.storageKey)
                }
            }
        }
    }
}
