pragma ComponentBehavior: Bound

import QtQuick
import Velmora.L10n
import Velmora.Core
import Velmora.Router
import Velmora.Library
import Velmora.LibraryStore

// The history page on TV, driven by the remote: it reloads the library when it opens. The
// back item and the title; with records, "Select" and "Clear All History" (in selection mode
// "Delete (n)", which does nothing with none picked, and "Cancel"); the information strip of
// the record focused last (after each reload the newest record); the focusable filter chips;
// and an eight-column poster grid whose first tile takes the focus. Select opens a title, or
// in selection mode picks it. The confirmations start on Cancel.
Item {
    id: layout

    property LibraryBloc libraryBloc: null
    readonly property WatchHistoryView view: historyView

    objectName: "tvWatchHistoryScreen"

    WatchHistoryView {
        id: historyView
        bloc: layout.libraryBloc
    }

    HistoryConfirmations {
        id: confirmations
        view: historyView
    }

    // The page reloads the library once, as soon as it has it.
    property bool _reloaded: false
    function _reload() {
        if (_reloaded || !libraryBloc)
            return
        _reloaded = true
        libraryBloc.loadRequested()
    }
    onLibraryBlocChanged: _reload()
    Component.onCompleted: _reload()

    // One line: Left and Right walk between the back item and the actions, never down into the chips.
    RemoteFocusRegion {
        id: header
        regionId: "tv_history_header"
        inLine: true
        horizontalEdge: RemoteFocusRegion.Stop
        verticalEdge: RemoteFocusRegion.Leave
        x: 36
        y: 24
        width: parent.width - 72
        height: 56

        GlassCircle {
            id: back
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            diameter: 48
            focusable: true
            focusedFill: true
            accessibleName: L10n.backLabel
            onTapped: Router.pop()
        }

        Text {
            anchors.left: back.right
            anchors.leftMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.watchHistoryTitle
            color: "white"
            font.pixelSize: 32
            font.weight: Font.ExtraBold
        }

        RemoteFocusRegion {
            regionId: "tv_history_actions"
            horizontalEdge: RemoteFocusRegion.Leave
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: actions.width
            height: actions.height
            visible: historyView.hasRecords

            Row {
                id: actions
                spacing: 12

                ActionButton {
                    objectName: "selectButton"
                    visible: !historyView.selectionMode
                    kind: ActionButton.Tonal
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
                    kind: ActionButton.Tonal
                    icon: "cleaning_services"
                    text: L10n.clearAllHistory
                    onClicked: confirmations.askClear()
                }

                ActionButton {
                    objectName: "bulkDeleteButton"
                    visible: historyView.selectionMode
                    kind: ActionButton.Tonal
                    icon: "delete"
                    text: L10n.msg.deleteWithCount(historyView.selectedCount)
                    contentColor: "#FF5252"
                    onClicked: confirmations.askBulkDelete()
                }

                ActionButton {
                    objectName: "cancelSelectionButton"
                    visible: historyView.selectionMode
                    kind: ActionButton.Tonal
                    icon: "close"
                    text: L10n.cancel
                    onClicked: historyView.exitSelection()
                }
            }
        }
    }

    Item {
        id: infoStrip
        objectName: "historyInfoStrip"
        anchors.top: header.bottom
        anchors.topMargin: 16
        x: 36
        width: parent.width - 72
        height: 56
        readonly property var record: historyView.remembered
        readonly property bool hasRecord: record.id !== undefined

        Row {
            visible: infoStrip.hasRecord
            spacing: 14

            Text {
                id: stripTitle
                objectName: "infoStripTitle"
                text: MediaTiles.title(infoStrip.record) || L10n.untitled
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
            }

            Text {
                anchors.baseline: stripTitle.baseline
                visible: text.length > 0
                text: MediaTiles.year(infoStrip.record)
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 17
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                visible: MediaTiles.rating(infoStrip.record).length > 0
                spacing: 4

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 17
                    height: 17
                    name: "star"
                    fill: 1
                    color: "#F5C518"
                }

                Text {
                    text: MediaTiles.rating(infoStrip.record)
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 17
                }
            }
        }

        Text {
            anchors.bottom: parent.bottom
            width: parent.width
            visible: infoStrip.hasRecord
            text: infoStrip.record.overview || L10n.noSynopsisAvailable
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 15
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    HistoryFilterChips {
        id: chips
        anchors.top: infoStrip.bottom
        anchors.topMargin: 12
        x: 36
        width: parent.width - 72
        height: 44
        chipHeight: 44
        spacing: 12
        visible: historyView.hasRecords
        view: historyView
        selectedColor: "white"
        selectedTextColor: "#101010"
        focusedColor: Qt.rgba(1, 1, 1, 0.12)
    }

    Item {
        id: content
        anchors.top: chips.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.leftMargin: 36
        anchors.right: parent.right
        anchors.rightMargin: 36
        anchors.bottom: parent.bottom

        HistoryStateViews {
            anchors.fill: parent
            libraryBloc: layout.libraryBloc
            textSize: 20
        }

        HistoryEmptyFilter {
            anchors.fill: parent
            visible: historyView.hasRecords && historyView.shownCount === 0
            filter: historyView.filter
            iconSize: 0
            textSize: 20
        }

        PosterGrid {
            id: grid
            objectName: "tvHistoryGrid"
            regionId: "tv_history_grid"
            anchors.fill: parent
            visible: historyView.hasRecords && historyView.shownCount > 0
            model: historyView.items
            fixedColumns: 8
            aspectRatio: 0.7
            rowSpacing: 20
            columnSpacing: 14
            topSpace: 8
            bottomSpace: 60
            delegate: TvHistoryPosterTile {
                required record
                required property int mediaId
                required property int index
                objectName: "hist_" + mediaId
                width: grid.tileWidth
                height: grid.tileHeight
                selectionMode: historyView.selectionMode
                selected: historyView.selectedCount > 0 && historyView.isSelected(mediaId)
                RemoteFocus.autofocus: index === 0
                // Only the user's own moves: focus given back after a rebuild (a reload, a bulk
                // delete) leaves the newest record in the strip.
                RemoteFocus.onReached: historyView.remember(record)
                onActivated: {
                    if (historyView.selectionMode) {
                        Haptics.selectionClick()
                        historyView.toggleSelection(mediaId)
                    } else {
                        LibraryActions.openDetails(record)
                    }
                }
            }
        }
    }
}
