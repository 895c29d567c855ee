import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.L10n
import Velmora.Core
import Velmora.Router
import Velmora.Library
import Velmora.LibraryStore
import Velmora.WatchlistStore
import Velmora.MovieCollection
// qmllint disable
// The timeline's header and footer read the page's ids: Qt 6.4's item views cannot create them
// as bound components, and its qmllint cannot follow ids into unbound ones. The screen tests
// load every file of this page.

// The body of the collection page, the same in its three forms: the skeleton while loading,
// the error view with its retry, the empty view, or the page itself (the hero under a bar with
// back and save, the title, the stats card, the overview, "Watch order" and the timeline, built
// as it scrolls). The hero collapses under the bar with parallax and zooms when the page is
// pulled past its top; the bar's title shows once the hero has nearly collapsed. Save opens the
// folders sheet, or on TV the save dialog; the marks follow the watchlist and the library.
// The id is not `content`: inside a Reveal that name is the Reveal's own default property.
Item {
    id: collectionPage

    property MovieCollectionBloc bloc: null
    property WatchlistBloc watchlistBloc: null
    property LibraryBloc libraryBloc: null
    // "mobile", "desktop" or "tv".
    property string form: "mobile"
    // The name the route handed over, shown until the collection is loaded.
    property string title: ""
    property int collectionId: 0
    property int currentMovieId: 0

    readonly property bool tv: form === "tv"
    readonly property bool mobile: form === "mobile"
    readonly property bool reduceEffects: DevicePerf.reduceEffects || tv
    readonly property real horizontalPadding: mobile ? 16 : tv ? 56 : 32
    readonly property real heroHeight: mobile ? 300 : tv ? 320 : 330
    readonly property real maxWidth: mobile ? Infinity : tv ? 1280 : 960
    readonly property string routeTitle: title.trim().length > 0 ? title.trim() : L10n.partOfCollection
    readonly property string shownTitle: bloc && bloc.name.length > 0 ? bloc.name : routeTitle
    readonly property bool loaded: bloc !== null && bloc.loaded
    readonly property bool empty: loaded && bloc.totalCount === 0
    readonly property string stateKey: !bloc ? "idle" : bloc.failed ? "error" : loaded ? (empty ? "empty" : "loaded") : "loading"

    objectName: "collectionContent"

    CollectionSaveState {
        id: saveMarks
        watchlistBloc: collectionPage.watchlistBloc
        item: collectionPage.bloc ? collectionPage.bloc.savedItem : ({})
    }

    function back() {
        if (Router.canPop())
            Router.pop()
        else
            Router.go("/")
    }
    function retry() {
        Haptics.mediumImpact()
        bloc.requestCollection(collectionId, currentMovieId)
    }
    function openMovie(record) {
        ShellNavigation.push("/media/movie/" + record.id, record)
    }
    function openSaveOptions() {
        if (!loaded)
            return
        if (tv)
            (saveDialog.createObject(collectionPage) as CollectionSaveDialog).open()
        else
            FolderSheets.showWatchlistAndFolders(collectionPage, libraryBloc, saveMarks.item, saveMarks.inWatchlist,
                                                 () => saveMarks.toggle())
    }

    Component {
        id: saveDialog
        CollectionSaveDialog {
            libraryBloc: collectionPage.libraryBloc
            saveState: saveMarks
            onClosed: destroy()
        }
    }

    component Body: StateFade {
        id: body
        required property string key
        shown: collectionPage.stateKey === key
        transform: Translate { y: collectionPage.mobile && !collectionPage.reduceEffects ? (1 - body.opacity) * 0.015 * body.height : 0 }
    }

    Body {
        key: "loading"
        CollectionLoadingShimmer {
            anchors.fill: parent
            visible: parent.shown
            form: collectionPage.form
        }
    }

    Body {
        key: "error"
        CollectionTopBar {
            id: errorBar
            objectName: "collectionErrorBar"
            width: parent.width
            y: collectionPage.tv ? 16 : 8
            title: collectionPage.routeTitle
            tv: collectionPage.tv
            reduceEffects: collectionPage.reduceEffects
            onBackRequested: collectionPage.back()
        }
        ErrorState {
            objectName: "collectionErrorView"
            anchors.top: errorBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            icon: "cloud_off"
            message: L10n.collectionError
            onRetryRequested: collectionPage.retry()
        }
    }

    Body {
        key: "empty"
        CollectionTopBar {
            id: emptyBar
            objectName: "collectionEmptyBar"
            width: parent.width
            y: collectionPage.tv ? 16 : 8
            title: collectionPage.shownTitle
            saveable: true
            inWatchlist: saveMarks.inWatchlist
            tv: collectionPage.tv
            reduceEffects: collectionPage.reduceEffects
            onBackRequested: collectionPage.back()
            onSaveRequested: collectionPage.openSaveOptions()
        }
        EmptyState {
            objectName: "collectionEmptyView"
            anchors.top: emptyBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            icon: "auto_stories"
            title: L10n.collectionEmpty
        }
    }

    Body {
        key: "loaded"

        ListView {
            id: timeline
            objectName: "collectionTimeline"
            width: Math.min(parent.width, collectionPage.maxWidth)
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            model: collectionPage.bloc ? collectionPage.bloc.timeline : null
            boundsBehavior: collectionPage.mobile ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            interactive: !collectionPage.tv
            keyNavigationEnabled: false
            cacheBuffer: 400
            readonly property real scrolled: contentY - originY
            readonly property bool collapsed: scrolled > collectionPage.heroHeight - 110

            header: Column {
                width: timeline.width

                // The room of the open hero, which lies pinned over the page.
                Item { width: 1; height: collectionPage.heroHeight }

                Column {
                    x: collectionPage.horizontalPadding
                    width: parent.width - 2 * collectionPage.horizontalPadding
                    topPadding: 4
                    bottomPadding: 16

                    Reveal {
                        width: parent.width
                        allowMotion: !collectionPage.reduceEffects
                        Text {
                            objectName: "collectionTitle"
                            width: parent.width
                            text: collectionPage.shownTitle
                            color: AppTheme.textPrimary
                            font.pixelSize: collectionPage.mobile ? 28 : collectionPage.tv ? 34 : 32
                            font.weight: Font.ExtraBold
                            // A word wider than the line breaks too; very long names end in an ellipsis.
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                        }
                    }
                    Item { width: 1; height: collectionPage.tv ? 18 : 14 }
                    Reveal {
                        width: parent.width
                        delay: 60
                        allowMotion: !collectionPage.reduceEffects
                        CollectionStatsCard {
                            width: parent.width
                            total: collectionPage.bloc ? collectionPage.bloc.totalCount : 0
                            watched: collectionPage.bloc ? collectionPage.bloc.watchedCount : 0
                            tv: collectionPage.tv
                            reduceEffects: collectionPage.reduceEffects
                        }
                    }
                    Item { width: 1; height: overview.visible ? 18 : 0 }
                    Reveal {
                        id: overview
                        width: parent.width
                        delay: 120
                        allowMotion: !collectionPage.reduceEffects
                        visible: !!collectionPage.bloc && collectionPage.bloc.overview.length > 0
                        ExpandableText {
                            objectName: "collectionOverview"
                            width: parent.width
                            text: collectionPage.bloc ? collectionPage.bloc.overview : ""
                            maxLines: collectionPage.tv ? 2 : 3
                            card: false
                            toggleSpacing: 8
                            duration: collectionPage.reduceEffects ? 0 : 360
                        }
                    }
                    Item { width: 1; height: 28 }
                    Reveal {
                        width: parent.width
                        delay: 160
                        allowMotion: !collectionPage.reduceEffects
                        Column {
                            width: parent.width
                            spacing: 4
                            Text {
                                objectName: "collectionWatchOrderTitle"
                                text: L10n.collectionWatchOrder
                                color: AppTheme.textPrimary
                                font.pixelSize: collectionPage.tv ? 24 : 20
                                font.weight: Font.Bold
                            }
                            Text {
                                text: L10n.collectionWatchOrderHint
                                color: AppTheme.textSecondary
                                font.pixelSize: collectionPage.tv ? 15 : 13
                            }
                        }
                    }
                }
            }

            delegate: TimelineRow {
                required property int index
                x: collectionPage.horizontalPadding
                width: timeline.width - 2 * collectionPage.horizontalPadding
                height: implicitHeight
                form: collectionPage.form
                reduceEffects: collectionPage.reduceEffects
                entranceDelay: !collectionPage.reduceEffects && index < 7 ? 200 + 60 * index : -1
                onOpened: record => collectionPage.openMovie(record)
            }

            footer: Item { width: 1; height: collectionPage.mobile ? 40 : 48 }
        }

        CollapsingHeader {
            id: heroGeometry
            expandedHeight: collectionPage.heroHeight
            collapsedHeight: bar.y + bar.height + 4
            scroll: timeline.scrolled
            stretch: !collectionPage.reduceEffects
        }

        CollectionHero {
            anchors.horizontalCenter: parent.horizontalCenter
            width: timeline.width
            geometry: heroGeometry
            source: collectionPage.bloc ? (collectionPage.bloc.backdropUrl.length > 0 ? collectionPage.bloc.backdropUrl : collectionPage.bloc.posterUrl) : ""
            tv: collectionPage.tv
            reduceEffects: collectionPage.reduceEffects
        }

        CollectionTopBar {
            id: bar
            objectName: "collectionLoadedBar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: timeline.width
            y: collectionPage.tv ? 16 : 8
            title: collectionPage.shownTitle
            titleShown: timeline.collapsed
            saveable: true
            inWatchlist: saveMarks.inWatchlist
            tv: collectionPage.tv
            reduceEffects: collectionPage.reduceEffects
            onBackRequested: collectionPage.back()
            onSaveRequested: collectionPage.openSaveOptions()
        }
    }
}
