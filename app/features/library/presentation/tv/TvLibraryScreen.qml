pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.L10n
import Velmora.Core
import Velmora.Library
import Velmora.LibraryStore

// The library tab on TV, driven by the remote: the TV header with the library marked, the title
// with the number of history records, then ten titles to resume (the first takes the focus),
// "Watch History" with "See All", and twenty history tiles. No playlists here. Before anything
// is loaded, and with an empty history, it shows its empty page.
Item {
    id: layout

    property LibraryBloc libraryBloc: null

    readonly property int historyCount: libraryBloc ? libraryBloc.historyCount : 0
    readonly property bool showsHistory: libraryBloc !== null && !libraryBloc.loading
                                         && (!libraryBloc.hasError || libraryBloc.changeFailed)

    objectName: "tvLibraryScreen"

    LibraryView {
        id: view
        bloc: layout.libraryBloc
        layout: "tv"
    }

    Rectangle {
        anchors.fill: parent
        color: "#0B0D0E"
    }

    Item {
        id: titleRow
        x: 48
        y: 112
        width: parent.width - 96
        height: 48

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.libraryTitle
            color: "white"
            font.pixelSize: 34
            font.weight: Font.ExtraBold
        }

        CountBadge {
            objectName: "historyCountBadge"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: layout.showsHistory && layout.historyCount > 0
            pixelSize: 15
            text: L10n.msg.itemsCount(layout.historyCount)
        }
    }

    Item {
        id: body
        anchors.top: titleRow.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            anchors.centerIn: parent
            visible: running
            running: layout.libraryBloc !== null && layout.libraryBloc.loading
        }

        Text {
            objectName: "libraryErrorText"
            anchors.centerIn: parent
            width: Math.min(parent.width - 96, 640)
            visible: layout.libraryBloc !== null && layout.libraryBloc.hasError && !layout.libraryBloc.changeFailed
            text: layout.libraryBloc ? CatalogueText.byKey(layout.libraryBloc.errorKey, layout.libraryBloc.errorMessage) : ""
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        EmptyState {
            objectName: "tvLibraryEmpty"
            anchors.centerIn: parent
            width: Math.min(parent.width - 96, 560)
            visible: layout.showsHistory && layout.historyCount === 0
            icon: "history"
            title: L10n.noWatchHistoryFound
            message: L10n.watchHistoryHintTv
        }

        Flickable {
            id: scroller
            objectName: "tvLibraryList"
            anchors.fill: parent
            visible: layout.showsHistory && layout.historyCount > 0
            contentWidth: width
            contentHeight: sections.height + 60
            boundsBehavior: Flickable.StopAtBounds
            interactive: false
            clip: true

            Column {
                id: sections
                width: scroller.width
                spacing: 24

                MediaRow {
                    id: resumeRow
                    objectName: "tvResumeRow"
                    width: parent.width
                    title: L10n.continueWatching
                    titlePixelSize: 24
                    listHeight: 185
                    spacing: 18
                    model: view.resumeItems
                    delegate: ResumeCard {
                        required record
                        required property int index
                        width: 260
                        height: 165
                        y: 10
                        RemoteFocus.autofocus: index === 0
                        onActivated: LibraryActions.resume(layout, record)
                    }
                }

                // A line of its own: Up and Down between the rows stop at See All on the way.
                RemoteFocusRegion {
                    regionId: "tv_library_history_header"
                    wholeLine: true
                    verticalEdge: RemoteFocusRegion.Leave
                    x: 48
                    width: parent.width - 96
                    height: historyHeader.height

                    SectionHeader {
                        id: historyHeader
                        objectName: "historySectionHeader"
                        width: parent.width
                        title: L10n.watchHistoryTitle
                        pixelSize: 24
                        showSeeAll: true
                        onSeeAllRequested: LibraryActions.openHistory()
                    }
                }

                RemoteFocusRegion {
                    id: historyRegion
                    objectName: "tvHistoryGrid"
                    regionId: "tv_library_history"
                    enterRule: RemoteFocusRegion.Restore
                    horizontalEdge: RemoteFocusRegion.Stop
                    verticalEdge: RemoteFocusRegion.Leave
                    x: 48
                    width: parent.width - 96
                    height: historyGrid.height

                    Flow {
                        id: historyGrid
                        readonly property int columns: ScreenLayout.columns(width, layout.width > 1000 ? 420 : 500, spacing)
                        readonly property real tileWidth: ScreenLayout.cellWidth(width, columns, spacing)
                        width: parent.width
                        spacing: 16

                        Repeater {
                            model: view.historyItems

                            TvHistoryGridTile {
                                required record
                                width: historyGrid.tileWidth
                                height: historyGrid.tileWidth / 3.2
                                onActivated: LibraryActions.openDetails(record)
                            }
                        }
                    }
                }
            }
        }
    }

    TvHeaderWidget {
        selectedIndex: 3
        focusMarked: layout.showsHistory && layout.historyCount === 0
    }
}
