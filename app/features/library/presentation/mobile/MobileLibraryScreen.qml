pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Library
import Velmora.LibraryStore

// The narrow library tab: the title with the downloads and settings buttons; then, by the
// state of the library, the loading placeholder, the loaded sections (the newest record to
// resume, five history rows, the playlists), the error view with its retry, or nothing. A new
// kind of state cross-fades in; a new loaded state keeps the sections and only their rows come
// and go.
Item {
    id: layout

    property LibraryBloc libraryBloc: null

    readonly property string bodyKind: !libraryBloc ? "library_idle"
                                       : libraryBloc.loading ? "library_loading"
                                       : libraryBloc.hasLists ? "library_loaded"
                                       : libraryBloc.hasError ? "library_error" : "library_idle"
    readonly property int historyCount: libraryBloc ? libraryBloc.historyCount : 0

    objectName: "mobileLibraryScreen"

    LibraryView {
        id: view
        bloc: layout.libraryBloc
        layout: "mobile"
    }

    Reveal {
        id: header
        x: 20
        y: 16
        width: parent.width - 40
        height: 48

        Item {
            anchors.fill: parent

            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.libraryTitle
                color: AppTheme.textPrimary
                font.pixelSize: 30
                font.weight: Font.ExtraBold
            }

            Row {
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
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        StateFade {
            objectName: "library_loading"
            shown: layout.bodyKind === "library_loading"
            LibraryShimmer {
                x: 20
                width: parent.width - 40
            }
        }

        StateFade {
            objectName: "library_error"
            shown: layout.bodyKind === "library_error"
            ErrorState {
                anchors.fill: parent
                icon: "error"
                message: layout.libraryBloc ? CatalogueText.byKey(layout.libraryBloc.errorKey, layout.libraryBloc.errorMessage) : ""
                onRetryRequested: {
                    Haptics.mediumImpact()
                    layout.libraryBloc.loadRequested()
                }
            }
        }

        StateFade {
            objectName: "library_loaded"
            shown: layout.bodyKind === "library_loaded"

            Flickable {
                id: scroller
                objectName: "mobileLibraryList"
                anchors.fill: parent
                contentWidth: width
                contentHeight: sections.height + 120
                boundsBehavior: Flickable.DragAndOvershootBounds
                clip: true

                Column {
                    id: sections
                    x: 20
                    width: scroller.width - 40
                    spacing: 24

                    Reveal {
                        objectName: "sec_continue"
                        width: parent.width
                        visible: layout.historyCount > 0

                        Column {
                            spacing: 12

                            SectionHeader {
                                width: sections.width
                                title: L10n.continueWatching
                            }

                            Repeater {
                                model: view.resumeItems

                                HeroContinueWatchingCover {
                                    required record
                                    width: sections.width
                                    height: 200
                                    onTapped: LibraryActions.resume(layout, record)
                                }
                            }
                        }
                    }

                    Reveal {
                        objectName: "sec_history"
                        delay: 70
                        width: parent.width

                        Column {
                            spacing: 12

                            SectionHeader {
                                objectName: "historySectionHeader"
                                width: sections.width
                                title: L10n.watchHistoryTitle
                                showSeeAll: layout.historyCount > 0
                                onSeeAllRequested: LibraryActions.openHistory()
                            }

                            GrowingBox {
                                width: sections.width
                                wanted: layout.historyCount === 0 ? historyEmpty.height : historyRows.height

                                EmptyCard {
                                    id: historyEmpty
                                    objectName: "history_empty"
                                    width: sections.width
                                    height: 140
                                    visible: layout.historyCount === 0
                                    icon: "history"
                                    text: L10n.noWatchHistoryYet
                                }

                                Column {
                                    id: historyRows
                                    width: sections.width
                                    spacing: 10
                                    visible: layout.historyCount > 0

                                    Repeater {
                                        model: view.historyItems

                                        HistoryListTile {
                                            required record
                                            required property int mediaId
                                            objectName: "hist_" + mediaId
                                            width: sections.width
                                            onTapped: LibraryActions.openDetails(record)
                                            onRemoveRequested: {
                                                Haptics.mediumImpact()
                                                layout.libraryBloc.removeItem(mediaId)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Reveal {
                        objectName: "sec_playlists"
                        delay: 140
                        width: parent.width

                        Column {
                            spacing: 12

                            SectionHeader {
                                width: sections.width
                                title: L10n.playlistsTitle

                                GlassCircle {
                                    objectName: "createPlaylistButton"
                                    diameter: 36
                                    iconSize: 22
                                    icon: "add_circle"
                                    accessibleName: L10n.createPlaylist
                                    onTapped: FolderSheets.showCreatePlaylist(layout, layout.libraryBloc, true)
                                }
                            }

                            PlaylistList {
                                width: sections.width
                                libraryBloc: layout.libraryBloc
                            }
                        }
                    }
                }
            }
        }
    }
}
