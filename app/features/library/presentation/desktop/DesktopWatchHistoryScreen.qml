pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Router
import Velmora.Library
import Velmora.LibraryStore

// The wide history page: a back button and the title; with records, "Select" and "Clear All
// History" (in selection mode "Delete (n)" and "Cancel") as outlined buttons; the three filter
// chips and a grid of wide cards that open their title, or in selection mode pick it.
Item {
    id: layout

    property LibraryBloc libraryBloc: null
    readonly property WatchHistoryView view: historyView

    objectName: "desktopWatchHistoryScreen"

    WatchHistoryView {
        id: historyView
        bloc: layout.libraryBloc
    }

    HistoryConfirmations {
        id: confirmations
        view: historyView
    }

    Item {
        id: header
        x: 32
        y: 36
        width: parent.width - 64
        height: 48

        GlassCircle {
            id: back
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            diameter: 42
            haptics: false
            accessibleName: L10n.backLabel
            onTapped: Router.pop()
        }

        Text {
            anchors.left: back.right
            anchors.leftMargin: 20
            anchors.right: actions.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.watchHistoryTitle
            color: AppTheme.textPrimary
            font.pixelSize: 30
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            visible: historyView.hasRecords

            ActionButton {
                objectName: "selectButton"
                visible: !historyView.selectionMode
                kind: ActionButton.Outlined
                icon: "checklist"
                text: L10n.select
                onClicked: {
                    Haptics.mediumImpact()
                    historyView.enterSelection()
                }
            }

            ActionButton {
                objectName: "clearAllButton"
                visible: !historyView.selectionMode
                kind: ActionButton.Outlined
                icon: "cleaning_services"
                text: L10n.clearAllHistory
                onClicked: confirmations.askClear()
            }

            ActionButton {
                objectName: "bulkDeleteButton"
                visible: historyView.selectionMode
                enabled: historyView.selectedCount > 0
                kind: ActionButton.Outlined
                icon: "delete"
                text: L10n.msg.deleteWithCount(historyView.selectedCount)
                contentColor: "#FF5252"
                borderColor: "#FF5252"
                onClicked: confirmations.askBulkDelete()
            }

            ActionButton {
                objectName: "cancelSelectionButton"
                visible: historyView.selectionMode
                kind: ActionButton.Outlined
                icon: "close"
                text: L10n.cancel
                onClicked: historyView.exitSelection()
            }
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 36
        anchors.left: parent.left
        anchors.leftMargin: 32
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.bottom: parent.bottom

        HistoryStateViews {
            anchors.fill: parent
            libraryBloc: layout.libraryBloc
        }

        HistoryFilterChips {
            id: chips
            width: parent.width
            visible: historyView.hasRecords
            view: historyView
        }

        HistoryEmptyFilter {
            anchors.top: chips.bottom
            anchors.topMargin: 20
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: historyView.hasRecords && historyView.shownCount === 0
            filter: historyView.filter
            iconSize: 56
        }

        PosterGrid {
            id: grid
            objectName: "desktopHistoryGrid"
            anchors.top: chips.bottom
            anchors.topMargin: 20
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: historyView.hasRecords && historyView.shownCount > 0
            model: historyView.items
            maxCellWidth: 440
            aspectRatio: 3.2
            rowSpacing: 20
            columnSpacing: 24
            bottomSpace: 120
            delegate: DesktopHistoryCard {
                required record
                required property int mediaId
                objectName: "hist_" + mediaId
                width: grid.tileWidth
                height: grid.tileHeight
                selectionMode: historyView.selectionMode
                selected: historyView.selectedCount > 0 && historyView.isSelected(mediaId)
                overviewLines: 2
                posterWidth: 65
                posterHeight: 95
                onTapped: {
                    if (historyView.selectionMode) {
                        Haptics.selectionClick()
                        historyView.toggleSelection(mediaId)
                    } else {
                        LibraryActions.openDetails(record)
                    }
                }
                onRemoveRequested: {
                    Haptics.mediumImpact()
                    historyView.remove(mediaId)
                }
            }
        }
    }
}
