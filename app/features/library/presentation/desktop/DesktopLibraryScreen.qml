pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Library
import Velmora.LibraryStore

// The wide library tab: the title and subtitle with the downloads and settings buttons; then,
// once loaded, every title to resume in a row of wide cards, six history cards with "See All",
// and the playlists as cards with a create button. Loading shows a spinner, an error its text.
Item {
    id: layout

    property LibraryBloc libraryBloc: null

    readonly property int historyCount: libraryBloc ? libraryBloc.historyCount : 0
    readonly property real contentWidth: width - 80

    objectName: "desktopLibraryScreen"

    LibraryView {
        id: view
        bloc: layout.libraryBloc
        layout: "desktop"
    }

    Item {
        id: header
        x: 40
        y: 32
        width: layout.contentWidth
        height: 64

        Column {
            anchors.left: parent.left
            anchors.right: actions.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Text {
                width: parent.width
                text: L10n.libraryAndHistoryTitle
                color: AppTheme.textPrimary
                font.pixelSize: 32
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }

            Text {
                width: parent.width
                text: L10n.librarySubtitle
                color: AppTheme.textSecondary
                font.pixelSize: 15
                elide: Text.ElideRight
            }
        }

        // The desktop's only way to the downloads and settings pages.
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            GlassCircle {
                objectName: "downloadsButton"
                diameter: 42
                icon: "download"
                accessibleName: L10n.downloadsTitle
                onTapped: LibraryActions.openDownloads()
            }

            GlassCircle {
                objectName: "settingsButton"
                diameter: 42
                icon: "settings"
                accessibleName: L10n.settingsTitle
                onTapped: LibraryActions.openSettings()
            }
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 20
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
            width: Math.min(parent.width - 80, 520)
            visible: layout.libraryBloc !== null && layout.libraryBloc.hasError && !layout.libraryBloc.changeFailed
            text: layout.libraryBloc ? CatalogueText.byKey(layout.libraryBloc.errorKey, layout.libraryBloc.errorMessage) : ""
            color: AppTheme.textSecondary
            font.pixelSize: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Flickable {
            id: scroller
            objectName: "desktopLibraryList"
            anchors.fill: parent
            visible: layout.libraryBloc !== null && layout.libraryBloc.hasLists
            contentWidth: width
            contentHeight: sections.height + 120
            boundsBehavior: Flickable.DragAndOvershootBounds
            clip: true

            Column {
                id: sections
                width: scroller.width
                spacing: 28

                MediaRow {
                    objectName: "desktopResumeRow"
                    width: parent.width
                    visible: layout.historyCount > 0
                    title: L10n.continueWatching
                    titlePixelSize: 22
                    edgeInset: 40
                    listHeight: 200
                    model: view.resumeItems
                    delegate: ResumeCard {
                        required record
                        width: 340
                        height: 180
                        y: 10
                        onActivated: LibraryActions.resume(layout, record)
                    }
                }

                Column {
                    x: 40
                    width: layout.contentWidth
                    spacing: 16

                    SectionHeader {
                        objectName: "historySectionHeader"
                        width: parent.width
                        title: L10n.watchHistoryTitle
                        pixelSize: 22
                        showSeeAll: layout.historyCount > 0
                        onSeeAllRequested: LibraryActions.openHistory()
                    }

                    Item {
                        objectName: "history_empty"
                        width: parent.width
                        height: 140
                        visible: layout.historyCount === 0

                        Text {
                            anchors.centerIn: parent
                            text: L10n.noWatchHistoryYet
                            color: AppTheme.textSecondary
                            font.pixelSize: 15
                        }
                    }

                    Flow {
                        id: historyGrid
                        readonly property int columns: ScreenLayout.columns(width, 420, spacing)
                        readonly property real cardWidth: ScreenLayout.cellWidth(width, columns, spacing)
                        width: parent.width
                        spacing: 16
                        visible: layout.historyCount > 0

                        Repeater {
                            model: view.historyItems

                            DesktopHistoryCard {
                                required record
                                required property int mediaId
                                objectName: "hist_" + mediaId
                                width: historyGrid.cardWidth
                                height: historyGrid.cardWidth / 3.2
                                onTapped: LibraryActions.openDetails(record)
                                onRemoveRequested: {
                                    Haptics.mediumImpact()
                                    layout.libraryBloc.removeItem(mediaId)
                                }
                            }
                        }
                    }
                }

                Column {
                    x: 40
                    width: layout.contentWidth
                    spacing: 16

                    SectionHeader {
                        width: parent.width
                        title: L10n.playlistsAndFoldersTitle
                        pixelSize: 22

                        GlassCircle {
                            objectName: "createPlaylistButton"
                            diameter: 38
                            iconSize: 22
                            icon: "add_circle"
                            accessibleName: L10n.createPlaylist
                            onTapped: FolderSheets.showCreatePlaylist(layout, layout.libraryBloc, true)
                            ToolTip.visible: createHover.hovered
                            ToolTip.text: L10n.createPlaylist
                            HoverHandler { id: createHover }
                        }
                    }

                    PlaylistList {
                        width: parent.width
                        cards: true
                        maxCardWidth: 350
                        libraryBloc: layout.libraryBloc
                    }
                }
            }
        }
    }
}
