pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.MovieCollection
import Velmora.MediaDetails

// Under the mobile hero: the title, the facts, Watch Now and the watchlist button, the
// collection card of a film in a collection, the genre chips and the storyline. While the
// title is loading without a known title the text parts are skeletons; the buttons work in
// every state.
Column {
    id: block
    objectName: "mobileHeaderBlock"

    property MediaDetailsView view: null
    property ShimmerClock clock: null

    signal watchNowRequested()
    signal watchlistToggleRequested()

    readonly property bool skeleton: view !== null && view.headerSkeleton
    readonly property var _curve: [0.22, 1.0, 0.36, 1.0, 1.0, 1.0]

    spacing: 0

    SkeletonSwap {
        width: block.width
        showSkeleton: block.skeleton
        skeleton: Item {
            implicitHeight: 28
            ShimmerBox { width: 240; height: 28; radius: 8; clock: block.clock }
        }
        content: Reveal {
            implicitHeight: titleText.implicitHeight
            Text {
                id: titleText
                objectName: "detailsTitle"
                width: block.width
                text: block.view && block.view.title.length > 0 ? block.view.title : L10n.untitled
                color: AppTheme.textPrimary
                font.pixelSize: 28
                font.weight: Font.Black
                // A word wider than the line breaks too; very long titles end in an ellipsis.
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }
    }

    Item { width: 1; height: 10 }

    SkeletonSwap {
        width: block.width
        showSkeleton: block.skeleton
        skeleton: Item {
            implicitHeight: 18
            ShimmerBox { width: 140; height: 18; radius: 6; clock: block.clock }
        }
        content: Reveal {
            delay: 60
            implicitHeight: facts.implicitHeight
            FactsRow {
                id: facts
                view: block.view
                maxWidth: block.width
            }
        }
    }

    Item { width: 1; height: 18 }

    Reveal {
        width: block.width
        height: 52
        delay: 120

        Item {
            anchors.fill: parent

            Pressable {
                id: watchNow
                objectName: "watchNowButton"
                anchors.left: parent.left
                anchors.right: watchlist.left
                anchors.rightMargin: 10
                height: 52
                pressedScale: 0.97
                haptics: false
                Accessible.role: Accessible.Button
                Accessible.name: L10n.watchNow
                Accessible.onPressAction: block.watchNowRequested()

                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: AppTheme.primary
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 26
                        height: 26
                        name: "play_arrow"
                        fill: 1
                        color: AppTheme.onPrimary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: L10n.watchNow
                        color: AppTheme.onPrimary
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: block.watchNowRequested()
                }
            }

            WatchlistButton {
                id: watchlist
                anchors.right: parent.right
                inWatchlist: block.view !== null && block.view.inWatchlist
                onTapped: block.watchlistToggleRequested()
            }
        }
    }

    Column {
        visible: block.view !== null && block.view.hasCollection
        width: block.width
        Item { width: 1; height: 12 }
        Reveal {
            width: block.width
            height: 68
            delay: 160
            Pressable {
                anchors.fill: parent
                pressedScale: 0.98
                haptics: false
                CollectionEntryCard {
                    anchors.fill: parent
                    onTapped: block.view.openCollection()
                }
            }
        }
    }

    Item { width: 1; height: 22 }

    SkeletonSwap {
        width: block.width
        showSkeleton: block.skeleton
        skeleton: Item {
            implicitHeight: 28 + 18
            Row {
                spacing: 8
                Repeater {
                    model: [70, 90, 60]
                    ShimmerBox {
                        required property int modelData
                        width: modelData
                        height: 28
                        radius: 14
                        clock: block.clock
                    }
                }
            }
        }
        content: Item {
            implicitHeight: chips.implicitHeight > 0 ? chips.implicitHeight + 18 : 0
            Flow {
                id: chips
                objectName: "genreChips"
                width: block.width
                spacing: 8
                Repeater {
                    model: block.view ? block.view.genres : []
                    Reveal {
                        id: chip
                        required property string modelData
                        required property int index
                        delay: Math.min(index, 5) * 40
                        width: chipBox.width
                        height: chipBox.height
                        Rectangle {
                            id: chipBox
                            width: chipLabel.implicitWidth + 26
                            height: chipLabel.implicitHeight + 14
                            radius: 20
                            color: AppTheme.alpha(AppTheme.surfaceContainer, 0.72)
                            border.width: 1
                            border.color: AppTheme.alpha(AppTheme.outline, 0.32)
                            Text {
                                id: chipLabel
                                anchors.centerIn: parent
                                text: chip.modelData
                                color: AppTheme.textSecondary
                                font.pixelSize: 13
                                font.weight: Font.Medium
                            }
                        }
                    }
                }
            }
        }
    }

    Text {
        text: L10n.storyline
        color: AppTheme.textPrimary
        font.pixelSize: 18
        font.weight: Font.ExtraBold
    }

    Item { width: 1; height: 10 }

    SkeletonSwap {
        width: block.width
        showSkeleton: block.skeleton
        skeleton: Column {
            spacing: 6
            ShimmerBox { width: block.width; height: 12; radius: 8; clock: block.clock }
            ShimmerBox { width: 250; height: 12; radius: 8; clock: block.clock }
        }
        content: ExpandableText {
            width: block.width
            text: block.view && block.view.overview.length > 0 ? block.view.overview : L10n.noSynopsisAvailable
        }
    }

    Item { width: 1; height: 26 }
}
