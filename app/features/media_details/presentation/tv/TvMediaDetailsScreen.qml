pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.MediaDetails

// The TV layout of the details page, driven by the remote: a dimmed backdrop, the poster with
// title, facts, genres and a three-line overview, the actions Start Watching (focused when the
// page opens) and Watchlist, and below them the focus rows: seasons of a series, trailers and
// videos, cast and similar titles, each restoring the card last focused in it and stopping at
// its ends. The shell's top header lies over the top edge and can be reached from the actions
// row only; coming back to the actions row scrolls the page to its top.
DetailsLayout {
    id: page
    objectName: "tvMediaDetails"

    readonly property bool loading: view !== null && view.loading
    readonly property bool skeleton: view !== null && view.headerSkeleton
    readonly property Flickable flickable: flick
    readonly property TvHeaderGate gate: gate
    readonly property Item startButton: start

    TvHeaderGate {
        id: gate
        actionsFocused: actions.containsFocus
        headerFocused: header.activeFocus
        onScrollTopCheck: {
            if (gate.scrollsAt(gate.scrollTopPending, flick.contentY))
                toTop.restart()
        }
    }

    NumberAnimation {
        id: toTop
        target: flick
        property: "contentY"
        to: 0
        duration: Motion.duration(250)
        easing.type: Easing.OutCubic
    }

    component Skeleton: Rectangle {
        radius: 8
        color: AppTheme.surfaceElevated
    }

    Item {
        objectName: "tvBackdrop"
        anchors.fill: parent
        layer.enabled: true

        CachedImage {
            anchors.fill: parent
            source: page.view ? page.view.heroImage : ""
            decodeWidth: 1280
            fade: false
            placeholderColor: AppTheme.surface
            placeholderIcon: ""
            fallbackIcon: ""
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: AppTheme.alpha(AppTheme.background, 0.25) }
                GradientStop { position: 0.45; color: AppTheme.alpha(AppTheme.background, 0.75) }
                GradientStop { position: 0.9; color: AppTheme.background }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: AppTheme.background }
                GradientStop { position: 0.5; color: AppTheme.alpha(AppTheme.background, 0.5) }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }
    }

    Flickable {
        id: flick
        objectName: "tvDetailsFlickable"
        y: 72
        width: parent.width
        height: parent.height - 72
        contentWidth: width
        contentHeight: content.height
        // Rows scrolled up end below the header, not under it.
        clip: true
        interactive: false
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: flick.width
            topPadding: 32
            bottomPadding: 80

            Row {
                id: info
                objectName: "tvInfoBlock"
                x: 48
                width: parent.width - 96
                spacing: 32
                visible: page.view !== null && !page.view.errorOnly
                layer.enabled: true

                Item {
                    width: 160
                    height: 235
                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 10
                        radius: 16
                        color: Qt.rgba(0, 0, 0, 0.45)
                    }
                    CachedImage {
                        anchors.fill: parent
                        radius: 16
                        source: page.view ? page.view.posterUrl : ""
                        decodeWidth: 320
                        fade: false
                        fallbackIcon: "movie"
                        placeholderIcon: ""
                    }
                }

                Column {
                    width: info.width - 160 - 32
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 14

                    Text {
                        objectName: "detailsTitle"
                        visible: !page.skeleton
                        width: parent.width
                        text: page.view && page.view.title.length > 0 ? page.view.title : L10n.untitled
                        color: "white"
                        font.pixelSize: 38
                        font.weight: Font.Black
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Skeleton { visible: page.skeleton; width: 280; height: 38 }

                    FactsRow {
                        visible: !page.skeleton
                        view: page.view
                        pixelSize: 16
                        textColor: Qt.rgba(1, 1, 1, 0.75)
                        maxWidth: parent.width
                    }
                    Skeleton { visible: page.skeleton; width: 160; height: 22 }

                    Flow {
                        width: parent.width
                        spacing: 8
                        visible: !page.skeleton && page.view !== null && page.view.genres.length > 0
                        Repeater {
                            model: page.view ? page.view.genres : []
                            Rectangle {
                                id: genreChip
                                required property string modelData
                                width: genreLabel.implicitWidth + 24
                                height: 30
                                radius: 15
                                color: "transparent"
                                border.width: 1
                                border.color: Qt.rgba(1, 1, 1, 0.35)
                                Text {
                                    id: genreLabel
                                    anchors.centerIn: parent
                                    text: genreChip.modelData
                                    color: Qt.rgba(1, 1, 1, 0.85)
                                    font.pixelSize: 14
                                }
                            }
                        }
                    }
                    Skeleton { visible: page.skeleton; width: 200; height: 24; color: AppTheme.alpha(AppTheme.surfaceContainer, 0.4) }

                    Text {
                        visible: !page.skeleton
                        width: Math.min(680, parent.width)
                        text: page.view && page.view.overview.length > 0 ? page.view.overview : L10n.noSynopsisAvailable
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.pixelSize: 16
                        lineHeight: 1.35
                        wrapMode: Text.WordWrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                    Skeleton { visible: page.skeleton; width: 480; height: 40 }
                }
            }

            Item { width: 1; height: 32; visible: info.visible }

            RemoteFocusRegion {
                id: actions
                objectName: "tvDetailActions"
                regionId: "tv_detail_actions"
                enterRule: RemoteFocusRegion.Restore
                horizontalEdge: RemoteFocusRegion.Stop
                verticalEdge: RemoteFocusRegion.Leave
                x: 48
                width: actionRow.implicitWidth
                height: actionRow.implicitHeight
                visible: info.visible

                Row {
                    id: actionRow
                    spacing: 16

                    ActionButton {
                        id: start
                        objectName: "startWatchingButton"
                        kind: ActionButton.Tonal
                        icon: "play_arrow"
                        iconFill: 1
                        text: L10n.startWatching
                        pixelSize: 16
                        implicitHeight: 52
                        RemoteFocus.autofocus: true
                        onClicked: page.watchNowRequested()
                    }
                    ActionButton {
                        objectName: "watchlistButton"
                        kind: ActionButton.Tonal
                        icon: "bookmark"
                        iconFill: page.view && page.view.inWatchlist ? 1 : 0
                        text: page.view && page.view.inWatchlist ? L10n.inWatchlist : L10n.watchlist
                        pixelSize: 16
                        implicitHeight: 52
                        onClicked: page.watchlistToggleRequested()
                    }
                }
            }

            Item { width: 1; height: 38; visible: info.visible }

            ErrorState {
                objectName: "detailsErrorState"
                visible: page.view !== null && page.view.failed
                width: parent.width
                height: visible ? implicitHeight + 48 : 0
                message: L10n.somethingWentWrong
                onRetryRequested: page.view.retry()
            }

            MediaRow {
                objectName: "tvSeasonsRow"
                regionId: "tv_seasons_row"
                visible: !page.loading && page.view !== null && page.view.isSeries && list.count > 0
                width: parent.width
                height: visible ? implicitHeight + 32 : 0
                title: L10n.seasons
                titlePixelSize: 19
                listHeight: 160
                spacing: 16
                layer.enabled: true
                model: page.view ? page.view.seasons : null
                delegate: SeasonCard {
                    required property var model
                    season: model
                    tv: true
                    width: 115
                    posterHeight: 160
                    fade: false
                    countText: L10n.msg.episodes(model.episodeCount)
                    onActivated: page.seasonRequested(model.seasonNumber)
                }
            }

            MediaRow {
                objectName: "tvVideosRow"
                regionId: "tv_videos_row"
                visible: !page.loading && list.count > 0
                width: parent.width
                height: visible ? implicitHeight + 32 : 0
                title: L10n.trailerAndVideos
                titlePixelSize: 19
                listHeight: 200
                spacing: 20
                layer.enabled: true
                model: page.view ? page.view.videos : null
                delegate: VideoCard {
                    required property var model
                    video: model
                    tv: true
                    width: 280
                    pictureHeight: 158
                    decodeWidth: 560
                    fade: false
                    onActivated: page.view.openTrailer(model.key)
                }
            }

            MediaRow {
                objectName: "tvCastRow"
                regionId: "tv_cast_row"
                visible: !page.loading && list.count > 0
                width: parent.width
                height: visible ? implicitHeight + 32 : 0
                title: L10n.castAndCrew
                titlePixelSize: 19
                listHeight: 145
                spacing: 18
                layer.enabled: true
                model: page.view ? page.view.cast : null
                delegate: CastCard {
                    required property var model
                    member: model
                    tv: true
                    width: 90
                    photoSize: 68
                    decodeWidth: 136
                    fade: false
                    onActivated: page.view.openPerson(model.id, model.name, model.profileUrl)
                }
            }

            MediaRow {
                objectName: "tvSimilarRow"
                regionId: "tv_similar_row"
                visible: !page.loading && list.count > 0
                width: parent.width
                title: L10n.similarTitles
                titlePixelSize: 19
                // The layer clips to the row: room for a focused tile grown with its caption.
                listHeight: 280
                spacing: 16
                layer.enabled: true
                model: page.view ? page.view.similar : null
                delegate: MediaPosterTile {
                    required property var record
                    width: 145
                    item: record
                    highlightColor: "white"
                }
            }
        }
    }

    // The shell's header: reachable only while the gate is open.
    FocusScope {
        id: header
        objectName: "tvHeaderGateScope"
        width: parent.width
        height: headerWidget.height
        enabled: gate.open

        TvHeaderWidget {
            id: headerWidget
            selectedIndex: -1
        }
    }
}
