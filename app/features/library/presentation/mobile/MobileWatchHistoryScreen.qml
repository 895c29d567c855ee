pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Router
import Velmora.Library
import Velmora.LibraryStore

// The narrow history page: a back button (a close button in selection mode) and the title
// with the clear action (in selection mode "Select all" / "Deselect all"); the three filter
// chips; the records as rows that slide in one after another (again from the top for each new
// filter). A long press picks a row and starts selection mode, whose bar slides up at the
// bottom with the count, Cancel and Delete.
Item {
    id: layout

    property LibraryBloc libraryBloc: null
    readonly property WatchHistoryView view: historyView

    objectName: "mobileWatchHistoryScreen"

    WatchHistoryView {
        id: historyView
        bloc: layout.libraryBloc
        // A new filter builds a new list, so its rows slide in again from the top.
        onFilterChanged: {
            rows.model = null
            rows.model = historyView.items
        }
    }

    HistoryConfirmations {
        id: confirmations
        view: historyView
    }

    Item {
        id: appBar
        width: parent.width
        height: 60

        GlassCircle {
            objectName: "backButton"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            diameter: 36
            iconSize: 16
            haptics: false
            icon: historyView.selectionMode ? "close" : "arrow_back"
            accessibleName: historyView.selectionMode ? L10n.cancel : L10n.backLabel
            onTapped: {
                Haptics.lightImpact()
                if (historyView.selectionMode)
                    historyView.exitSelection()
                else
                    Router.pop()
            }
        }

        Text {
            x: 60
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - (action.visible ? action.width + 24 : 16)
            text: L10n.watchHistoryTitle
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            elide: Text.ElideRight
        }

        Item {
            id: action
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: historyView.selectionMode ? selectAll.implicitWidth : 36
            height: 36
            visible: historyView.hasRecords

            GlassCircle {
                objectName: "clearAllButton"
                anchors.fill: parent
                visible: !historyView.selectionMode
                iconSize: 18
                icon: "cleaning_services"
                haptics: false
                accessibleName: L10n.clearAllHistory
                onTapped: confirmations.askClear()
            }

            ActionButton {
                id: selectAll
                objectName: "selectAllButton"
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                visible: historyView.selectionMode
                kind: ActionButton.Plain
                text: historyView.allSelected ? L10n.deselectAll : L10n.selectAll
                onClicked: {
                    Haptics.lightImpact()
                    historyView.toggleSelectAll()
                }
            }
        }
    }

    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: selectionBar.visible ? selectionBar.top : parent.bottom

        HistoryStateViews {
            anchors.fill: parent
            libraryBloc: layout.libraryBloc
        }

        HistoryFilterChips {
            id: chips
            width: parent.width
            height: 40
            inset: 20
            visible: historyView.hasRecords
            view: historyView
        }

        Reveal {
            anchors.top: chips.bottom
            anchors.topMargin: 14
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: historyView.hasRecords && historyView.shownCount === 0

            HistoryEmptyFilter {
                anchors.fill: parent
                filter: historyView.filter
                iconSize: 48
            }
        }

        ListView {
            id: rows
            objectName: "mobileHistoryList"
            anchors.top: chips.bottom
            anchors.topMargin: 14
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: historyView.hasRecords && historyView.shownCount > 0
            model: historyView.items
            spacing: 10
            leftMargin: 20
            rightMargin: 20
            bottomMargin: 40
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            delegate: Reveal {
                id: row
                required property var record
                required property int mediaId
                required property int index
                objectName: "hist_" + mediaId
                width: rows.width - 40
                height: 96
                delay: Math.min(index, 3) * 80

                HistoryListTile {
                    anchors.fill: parent
                    record: row.record
                    selectionMode: historyView.selectionMode
                    selected: historyView.selectedCount > 0 && historyView.isSelected(row.mediaId)
                    onTapped: {
                        if (historyView.selectionMode) {
                            Haptics.selectionClick()
                            historyView.toggleSelection(row.mediaId)
                        } else {
                            LibraryActions.openDetails(row.record)
                        }
                    }
                    onLongPressed: {
                        Haptics.mediumImpact()
                        historyView.enterSelectionWith(row.mediaId)
                    }
                    onRemoveRequested: {
                        Haptics.mediumImpact()
                        historyView.remove(row.mediaId)
                    }
                }
            }
        }
    }

    // Made anew each time selection mode starts, so it slides up over 300 ms; it goes at once
    // when selection mode ends.
    Item {
        id: selectionBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 72
        visible: historyView.selectionMode

        Repeater {
            model: historyView.selectionMode ? 1 : 0

            Reveal {
                width: selectionBar.width
                height: selectionBar.height
                duration: 300
                distance: 0.25
                curve: Motion.panel

                SelectionBar {
                    anchors.fill: parent
                    count: historyView.selectedCount
                    onCancelRequested: historyView.exitSelection()
                    onDeleteRequested: confirmations.askBulkDelete()
                }
            }
        }
    }
}
