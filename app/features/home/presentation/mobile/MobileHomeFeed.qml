import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Router
import Velmora.LibraryStore
import Velmora.WatchlistStore
import Velmora.Home

// The loaded mobile feed: one vertical list whose header is the collapsing hero (390 pixels
// open, 56 collapsed under the pinned bar with the logo and search) and the pinned genre
// chips, and whose rows are the home state machine's rows, each entering once. Pulling the
// feed down from its top reloads it without waiting.
FocusScope {
    id: feed
    objectName: "mobileHomeFeed"

    required property HomeBloc homeBloc
    required property LibraryBloc libraryBloc
    required property WatchlistBloc watchlistBloc
    property real sideInset: 18

    readonly property real expandedHeight: 390
    readonly property real collapsedHeight: 56
    readonly property real chipBandHeight: homeBloc.showGenreChips ? 58 : 0
    // How far the feed is scrolled from its top; below 0 while pulled past it.
    readonly property real scroll: list.contentY - list.originY
    readonly property real pullDistance: Math.max(0, -scroll)
    readonly property real refreshDistance: 90
    readonly property ListView list: list

    // Rows that have made their entrance; a row scrolled back into view does not make it again.
    property var _revealed: ({})
    property bool _pullFromTop: false

    function refresh() {
        Haptics.lightImpact()
        feed.homeBloc.refreshRequested("")
    }

    ListView {
        id: list
        objectName: "homeFeed"
        anchors.fill: parent
        model: feed.homeBloc.rows
        clip: true
        cacheBuffer: 800
        boundsBehavior: Flickable.DragAndOvershootBounds
        keyNavigationEnabled: false

        // The list's components use this file's ids, which the linter of Qt 6.4 does not
        // follow into a component (binding the components instead breaks them in Qt 6.4).
        // qmllint disable unqualified
        header: MobileHomeHeader {
            z: 3
            width: list.width
            height: feed.expandedHeight + feed.chipBandHeight + 16
            scroll: feed.scroll
            expandedHeight: feed.expandedHeight
            collapsedHeight: feed.collapsedHeight
            chipBandHeight: feed.chipBandHeight
            heroItems: feed.homeBloc.featuredItems
            selectedGenreId: feed.homeBloc.selectedGenreId
            sideInset: feed.sideInset
            watchlistBloc: feed.watchlistBloc
            onGenreSelected: genreId => feed.homeBloc.genreSelected(genreId)
            onWatchlistFailed: message => toast.show(message)
        }

        delegate: MobileHomeSection {
            width: list.width
            sideInset: feed.sideInset
            libraryBloc: feed.libraryBloc
            playContext: feed
            firstAppearance: feed._revealed[rowId] !== true
            Component.onCompleted: feed._revealed[rowId] = true
        }

        footer: Item {
            width: list.width
            height: 100
        }
        // qmllint enable unqualified

        onDraggingChanged: {
            if (dragging) {
                feed._pullFromTop = feed.scroll <= 0
                return
            }
            if (feed._pullFromTop && feed.pullDistance >= feed.refreshDistance)
                feed.refresh()
            feed._pullFromTop = false
        }
    }

    // The pull's ring under the bar: it grows with the pull and is full at the reload point.
    Rectangle {
        objectName: "pullIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: feed.collapsedHeight + Math.min(feed.pullDistance, feed.refreshDistance) * 0.4
        width: 36
        height: 36
        radius: 18
        visible: feed._pullFromTop && feed.pullDistance > 4
        opacity: Math.min(1, feed.pullDistance / feed.refreshDistance)
        color: AppTheme.surfaceContainer
        border.width: 1
        border.color: AppTheme.alpha(AppTheme.outline, 0.5)

        SymbolIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: "refresh"
            rotation: Math.min(feed.pullDistance, feed.refreshDistance) / feed.refreshDistance * 300
            color: feed.pullDistance >= feed.refreshDistance ? AppTheme.primary : AppTheme.textSecondary
        }
    }

    MobileTopBar {
        anchors.left: parent.left
        anchors.right: parent.right
        height: feed.collapsedHeight
        sideInset: feed.sideInset
        backdrop: list
        onSearchRequested: {
            Haptics.lightImpact()
            Router.go("/search")
        }
    }

    HomeToast {
        id: toast
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 110
    }
}
