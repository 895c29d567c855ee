import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.SettingsScreens

// The summary at the top of the home customization page: the phone preview beside the share
// of rows shown, the preset, the featured row and the genre chip switch.
Rectangle {
    id: card

    property int enabledCount: 0
    property int rowCount: 18
    property string presetTitle: ""
    property string featuredTitle: ""
    property bool showGenreChips: true
    property var previewRows: []
    property string previewKey: ""

    implicitHeight: Math.max(preview.height, facts.implicitHeight) + 32
    radius: 24
    color: AppTheme.surfaceContainer
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.outline, 0.45)
    // Its ring and fades repaint only this layer.
    layer.enabled: true

    HomePreview {
        id: preview
        x: 16
        y: 16
        featuredTitle: card.featuredTitle
        showGenreChips: card.showGenreChips
        rows: card.previewRows
        rowsKey: card.previewKey
    }

    Column {
        id: facts
        anchors.left: preview.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Row {
            width: parent.width
            spacing: 12
            EnabledRowsRing {
                id: ring
                objectName: "enabledRing"
                count: card.enabledCount
                total: card.rowCount
            }
            Column {
                width: parent.width - ring.width - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "overviewPreset"
                    width: parent.width
                    text: card.presetTitle
                    color: AppTheme.textPrimary
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    onTextChanged: presetFade.restart()
                    NumberAnimation on opacity { id: presetFade; running: false; from: 0; to: 1; duration: Motion.duration(220) }
                }
                Text {
                    objectName: "overviewCount"
                    text: card.enabledCount + " / " + card.rowCount
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                }
            }
        }

        Rectangle { width: parent.width; height: 1; color: AppTheme.alpha(AppTheme.outline, 0.35) }

        Row {
            width: parent.width
            spacing: 10
            IconBadge { id: featuredBadge; icon: "view_carousel"; size: 30 }
            Column {
                width: parent.width - featuredBadge.width - 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: L10n.featuredList
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "overviewFeatured"
                    width: parent.width
                    text: card.featuredTitle
                    color: AppTheme.textPrimary
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    onTextChanged: featuredFade.restart()
                    NumberAnimation on opacity { id: featuredFade; running: false; from: 0; to: 1; duration: Motion.duration(220) }
                }
            }
        }

        Rectangle { width: parent.width; height: 1; color: AppTheme.alpha(AppTheme.outline, 0.35) }

        Row {
            width: parent.width
            spacing: 10
            IconBadge { id: chipsBadge; icon: "category"; size: 30 }
            Text {
                width: parent.width - chipsBadge.width - chipsIcon.width - 20
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.genreChips
                color: AppTheme.textPrimary
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            SymbolIcon {
                id: chipsIcon
                objectName: "overviewChips"
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                name: card.showGenreChips ? "check_circle" : "cancel"
                fill: 1
                color: card.showGenreChips ? AppTheme.primary : AppTheme.alpha(AppTheme.textSecondary, 0.6)
            }
        }
    }
}
