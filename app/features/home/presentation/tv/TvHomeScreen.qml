import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.LibraryStore
import Velmora.WatchlistStore
import Velmora.Home

// The TV layout of the home tab, driven by the remote: a spinner while the feed loads, the
// error view (its Try again takes focus) when it failed, else one list of the hero, the genre
// chips and a row per visible home row, each row a focus region. The top header lies over it;
// while the feed is shown it takes focus only from the hero (or keeps it once it has it), so
// Up walks the rows to the hero and only one more Up reaches the header. Focus arriving on the
// hero brings the list back to its top. Every library change reaches the home state machine.
FocusScope {
    id: screen
    objectName: "tvHomeScreen"

    required property HomeBloc homeBloc
    required property LibraryBloc libraryBloc
    required property WatchlistBloc watchlistBloc
    readonly property bool forwardsLibraryChanges: true
    readonly property real sideInset: 36
    readonly property string kind: homeBloc.loaded ? "loaded" : homeBloc.hasError ? "error" : "loading"
    property bool heroFocused: false
    // The feed has moved up under the header.
    property bool feedScrolled: false

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // A change of kind replaces the content, and with it the regions' memory of focus.
    Loader {
        id: content
        anchors.fill: parent
        focus: true
        sourceComponent: screen.kind === "loaded" ? feedComponent
                       : screen.kind === "error" ? errorComponent : loadingComponent
    }

    TvHeaderWidget {
        id: topHeader
        anchors.top: parent.top
        selectedIndex: 0
        focusable: HomeViews.tvHeaderTakesFocus(screen.kind === "loaded", screen.heroFocused, containsFocus)
        contentUnder: screen.kind === "loaded" && screen.feedScrolled
    }

    // The loaders' components use this file's ids, which the linter of Qt 6.4 does not follow
    // into a component (binding the components instead breaks their loading in Qt 6.4).
    // qmllint disable unqualified
    Component {
        id: loadingComponent
        RemoteFocusRegion {
            regionId: "tv_home_loading"
            horizontalEdge: RemoteFocusRegion.Leave
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }

    Component {
        id: errorComponent
        RemoteFocusRegion {
            regionId: "tv_home_error"
            horizontalEdge: RemoteFocusRegion.Leave
            HomeErrorView {
                anchors.fill: parent
                anchors.topMargin: topHeader.height
                message: CatalogueText.byKey(screen.homeBloc.errorKey, L10n.somethingWentWrong)
                isAuthError: screen.homeBloc.isAuthError
                offersDownloads: false
                onRetryRequested: screen.homeBloc.loadRequested()
            }
        }
    }

    Component {
        id: feedComponent

        RemoteFocusRegion {
            regionId: "tv_home_content"
            horizontalEdge: RemoteFocusRegion.Leave
            flickable: feed

            ListView {
                id: feed
                objectName: "homeFeed"
                anchors.fill: parent
                model: screen.homeBloc.rows
                cacheBuffer: 700
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                // No current row: a list hands focus to its current item, away from the remote's.
                currentIndex: -1
                onContentYChanged: screen.feedScrolled = contentY - originY > 40

                header: Column {
                    width: feed.width
                    bottomPadding: 12

                    TvHeroSlider {
                        id: hero
                        visible: screen.homeBloc.featuredItems.count > 0
                        width: parent.width
                        height: visible ? 380 : 0
                        items: screen.homeBloc.featuredItems
                        watchlistBloc: screen.watchlistBloc
                        onButtonsFocusedChanged: {
                            screen.heroFocused = buttonsFocused
                            if (buttonsFocused)
                                toTop.begin()
                        }
                    }

                    Item {
                        visible: screen.homeBloc.showGenreChips
                        width: parent.width
                        height: visible ? 76 : 0

                        GenreChipBar {
                            anchors.fill: parent
                            anchors.topMargin: 14
                            anchors.bottomMargin: 14
                            tv: true
                            selectedGenreId: screen.homeBloc.selectedGenreId
                            sideInset: screen.sideInset
                            centresChosen: false
                            highlightDuration: 200
                            onGenreSelected: genreId => screen.homeBloc.genreSelected(genreId)
                        }
                    }
                }

                delegate: TvHomeSection {
                    width: feed.width
                    sideInset: screen.sideInset
                    playContext: screen
                    onMenuRequested: record => screen.openMenu(record)
                }

                footer: Item {
                    width: feed.width
                    height: 48
                }

                // Back to the top once the hero has focus: after the next frame, then 250 and
                // 500 ms later while the hero keeps it (the focus root's own scrolling may
                // still be moving the list).
                Timer {
                    id: toTop
                    property int step: 0
                    interval: 0
                    function begin() {
                        step = 0
                        interval = 0
                        restart()
                    }
                    onTriggered: {
                        if (!screen.heroFocused)
                            return
                        if (feed.contentY - feed.originY > 0.5) {
                            scroller.to = feed.originY
                            scroller.restart()
                        }
                        if (++step < 3) {
                            interval = 250
                            restart()
                        }
                    }
                }

                NumberAnimation {
                    id: scroller
                    target: feed
                    property: "contentY"
                    duration: Motion.duration(220)
                    easing.type: Easing.OutCubic
                }
            }
        }
    }

    Component {
        id: menuComponent
        TvContinueWatchingDialog {
            playContext: screen
            libraryBloc: screen.libraryBloc
            onClosed: destroy()
        }
    }
    // qmllint enable unqualified

    function openMenu(record) {
        Haptics.lightImpact()
        const dialog = menuComponent.createObject(screen, { item: record })
        dialog.open() // qmllint disable
    }
}
