pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Watchlist
import Velmora.WatchlistStore

// The narrow watchlist: "My Watchlist" with the number of saved titles; under it, by state,
// twelve shimmering placeholders, the empty page, the error page with its retry, or the chips
// in a bar that stays pinned over the scrolling grid (the grid blurred through it) and the
// three-column grid. Cards seen for the first time cascade in, 35 ms apart; cards already seen
// never replay. A new kind of state cross-fades in.
Item {
    id: layout

    property WatchlistBloc watchlistBloc: null
    readonly property bool listed: watchlistBloc !== null && watchlistBloc.hasList
    readonly property int total: filter.totalCount
    readonly property string bodyKind: !watchlistBloc ? "idle"
                                       : watchlistBloc.loading ? "loading"
                                       : listed ? (total > 0 ? "list" : "empty")
                                       : watchlistBloc.hasError ? "error" : "idle"

    objectName: "mobileWatchlistScreen"

    SavedMediaFilter {
        id: filter
        source: layout.watchlistBloc ? layout.watchlistBloc.items : null
    }

    RevealTracker {
        id: reveals
        step: 35
        cycle: 12
        settleMs: 800
    }

    Reveal {
        id: header
        x: 16
        y: 12
        width: parent.width - 32
        height: Math.max(52, pageTitle.implicitHeight + 8)

        Item {
            anchors.fill: parent

            // Beside the badge, never under it; a long title (German) takes a second line.
            Text {
                id: pageTitle
                objectName: "watchlistTitle"
                anchors.left: parent.left
                anchors.right: badge.visible ? badge.left : parent.right
                anchors.rightMargin: badge.visible ? 12 : 0
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.myWatchlist
                color: AppTheme.textPrimary
                font.pixelSize: 28
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            CountBadge {
                id: badge
                objectName: "savedCountBadge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: layout.listed && layout.total > 0
                text: L10n.msg.savedCount(layout.total)
            }
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        StateFade {
            objectName: "watchlist_loading"
            shown: layout.bodyKind === "loading"

            ShimmerClock { id: sweep }

            Grid {
                id: placeholders
                x: 16
                y: 12
                columns: 3
                rowSpacing: 16
                columnSpacing: 10
                readonly property real cell: (parent.width - 32 - 20) / 3

                Repeater {
                    model: 12

                    Column {
                        width: placeholders.cell
                        height: placeholders.cell / 0.48
                        spacing: 8

                        ShimmerBox { clock: sweep; width: parent.width; height: parent.width * 1.5; radius: 12 }
                        ShimmerBox { clock: sweep; width: parent.width * 0.8; height: 12; radius: 5 }
                        ShimmerBox { clock: sweep; width: parent.width * 0.5; height: 10; radius: 5 }
                    }
                }
            }
        }

        StateFade {
            objectName: "watchlist_empty"
            shown: layout.bodyKind === "empty"

            Reveal {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 380)

                EmptyState {
                    disc: true
                    anchors.fill: parent
                    icon: "bookmark"
                    title: L10n.yourWatchlistIsEmpty
                    message: L10n.watchlistEmptyHint
                }
            }
        }

        StateFade {
            objectName: "watchlist_error"
            shown: layout.bodyKind === "error"

            Reveal {
                anchors.fill: parent

                ErrorState {
                    anchors.fill: parent
                    icon: "error"
                    message: layout.watchlistBloc ? CatalogueText.byKey(layout.watchlistBloc.errorKey, layout.watchlistBloc.errorMessage) : ""
                    onRetryRequested: {
                        Haptics.mediumImpact()
                        layout.watchlistBloc.loadRequested()
                    }
                }
            }
        }

        StateFade {
            objectName: "watchlist_list"
            shown: layout.bodyKind === "list"

            PosterGrid {
                id: grid
                objectName: "watchlistGrid"
                anchors.fill: parent
                model: filter.items
                fixedColumns: 3
                aspectRatio: 0.48
                rowSpacing: 16
                columnSpacing: 10
                sideInset: 16
                topSpace: bar.height + 12
                // Clear of the shell's floating navigation bar.
                bottomSpace: 120
                delegate: Item {
                    id: cell
                    required property var record
                    required property int mediaId
                    required property string mediaType
                    required property int index
                    readonly property int entrance: reveals.entranceDelay(mediaType + ":" + mediaId, index)
                    objectName: "watchlist_" + mediaType + "_" + mediaId
                    width: grid.tileWidth
                    height: grid.tileHeight

                    Reveal {
                        anchors.fill: parent
                        delay: Math.max(0, cell.entrance)
                        allowMotion: cell.entrance >= 0

                        Pressable {
                            anchors.fill: parent
                            pressedScale: 0.95

                            WatchlistPosterCard {
                                width: grid.tileWidth
                                item: cell.record
                                cornerMargin: 6
                                hoverScale: 1
                                onRemoveRequested: layout.watchlistBloc.toggleItem(cell.record)
                            }
                        }
                    }
                }
            }

            Item {
                id: bar
                objectName: "watchlistFilterBar"
                width: parent.width
                height: 60

                AdaptiveGlass {
                    anchors.fill: parent
                    backdrop: grid
                    blurStrength: 12
                    showBorder: false
                    fillColor: AppTheme.alpha(AppTheme.background, DevicePerf.reduceEffects ? 1 : 0.85)
                }

                SavedMediaChips {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 38
                    inset: 16
                    current: filter.filter
                    onChosen: key => {
                        if (key === filter.filter)
                            return
                        Haptics.selectionClick()
                        filter.filter = key
                    }
                }
            }

            Reveal {
                anchors.top: bar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: filter.shownCount === 0

                Text {
                    anchors.fill: parent
                    objectName: "watchlistEmptyFilterText"
                    text: WatchlistTexts.emptyFilter(filter.filter)
                    color: AppTheme.textSecondary
                    font.pixelSize: 15
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
