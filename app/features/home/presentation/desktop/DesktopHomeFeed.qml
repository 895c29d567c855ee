import QtQuick
import Velmora.Core
import Velmora.Home

// The desktop home's page once the feed is in: the 500-pixel hero, the genre chips and a row
// per visible home row. A file of its own, loaded with the feed, so the window's first frame
// (which shows the spinner) need not wait for it.
ListView {
    id: feed
    objectName: "homeFeed"

    required property HomeBloc homeBloc
    required property Item playContext
    property real sideInset: 48
    // Rows and tiles outside the window are built only once the first screen has loaded and
    // faded in: built with it, they would hold its pictures back.
    readonly property bool buffered: firstScreen.settled

    model: homeBloc.rows
    clip: true
    cacheBuffer: buffered ? 1000 : 0
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false

    // So is the scroll bar: the controls module it comes from is slow to load.
    function _addScrollBar() {
        const bar = Qt.createComponent("DesktopHomeFeedScrollBar.qml", Component.Asynchronous, feed)
        const make = () => bar.createObject(feed, { feed: feed })
        if (bar.status === Component.Ready)
            make()
        else
            bar.statusChanged.connect(status => { if (status === Component.Ready) make() })
    }
    WindowSettled {
        id: firstScreen
        onSettledChanged: if (settled) feed._addScrollBar()
    }

    // The header and delegate use this file's ids, which the linter of Qt 6.4 does not follow
    // into a component.
    // qmllint disable unqualified
    header: Column {
        width: feed.width
        bottomPadding: 24

        DesktopHeroSlider {
            visible: feed.homeBloc.featuredItems.count > 0
            width: parent.width
            height: visible ? 500 : 0
            items: feed.homeBloc.featuredItems
        }

        Item {
            visible: feed.homeBloc.showGenreChips
            width: parent.width
            height: visible ? 72 : 0

            GenreChipBar {
                anchors.fill: parent
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                selectedGenreId: feed.homeBloc.selectedGenreId
                sideInset: feed.sideInset
                centresChosen: false
                highlightDuration: 200
                onGenreSelected: genreId => feed.homeBloc.genreSelected(genreId)
            }
        }
    }

    delegate: DesktopHomeSection {
        width: feed.width
        sideInset: feed.sideInset
        playContext: feed.playContext
        buffered: feed.buffered
    }

    footer: Item {
        width: feed.width
        height: 48
    }
    // qmllint enable unqualified
}
