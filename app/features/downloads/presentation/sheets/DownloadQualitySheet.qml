pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.DownloadsScreens

// "Select Download Source": the downloadable files of a film or an episode in provider tabs,
// each quality marked while it downloads. A tap on a quality that is not downloading closes
// the sheet and hands its request to `startRequested`; one that is shows a notice and stays.
ModalSheet {
    id: sheet
    objectName: "downloadQualitySheet"

    property alias downloadsBloc: model.bloc
    property alias item: model.item
    property alias seasonNumber: model.seasonNumber
    property alias episodeNumber: model.episodeNumber
    readonly property alias model: model
    signal startRequested(var request, bool showAds)

    maxWidth: 560

    DownloadQualitySheetModel {
        id: model
    }

    onAboutToShow: model.load()

    function pick(row) {
        if (model.isDownloading(row)) {
            notice.show(L10n.alreadyDownloadingQuality, "cloud_done")
            return
        }
        const request = model.request(row)
        const ads = model.adsEnabled
        // The sheet goes first, so closing it can never close what the gate opens.
        sheet.close()
        sheet.startRequested(request, ads)
    }

    Column {
        width: parent.width
        spacing: 4

        Text {
            width: parent.width
            text: L10n.selectDownloadSource
            color: AppTheme.textPrimary
            font.pixelSize: 19
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "qualitySheetEpisode"
            width: parent.width
            visible: text.length > 0
            text: model.episodeLine
            color: AppTheme.textSecondary
            font.pixelSize: 13
        }
    }

    Column {
        objectName: "qualitySkeleton"
        visible: model.loading
        width: parent.width
        spacing: 10
        ShimmerClock { id: shimmerClock; active: model.loading }
        Repeater {
            model: 3
            ShimmerBox { width: sheet.width - 2 * sheet.panelSidePadding; height: 70; radius: 16; clock: shimmerClock }
        }
    }

    Column {
        objectName: "qualityEmpty"
        visible: model.empty
        width: parent.width
        spacing: 10
        topPadding: 12
        bottomPadding: 12
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44; height: 44
            name: "cloud_off"
            color: AppTheme.textSecondary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: L10n.noDownloadSourcesFound
            color: AppTheme.textSecondary
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }
    }

    FilterChipRow {
        objectName: "providerTabs"
        visible: !model.loading && !model.empty
        width: parent.width
        chipHeight: 38
        chips: model.tabChips
        current: String(model.selectedTab)
        onChosen: key => {
            if (Number(key) === model.selectedTab)
                return
            Haptics.selectionClick()
            model.selectedTab = Number(key)
        }
    }

    Column {
        objectName: "qualityRows"
        visible: !model.loading && !model.empty
        width: parent.width
        spacing: 10

        Repeater {
            model: model.rows
            delegate: Pressable {
                id: row
                required property string label
                required property string detail
                required property bool downloading
                required property int index
                objectName: "qualityRow"
                width: parent.width
                height: 64
                pressedScale: 0.98
                haptics: true
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: label
                Accessible.onPressAction: sheet.pick(index)
                Keys.onReturnPressed: sheet.pick(index)
                Keys.onSpacePressed: sheet.pick(index)

                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: AppTheme.surfaceElevated
                    border.width: row.activeFocus ? 2 : 1
                    border.color: row.activeFocus ? AppTheme.textPrimary : AppTheme.alpha(AppTheme.outline, 0.4)
                }
                SymbolIcon {
                    id: qualityIcon
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24; height: 24
                    name: "video_library"
                    color: AppTheme.primary
                }
                Column {
                    anchors.left: qualityIcon.right
                    anchors.leftMargin: 12
                    anchors.right: status.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        objectName: "qualityLabel"
                        width: parent.width
                        text: row.label
                        color: AppTheme.textPrimary
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: row.detail
                        color: AppTheme.textSecondary
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                }
                SymbolIcon {
                    id: status
                    objectName: row.downloading ? "downloadingMark" : "downloadMark"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24; height: 24
                    name: row.downloading ? "cloud_done" : "download"
                    color: row.downloading ? AppTheme.primary : AppTheme.textSecondary
                    Behavior on name {
                        SequentialAnimation {
                            NumberAnimation { target: status; property: "scale"; to: 0.6; duration: Motion.duration(125) }
                            PropertyAction { }
                            NumberAnimation { target: status; property: "scale"; to: 1; duration: Motion.duration(125) }
                        }
                    }
                }
                TapHandler { onTapped: sheet.pick(row.index) }
            }
        }
    }

    SnackBar { id: notice }
}
