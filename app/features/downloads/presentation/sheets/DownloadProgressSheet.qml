pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.DownloadsScreens

// "Active Downloads" of one title: each running download with its progress, size and speed
// and a cancel button. It closes itself once none of the title's downloads runs any more.
ModalSheet {
    id: sheet
    objectName: "downloadProgressSheet"

    property alias downloadsBloc: model.bloc
    property alias mediaId: model.mediaId
    readonly property alias model: model

    maxWidth: 560

    DownloadProgressSheetModel {
        id: model
        onFinished: sheet.close()
    }

    Text {
        visible: model.count > 0
        width: parent.width
        text: L10n.activeDownloads
        color: AppTheme.textPrimary
        font.pixelSize: 19
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Column {
        id: rowsColumn
        width: parent.width
        spacing: 10

        Repeater {
            model: model.rows
            delegate: ActiveDownloadCard {
                id: row
                required property string storageKey
                required title
                required posterUrl
                required quality
                required speedText
                required percentText
                required progressLabel
                required progress
                width: rowsColumn.width
                posterWidth: 56
                color: AppTheme.surfaceElevated
                indeterminate: progress <= 0
                onCancelRequested: {
                    Haptics.mediumImpact()
                    model.cancel(row.storageKey)
                }
            }
        }
    }
}
