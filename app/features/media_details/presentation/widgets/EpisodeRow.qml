import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n

// One episode in the episodes picker: its still with a play mark, number and name, runtime and
// overview. In the dialog form it is a remote-control focusable row with a framed, lifted look
// while focused; outside TV it may carry a download button. Selecting the row picks the
// episode.
Item {
    id: row

    // A row of the episodes list: episodeNumber, seasonNumber, name, overview, stillUrl, durationLabel.
    property var episode: ({})
    property bool dialog: false
    property bool offersDownload: false
    readonly property bool focused: dialog && activeFocus
    readonly property int seasonNumber: episode.seasonNumber || 0
    readonly property int episodeNumber: episode.episodeNumber || 0
    readonly property string heading: (episode.episodeNumber || 0) + ". " + (episode.name || "")
    readonly property string still: episode.stillUrl || ""

    signal picked()
    signal downloadPicked()

    objectName: "episodeRow"
    height: content.implicitHeight + (dialog ? 24 : 0)

    Accessible.role: Accessible.Button
    Accessible.name: heading
    Accessible.onPressAction: row.picked()
    RemoteFocus.focusable: dialog
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: row.picked()

    Rectangle {
        anchors.fill: parent
        visible: row.dialog
        radius: 14
        color: row.focused ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 1, 1, 0.03)
        border.width: row.focused ? 2 : 1
        border.color: row.focused ? "white" : Qt.rgba(1, 1, 1, 0.08)
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.picked()
    }

    Column {
        id: content
        x: row.dialog ? 12 : 0
        y: row.dialog ? 12 : 0
        width: row.width - 2 * x
        spacing: 8

        Row {
            width: parent.width
            spacing: 12

            Item {
                id: stillBox
                width: row.dialog ? 140 : 116
                height: row.dialog ? 80 : 66

                CachedImage {
                    anchors.fill: parent
                    radius: row.dialog ? 10 : 8
                    source: row.still
                    fade: !row.dialog
                    placeholderIcon: ""
                    // An episode without a still shows the TV glyph; a still that fails, the plain box.
                    fallbackIcon: row.still.length > 0 ? "" : "tv"
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: 30
                    height: 30
                    radius: 15
                    color: Qt.rgba(0, 0, 0, 0.55)

                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        name: "play_arrow"
                        fill: 1
                        color: "white"
                    }
                }
            }

            Column {
                width: parent.width - stillBox.width - 12 - (download.visible ? download.width + 12 : 0)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Row {
                    width: parent.width
                    spacing: 8

                    Text {
                        objectName: "episodeHeading"
                        width: parent.width - (row.dialog && durationInline.visible ? durationInline.implicitWidth + 8 : 0)
                        text: row.heading
                        color: AppTheme.textPrimary
                        font.pixelSize: row.dialog ? 16 : 15
                        font.weight: Font.DemiBold
                        wrapMode: Text.WordWrap
                        maximumLineCount: row.dialog ? 1 : 2
                        elide: Text.ElideRight
                    }

                    Text {
                        id: durationInline
                        visible: row.dialog && text.length > 0
                        text: row.episode.durationLabel || ""
                        color: AppTheme.textSecondary
                        font.pixelSize: 13
                    }
                }

                Text {
                    visible: !row.dialog && text.length > 0
                    text: row.episode.durationLabel || ""
                    color: AppTheme.textSecondary
                    font.pixelSize: 13
                }
            }

            Rectangle {
                id: download
                objectName: "episodeDownloadButton"
                visible: row.offersDownload
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 18
                color: AppTheme.alpha(AppTheme.surfaceElevated, 0.9)
                border.width: 1
                border.color: AppTheme.alpha(AppTheme.outline, 0.42)
                Accessible.role: Accessible.Button
                Accessible.name: L10n.downloadLabel
                Accessible.onPressAction: row.downloadPicked()

                SymbolIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: "download"
                    color: AppTheme.textPrimary
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        Haptics.mediumImpact()
                        row.downloadPicked()
                    }
                }
            }
        }

        Text {
            width: parent.width
            text: (row.episode.overview || "").length > 0 ? row.episode.overview : L10n.noEpisodeDescription
            color: AppTheme.textSecondary
            font.pixelSize: 13
            lineHeight: 1.25
            wrapMode: Text.WordWrap
            maximumLineCount: row.dialog ? 2 : 3
            elide: Text.ElideRight
        }
    }
}
