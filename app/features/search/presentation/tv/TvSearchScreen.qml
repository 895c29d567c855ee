import QtQuick
import QtQuick.Window
import Velmora.Theme
import Velmora.L10n
import Velmora.Router
import Velmora.Core
import Velmora.Search

// The TV layout of the search tab, driven by the remote: the query and the on-screen keyboard
// at the left; at the right what the search state machine says (still placeholders while a
// search waits, the results, no results, or the recent searches and genres); the top header
// over it all. Every key sends the whole text to the state machine. The text lives here only,
// so a new screen starts empty. Back clears a typed text first, and only then leaves.
FocusScope {
    id: screen

    required property SearchBloc bloc
    property string text: ""
    property bool showSymbols: false
    readonly property string status: bloc ? bloc.status : "idle"
    readonly property var history: bloc ? bloc.history : []
    readonly property real leftPanelWidth: 400

    objectName: "tvSearchScreen"

    function send(value) {
        screen.text = value
        screen.bloc.queryChanged(value)
    }
    function keyPressed(code) {
        Haptics.lightImpact()
        screen.send(TvKeyboard.typed(screen.text, code))
    }
    function open(record) {
        Haptics.lightImpact()
        const path = SearchExplore.resultPath(record)
        if (path.length > 0)
            Router.push(path, SearchExplore.resultExtra(record))
    }

    // While this tab is on top, focus that has nowhere to stay (the tab just opened, a page
    // above it closed, or its part of the panel gave way to another) goes to the panel's last
    // item, else to the keyboard.
    // Focus held by the root itself, by nothing shown, or by something of this screen that is no
    // item of the remote is such stray focus; a page or dialog above keeps its own.
    readonly property bool onTop: Router.location === NavDestinations.items[header.selectedIndex].path
    function _strayFocus() {
        const focused = screen.Window.activeFocusItem
        if (!focused || !focused.visible || focused.objectName === "remoteFocusRoot")
            return true
        for (let at = focused; at; at = at.parent) {
            if (at === screen)
                return true
        }
        return false
    }
    function keepFocus() {
        const panel = rightPanel.item as RemoteFocusRegion
        if (!screen.onTop || keyboard.containsFocus || header.containsFocus || (panel && panel.containsFocus)
                || !screen._strayFocus())
            return
        if (panel && panel.lastFocused)
            panel.lastFocused.forceActiveFocus()
        else
            keyboard.takeFocus()
    }
    onOnTopChanged: if (onTop) Qt.callLater(screen.keepFocus) // qmllint disable
    Component.onCompleted: Qt.callLater(screen.keepFocus) // qmllint disable
    // A page above may hand focus back only as it goes (its own items took it while closing).
    Connections {
        target: screen.Window.window
        function onActiveFocusItemChanged() { Qt.callLater(screen.keepFocus) } // qmllint disable
    }

    Keys.onPressed: event => {
        event.accepted = TvKeyboard.backClears(event.key, event.isAutoRepeat, screen.text)
        if (event.accepted)
            screen.send("")
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.topMargin: header.height

        Column {
            id: leftPanel
            x: 24
            y: 16
            width: screen.leftPanelWidth - 48
            spacing: 22

            TvQueryBox {
                width: leftPanel.width
                text: screen.text
                onCleared: screen.send("")
            }

            TvOnScreenKeyboard {
                id: keyboard
                width: leftPanel.width
                showSymbols: screen.showSymbols
                onSymbolsToggled: screen.showSymbols = !screen.showSymbols
                onKeyPressed: code => screen.keyPressed(code)
            }
        }

        Rectangle {
            x: screen.leftPanelWidth
            y: 8
            width: 1
            height: body.height - 32
            color: Qt.rgba(1, 1, 1, 0.10)
        }

        // A new kind of state makes its view anew.
        Loader {
            id: rightPanel
            objectName: "tvSearchPanel"
            x: screen.leftPanelWidth + 1
            width: body.width - x
            height: body.height
            sourceComponent: screen.status === "loading" ? loadingView
                           : screen.status === "success" ? resultsView
                           : screen.status === "empty" ? emptyView : exploreView
            onLoaded: Qt.callLater(screen.keepFocus) // qmllint disable
        }
    }

    TvHeaderWidget {
        id: header
        anchors.top: parent.top
        selectedIndex: 1
    }

    // The components use this file's ids, which the linter of Qt 6.4 does not follow into a
    // component (bound components cannot be loaded by a Loader in Qt 6.4).
    // qmllint disable unqualified
    Component {
        id: loadingView
        PosterGrid {
            id: skeletons
            objectName: "tvSearchSkeletons"
            regionId: "tv_search_loading"
            model: 6
            maxCellWidth: 130
            aspectRatio: 0.52
            sideInset: 40
            columnSpacing: 18
            rowSpacing: 18
            topSpace: 28
            bottomSpace: 0
            scrollable: false
            delegate: TvSearchSkeletonTile {
                width: skeletons.tileWidth
            }
        }
    }

    Component {
        id: resultsView
        PosterGrid {
            id: results
            objectName: "tvSearchResults"
            regionId: "tv_search_results"
            model: screen.bloc.results
            maxCellWidth: 130
            aspectRatio: 0.52
            sideInset: 40
            columnSpacing: 18
            rowSpacing: 18
            topSpace: 28
            bottomSpace: 40
            delegate: TvSearchPosterTile {
                required property var record
                width: results.tileWidth
                item: record
                onActivated: record => screen.open(record)
            }
        }
    }

    Component {
        id: emptyView
        Item {
            EmptyState {
                objectName: "tvSearchNoResults"
                anchors.centerIn: parent
                width: Math.min(parent.width - 64, 520)
                icon: "search_off"
                title: L10n.msg.noResultsFor(screen.bloc.query)
            }
        }
    }

    Component {
        id: exploreView
        TvSearchExplore {
            history: screen.history
            onHistoryChosen: query => screen.send(query)
            onHistoryCleared: screen.bloc.historyCleared()
            onGenreChosen: (id, name) => Router.push(SearchExplore.genrePath(id), SearchExplore.gridExtra(name))
        }
    }
    // qmllint enable unqualified
}
