pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Services
import Velmora.MediaDetails

// The narrow layout of the details page: a collapsing hero with the backdrop and four round
// buttons (back; watchlist and folders; download behind its switch; share), then the header
// block and the rows: seasons of a series, trailers and videos (at most 12), cast and similar
// titles. While the title loads every part shows a shimmering skeleton of its own shape; when
// it fails, an error view with retry takes the rows' place.
DetailsLayout {
    id: page
    objectName: "mobileMediaDetails"

    readonly property real heroExtent: 380
    readonly property real toolbarExtent: 56
    readonly property bool collapsed: flick.contentY > 280
    readonly property Flickable flickable: flick
    readonly property bool loading: view !== null && view.loading

    ShimmerClock {
        id: shimmer
        period: 1500
        active: page.loading
    }

    // A loading row: heading boxes over a still row of placeholder cards.
    component SkeletonRow: Column {
        id: skeletonRow
        property real headingWidth: 100
        property real noteWidth: 0
        property real rowHeight: 150
        property int cards: 4
        property Component card: null
        width: page.width
        spacing: 12
        Item {
            width: parent.width
            height: 18
            ShimmerBox { x: 16; width: skeletonRow.headingWidth; height: 18; radius: 8; clock: shimmer }
            ShimmerBox {
                visible: skeletonRow.noteWidth > 0
                anchors.right: parent.right
                anchors.rightMargin: 16
                width: skeletonRow.noteWidth
                height: 14
                radius: 8
                clock: shimmer
            }
        }
        Row {
            x: 16
            height: skeletonRow.rowHeight
            spacing: 12
            Repeater {
                model: skeletonRow.cards
                delegate: skeletonRow.card
            }
        }
        Item { width: 1; height: 14 }
    }

    Flickable {
        id: flick
        objectName: "mobileDetailsFlickable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.y + content.height
        boundsBehavior: Flickable.DragAndOvershootBounds

        Column {
            id: content
            y: page.heroExtent
            width: flick.width
            spacing: 0

            MobileHeaderBlock {
                x: 16
                width: parent.width - 32
                // Nothing of the title is known: only the error view and its retry.
                visible: page.view !== null && !page.view.errorOnly
                view: page.view
                clock: shimmer
                onWatchNowRequested: page.watchNowRequested()
                onWatchlistToggleRequested: page.watchlistToggleRequested()
            }

            ErrorState {
                objectName: "detailsErrorState"
                visible: page.view !== null && page.view.failed
                width: parent.width
                height: visible ? implicitHeight + 32 : 0
                icon: "cloud_off"
                message: L10n.somethingWentWrong
                onRetryRequested: page.view.retry()
            }

            // Seasons (series only).
            SkeletonSwap {
                width: parent.width
                visible: page.view !== null && page.view.isSeries
                showSkeleton: page.loading
                skeleton: SkeletonRow {
                    headingWidth: 140
                    noteWidth: 60
                    rowHeight: 160
                    cards: 3
                    card: Component {
                        Column {
                            spacing: 4
                            ShimmerBox { width: 100; height: 115; radius: 12; clock: shimmer }
                            Item { width: 1; height: 2 }
                            ShimmerBox { width: 70; height: 10; radius: 8; clock: shimmer }
                            ShimmerBox { width: 45; height: 8; radius: 8; clock: shimmer }
                        }
                    }
                }
                content: MobileSection {
                    objectName: "seasonsSection"
                    width: page.width
                    title: L10n.seasonsAndEpisodes
                    trailing: L10n.msg.listedSeasonsCount(count)
                    listHeight: 160
                    model: page.view ? page.view.seasons : null
                    delegate: SeasonCard {
                        required property var model
                        season: model
                        width: 100
                        posterHeight: 115
                        countText: L10n.msg.episodeCountShort(model.episodeCount)
                        onActivated: page.seasonRequested(model.seasonNumber)
                    }
                }
            }

            SkeletonSwap {
                width: parent.width
                showSkeleton: page.loading
                skeleton: SkeletonRow {
                    headingWidth: 130
                    rowHeight: 150
                    card: Component {
                        Column {
                            spacing: 4
                            ShimmerBox { width: 190; height: 107; radius: 12; clock: shimmer }
                            Item { width: 1; height: 2 }
                            ShimmerBox { width: 120; height: 12; radius: 8; clock: shimmer }
                            ShimmerBox { width: 60; height: 10; radius: 8; clock: shimmer }
                        }
                    }
                }
                content: MobileSection {
                    objectName: "videosSection"
                    width: page.width
                    title: L10n.trailerAndVideos
                    listHeight: 150
                    revealDelay: 60
                    model: page.view ? page.view.videos : null
                    delegate: VideoCard {
                        required property var model
                        video: model
                        width: 190
                        pictureHeight: 107
                        showSource: true
                        onActivated: page.view.openTrailer(model.key)
                    }
                }
            }

            SkeletonSwap {
                width: parent.width
                showSkeleton: page.loading
                skeleton: SkeletonRow {
                    headingWidth: 50
                    rowHeight: 118
                    card: Component {
                        Column {
                            width: 72
                            spacing: 4
                            ShimmerBox { anchors.horizontalCenter: parent.horizontalCenter; width: 56; height: 56; radius: 28; clock: shimmer }
                            Item { width: 1; height: 2 }
                            ShimmerBox { anchors.horizontalCenter: parent.horizontalCenter; width: 50; height: 10; radius: 8; clock: shimmer }
                            ShimmerBox { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 8; radius: 8; clock: shimmer }
                        }
                    }
                }
                content: MobileSection {
                    objectName: "castSection"
                    width: page.width
                    title: L10n.castAndCrew
                    listHeight: 118
                    revealDelay: 60
                    model: page.view ? page.view.cast : null
                    delegate: CastCard {
                        required property var model
                        member: model
                        width: 72
                        photoSize: 56
                        onActivated: page.view.openPerson(model.id, model.name, model.profileUrl)
                    }
                }
            }

            SkeletonSwap {
                width: parent.width
                showSkeleton: page.loading
                skeleton: SkeletonRow {
                    headingWidth: 100
                    rowHeight: 230
                    card: Component {
                        Column {
                            spacing: 4
                            ShimmerBox { width: 120; height: 180; radius: 16; clock: shimmer }
                            Item { width: 1; height: 4 }
                            ShimmerBox { width: 80; height: 12; radius: 8; clock: shimmer }
                            ShimmerBox { width: 50; height: 10; radius: 8; clock: shimmer }
                        }
                    }
                }
                content: MobileSection {
                    objectName: "similarSection"
                    width: page.width
                    title: L10n.similarTitles
                    listHeight: 230
                    revealDelay: 120
                    model: page.view ? page.view.similar : null
                    delegate: Pressable {
                        id: similarCard
                        required property var record
                        width: 120
                        height: tile.height
                        pressedScale: 0.95
                        haptics: true
                        MediaPosterTile {
                            id: tile
                            width: 120
                            item: similarCard.record
                            highlightColor: "white"
                        }
                    }
                }
            }

            Item { width: 1; height: 48 }
        }
    }

    // The hero: as tall as the page is scrolled back, never under the toolbar's height; the
    // picture moves at half the scroll and zooms when pulled down, and the page colour covers
    // it as it collapses.
    Item {
        id: hero
        objectName: "mobileHero"
        width: parent.width
        height: geometry.extent
        clip: true

        CollapsingHeader {
            id: geometry
            expandedHeight: page.heroExtent
            collapsedHeight: page.toolbarExtent
            scroll: flick.contentY
        }

        CollapseFade {
            anchors.fill: parent
            minExtent: page.toolbarExtent
            maxExtent: page.heroExtent
            currentExtent: hero.height

            Item {
                id: heroPicture
                width: hero.width
                height: Math.max(page.heroExtent, hero.height)
                y: geometry.pictureOffset

                CachedImage {
                    objectName: "heroImage"
                    anchors.fill: parent
                    source: page.view ? page.view.heroImage : ""
                    decodeWidth: Math.round(page.width * Screen.devicePixelRatio)
                    placeholderIcon: ""
                    fallbackIcon: "movie"
                    iconSize: 48
                }

                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: AppTheme.alpha(AppTheme.background, 0.28) }
                        GradientStop { position: 0.28; color: "transparent" }
                        GradientStop { position: 0.62; color: AppTheme.alpha(AppTheme.background, 0.68) }
                        GradientStop { position: 0.86; color: AppTheme.alpha(AppTheme.background, 0.96) }
                        GradientStop { position: 1.0; color: AppTheme.background }
                    }
                }
            }
        }
    }

    // The toolbar over the hero.
    Item {
        id: toolbar
        width: parent.width
        height: page.toolbarExtent

        GlassCircle {
            objectName: "backButton"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            diameter: 40
            icon: "arrow_back"
            accessibleName: L10n.backLabel
            backdrop: hero
            haptics: false
            onTapped: {
                Haptics.lightImpact()
                page.view.goBack()
            }
        }

        Text {
            objectName: "toolbarTitle"
            anchors.left: parent.left
            anchors.leftMargin: 14 + 40 + 10
            anchors.right: actions.left
            anchors.rightMargin: 10
            property real rise: page.collapsed ? 0 : 0.35
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: rise * height
            opacity: page.collapsed ? 1 : 0
            visible: opacity > 0 && text.length > 0
            text: page.view ? page.view.title : ""
            color: AppTheme.textPrimary
            font.pixelSize: 18
            font.weight: Font.Bold
            elide: Text.ElideRight
            Behavior on rise { NumberAnimation { duration: Motion.duration(320); easing.type: Easing.Bezier; easing.bezierCurve: [0.22, 1.0, 0.36, 1.0, 1.0, 1.0] } }
            Behavior on opacity { NumberAnimation { duration: Motion.duration(260); easing.type: Easing.Bezier; easing.bezierCurve: [0.22, 1.0, 0.36, 1.0, 1.0, 1.0] } }
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            // Saving, downloading or sharing the placeholder would keep a title that is not there.
            visible: page.view !== null && !page.view.errorOnly

            GlassCircle {
                objectName: "playlistButton"
                diameter: 40
                icon: "folder"
                accessibleName: L10n.addToPlaylistFolder
                backdrop: hero
                haptics: false
                onTapped: page.saveRequested()
            }

            DownloadButton {
                visible: page.view !== null && page.view.downloadButtonEnabled
                activeCount: page.view ? page.view.titleDownloadCount : 0
                progress: page.view ? page.view.titleDownloadProgress : 0
                backdrop: hero
                onTapped: page.downloadRequested()
            }

            GlassCircle {
                objectName: "shareButton"
                diameter: 40
                icon: "share"
                accessibleName: L10n.share
                backdrop: hero
                haptics: false
                onTapped: {
                    Haptics.lightImpact()
                    AppShareService.media(page.view.playItem)
                }
            }
        }
    }
}
