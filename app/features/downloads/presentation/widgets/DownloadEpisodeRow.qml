import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.DownloadsScreens

// One finished download inside its group: poster, the episode line (or the title), the base
// title of a series, the quality, size and subtitle chips, the subtitle bar while a fetch
// runs, and the play and delete buttons. A tap on the row plays it.
Item {
    id: row

    // One map of the group's `episodes` (DownloadsView).
    property var episode: ({})
    signal playRequested()
    signal deleteRequested()
    signal subtitlesRequested()

    objectName: "downloadEpisodeRow"
    implicitHeight: Math.max(68, info.implicitHeight) + 20
    Accessible.role: Accessible.ListItem
    Accessible.name: episode.title || ""

    TapHandler { onTapped: row.playRequested() }

    DownloadPoster {
        id: poster
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 46
        height: 68
        radius: 8
        source: row.episode.posterUrl || ""
    }

    Column {
        id: info
        anchors.left: poster.right
        anchors.leftMargin: 12
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Text {
            objectName: "episodeRowTitle"
            width: parent.width
            text: row.episode.title || ""
            color: AppTheme.textPrimary
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: row.episode.subtitle || ""
            color: AppTheme.textSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        Flow {
            width: parent.width
            spacing: 6
            QualityBadge { text: row.episode.quality || ""; visible: text.length > 0; y: 3 }
            Row {
                height: 26
                spacing: 4
                SymbolIcon { width: 14; height: 14; name: "hard_drive"; color: AppTheme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                Text { text: row.episode.fileSize || ""; color: AppTheme.textSecondary; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
            }
            SubtitleActionChip {
                maxWidth: parent.width
                count: row.episode.subtitleCount || 0
                running: row.episode.subtitleRunning === true
                totalKnown: row.episode.subtitleTotalKnown === true
                progress: row.episode.subtitleProgress || 0
                label: row.episode.subtitleChipLabel || ""
                countOnly: row.episode.subtitleCountOnly === true
                onTapped: {
                    Haptics.lightImpact()
                    row.subtitlesRequested()
                }
            }
        }
        SubtitleProgressBar {
            width: parent.width
            visible: row.episode.subtitleTotalKnown === true
            progress: row.episode.subtitleProgress || 0
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        RoundIconButton {
            objectName: "playDownloadButton"
            icon: "play_arrow"
            iconColor: AppTheme.onPrimary
            fillColor: AppTheme.primary
            accessibleName: L10n.playLabel
            onTapped: row.playRequested()
        }
        RoundIconButton {
            objectName: "deleteDownloadButton"
            icon: "delete"
            iconColor: "#FF5252"
            fillColor: AppTheme.alpha("#FF5252", 0.12)
            accessibleName: L10n.delete_
            onTapped: row.deleteRequested()
        }
    }
}
