pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Services
import Velmora.MovieCollection
import Velmora.MediaDetails

// The wide layout of the details page: the backdrop over the whole window under two scrims, a
// hero with the poster, title, facts, genres, overview and the actions Watch Now, watchlist,
// Trailer and download (behind its switch; and a film's collection card), a top bar with back,
// folders and share, and below the rows with paging arrows: seasons of a series, trailers and
// videos, cast and similar titles, each a shimmering placeholder while the title loads. A failed
// load leaves the route's record and its actions on screen and an error view with retry in the
// rows' place.
DetailsLayout {
    id: page
    objectName: "desktopMediaDetails"

    readonly property bool loading: view !== null && view.loading
    readonly property bool skeleton: view !== null && view.headerSkeleton
    readonly property Flickable flickable: flick

    ShimmerClock {
        id: shimmer
        period: 1400
    }

    component Placeholder: ShimmerBox {
        clock: shimmer
        style: ShimmerBox.Sweep
        radius: 8
    }

    CachedImage {
        id: backdrop
        objectName: "desktopBackdrop"
        anchors.fill: parent
        source: page.view ? page.view.heroImage : ""
        placeholderColor: AppTheme.surface
        placeholderIcon: ""
        fallbackIcon: ""
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppTheme.alpha(AppTheme.background, 0.40) }
            GradientStop { position: 0.4; color: AppTheme.alpha(AppTheme.background, 0.85) }
            GradientStop { position: 0.75; color: AppTheme.background }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: AppTheme.background }
            GradientStop { position: 0.5; color: AppTheme.alpha(AppTheme.background, 0.75) }
            GradientStop { position: 0.9; color: "transparent" }
        }
    }

    Flickable {
        id: flick
        objectName: "desktopDetailsFlickable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragAndOvershootBounds

        Column {
            id: content
            width: flick.width
            topPadding: 88
            bottomPadding: 32

            Row {
                id: hero
                objectName: "desktopHero"
                x: 42
                width: parent.width - 84
                spacing: 48
                visible: page.view !== null && !page.view.errorOnly

                Item {
                    width: 240
                    height: 355

                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 12
                        radius: 20
                        color: Qt.rgba(0, 0, 0, 0.45)
                        visible: poster.visible
                    }
                    CachedImage {
                        id: poster
                        objectName: "desktopPoster"
                        anchors.fill: parent
                        visible: page.view !== null && page.view.posterUrl.length > 0
                        radius: 20
                        source: page.view ? page.view.posterUrl : ""
                        fallbackIcon: "movie"
                    }
                    Placeholder {
                        anchors.fill: parent
                        visible: !poster.visible
                        radius: 20
                    }
                }

                Column {
                    width: hero.width - 240 - 48
                    spacing: 18

                    Item {
                        width: parent.width
                        height: page.skeleton ? 48 : titleText.implicitHeight
                        Text {
                            id: titleText
                            objectName: "detailsTitle"
                            visible: !page.skeleton
                            width: parent.width
                            text: page.view && page.view.title.length > 0 ? page.view.title : L10n.untitled
                            color: AppTheme.textPrimary
                            font.pixelSize: 44
                            font.weight: Font.Black
                            // A word wider than the line breaks too, so the ellipsis is reached.
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Placeholder { visible: page.skeleton; width: 380; height: 48 }
                    }

                    FactsRow {
                        visible: !page.skeleton
                        view: page.view
                        pixelSize: 15
                        maxWidth: parent.width
                    }
                    Row {
                        visible: page.skeleton
                        spacing: 12
                        Placeholder { width: 70; height: 28 }
                        Placeholder { width: 90; height: 20; anchors.verticalCenter: parent.verticalCenter }
                    }

                    Flow {
                        objectName: "genreChips"
                        width: parent.width
                        spacing: 10
                        visible: !page.skeleton && page.view !== null && page.view.genres.length > 0
                        Repeater {
                            model: page.view ? page.view.genres : []
                            Rectangle {
                                id: genreChip
                                required property string modelData
                                width: genreLabel.implicitWidth + 28
                                height: 32
                                radius: 16
                                color: AppTheme.alpha(AppTheme.surfaceContainer, 0.72)
                                border.width: 1
                                border.color: AppTheme.alpha(AppTheme.outline, 0.4)
                                Text {
                                    id: genreLabel
                                    anchors.centerIn: parent
                                    text: genreChip.modelData
                                    color: AppTheme.textSecondary
                                    font.pixelSize: 14
                                    font.weight: Font.Medium
                                }
                            }
                        }
                    }
                    Row {
                        visible: page.skeleton
                        spacing: 10
                        Placeholder { width: 80; height: 30; radius: 15 }
                        Placeholder { width: 90; height: 30; radius: 15 }
                    }

                    Text {
                        objectName: "detailsOverview"
                        visible: !page.skeleton
                        width: Math.min(750, parent.width)
                        text: page.view && page.view.overview.length > 0 ? page.view.overview : L10n.noSynopsisAvailable
                        color: AppTheme.alpha(AppTheme.textSecondary, 0.95)
                        font.pixelSize: 16
                        lineHeight: 1.45
                        wrapMode: Text.WordWrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                    }
                    Column {
                        visible: page.skeleton
                        width: parent.width
                        spacing: 8
                        Placeholder { width: parent.width; height: 14 }
                        Placeholder { width: 500; height: 14 }
                    }

                    Item { width: 1; height: 6 }

                    Row {
                        objectName: "desktopActions"
                        spacing: 14

                        ActionButton {
                            objectName: "watchNowButton"
                            kind: ActionButton.Filled
                            icon: "play_arrow"
                            iconFill: 1
                            text: L10n.watchNow
                            onClicked: page.watchNowRequested()
                        }
                        ActionButton {
                            objectName: "watchlistButton"
                            kind: ActionButton.Outlined
                            icon: "bookmark"
                            iconFill: page.view && page.view.inWatchlist ? 1 : 0
                            contentColor: page.view && page.view.inWatchlist ? AppTheme.primary : AppTheme.textPrimary
                            borderColor: page.view && page.view.inWatchlist ? AppTheme.alpha(AppTheme.primary, 0.6) : AppTheme.outline
                            text: page.view && page.view.inWatchlist ? L10n.inWatchlist : L10n.addToWatchlist
                            onClicked: page.watchlistToggleRequested()
                        }
                        ActionButton {
                            objectName: "trailerButton"
                            visible: page.view !== null && page.view.trailerKey.length > 0
                            kind: ActionButton.Outlined
                            icon: "videocam"
                            text: L10n.trailer
                            onClicked: page.view.openTrailer(page.view.trailerKey)
                        }
                        DownloadButton {
                            visible: page.view !== null && page.view.downloadButtonEnabled
                            diameter: 48
                            activeCount: page.view ? page.view.titleDownloadCount : 0
                            progress: page.view ? page.view.titleDownloadProgress : 0
                            onTapped: page.downloadRequested()
                            HoverHandler { id: downloadHover }
                            ToolTip.visible: downloadHover.hovered
                            ToolTip.text: L10n.downloadLabel
                            ToolTip.delay: 400
                        }
                    }

                    Pressable {
                        visible: page.view !== null && page.view.hasCollection
                        width: Math.min(440, parent.width)
                        height: 68
                        pressedScale: 0.98
                        haptics: false
                        CollectionEntryCard {
                            anchors.fill: parent
                            onTapped: page.view.openCollection()
                        }
                    }
                }
            }

            Item { width: 1; height: 56; visible: hero.visible }

            ErrorState {
                objectName: "detailsErrorState"
                visible: page.view !== null && page.view.failed
                width: parent.width
                height: visible ? implicitHeight + 48 : 0
                message: L10n.somethingWentWrong
                onRetryRequested: page.view.retry()
            }

            DesktopSection {
                objectName: "seasonsSection"
                width: parent.width
                visible: page.view !== null && page.view.isSeries && (placeholder || count > 0)
                title: L10n.seasons
                placeholder: page.loading
                listHeight: 250
                arrowTop: 85
                model: page.view ? page.view.seasons : null
                placeholderCard: Component { Placeholder { width: 135; height: 180; radius: 14 } }
                delegate: SeasonCard {
                    required property var model
                    season: model
                    width: 135
                    posterHeight: 180
                    radius: 14
                    pressedScale: 1
                    haptics: false
                    onActivated: page.seasonRequested(model.seasonNumber)
                }
            }

            DesktopSection {
                objectName: "videosSection"
                width: parent.width
                title: L10n.trailerAndVideos
                placeholder: page.loading
                listHeight: 200
                arrowTop: 30
                model: page.view ? page.view.videos : null
                placeholderCard: Component {
                    Column {
                        width: 280
                        spacing: 8
                        Placeholder { width: 280; height: 158; radius: 12 }
                        Placeholder { width: 160; height: 12 }
                    }
                }
                delegate: VideoCard {
                    required property var model
                    video: model
                    width: 280
                    pictureHeight: 158
                    decodeWidth: 560
                    fade: false
                    pressedScale: 1
                    onActivated: page.view.openTrailer(model.key)
                }
            }

            DesktopSection {
                objectName: "castSection"
                width: parent.width
                title: L10n.castAndCrew
                placeholderTitle: L10n.topCast
                placeholder: page.loading
                listHeight: 140
                arrowTop: 35
                model: page.view ? page.view.cast : null
                placeholderCard: Component {
                    Column {
                        width: 105
                        spacing: 8
                        Placeholder { anchors.horizontalCenter: parent.horizontalCenter; width: 84; height: 84; radius: 42 }
                        Placeholder { anchors.horizontalCenter: parent.horizontalCenter; width: 70; height: 12 }
                    }
                }
                delegate: CastCard {
                    required property var model
                    member: model
                    width: 105
                    photoSize: 84
                    decodeWidth: 252
                    pressedScale: 1
                    haptics: false
                    onActivated: page.view.openPerson(model.id, model.name, model.profileUrl)
                }
            }

            DesktopSection {
                objectName: "similarSection"
                width: parent.width
                title: L10n.similarTitles
                placeholder: page.loading
                listHeight: 290
                arrowTop: 120
                model: page.view ? page.view.similar : null
                placeholderCard: Component { Placeholder { width: 160; height: 235; radius: 16 } }
                delegate: MediaPosterTile {
                    required property var record
                    width: 160
                    item: record
                    highlightColor: AppTheme.primary
                }
            }

            Item { width: 1; height: 120 }
        }
    }

    // The top bar over the page.
    Rectangle {
        width: parent.width
        height: 76
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppTheme.alpha(AppTheme.background, 0.95) }
            GradientStop { position: 0.6; color: AppTheme.alpha(AppTheme.background, 0.6) }
            GradientStop { position: 1.0; color: "transparent" }
        }

        GlassCircle {
            objectName: "backButton"
            x: 28
            y: 18
            diameter: 42
            icon: "arrow_back"
            accessibleName: L10n.backLabel
            haptics: false
            onTapped: page.view.goBack()
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 28
            y: 18
            spacing: 12

            GlassCircle {
                id: folderButton
                objectName: "playlistButton"
                // Saving the placeholder would keep a title that is not there.
                visible: page.view !== null && !page.view.errorOnly
                diameter: 42
                icon: "folder"
                accessibleName: L10n.addToPlaylistFolder
                haptics: false
                onTapped: page.saveRequested()
                HoverHandler { id: folderHover }
                ToolTip.visible: folderHover.hovered
                ToolTip.text: L10n.addToPlaylistFolder
                ToolTip.delay: 400
            }
            GlassCircle {
                objectName: "shareButton"
                diameter: 42
                icon: "share"
                accessibleName: L10n.share
                haptics: false
                onTapped: {
                    Haptics.lightImpact()
                    AppShareService.app()
                }
                HoverHandler { id: shareHover }
                ToolTip.visible: shareHover.hovered
                ToolTip.text: L10n.share
                ToolTip.delay: 400
            }
        }
    }
}
