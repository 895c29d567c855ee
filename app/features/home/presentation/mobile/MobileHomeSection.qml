import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.LibraryStore
import Velmora.Home

// One row of the mobile feed, by its kind: continue watching (the first five cards and See
// All), a catalogue row of posters, or a recommendation row that shows its placeholder until
// its titles arrive. The first time a row appears it enters after 80 ms per row above it
// (at most 240 ms); a 22-pixel gap follows it.
Item {
    id: section

    required property int index
    required property string rowId
    required property string title
    required property var items
    required property string kind
    required property bool loading
    property real sideInset: 18
    property LibraryBloc libraryBloc: null
    // The screen that plays the cards' titles.
    property Item playContext: null
    property bool firstAppearance: true

    objectName: "homeSection_" + rowId
    height: content.height + 22

    Reveal {
        id: content
        width: section.width
        height: body.implicitHeight
        delay: Math.min(section.index, 3) * 80
        allowMotion: section.firstAppearance

        Loader {
            id: body
            width: section.width
            sourceComponent: section.kind === "continueWatching" ? continueWatching
                           : section.kind === "recommendations" ? recommendations
                           : catalogue
        }
    }

    // The loaders' components use this file's ids, which the linter of Qt 6.4 does not follow
    // into a component (binding the components instead breaks their loading in Qt 6.4).
    // qmllint disable unqualified
    Component {
        id: catalogue
        MediaRow {
            objectName: "homeRow_" + section.rowId
            title: section.title
            model: section.items
            arrows: false
            edgeInset: section.sideInset
            listHeight: 260
            spacing: 14
            titlePixelSize: 20
            delegate: Pressable {
                required property var record
                width: 120
                height: tile.height
                pressedScale: 0.95
                haptics: true
                MediaPosterTile {
                    id: tile
                    width: 120
                    item: parent.record
                    highlightColor: "white"
                }
            }
        }
    }

    Component {
        id: continueWatching
        MediaRow {
            objectName: "homeRow_" + section.rowId
            title: section.title
            model: MediaListHead { source: section.items; limit: 5 }
            arrows: false
            showSeeAll: true
            edgeInset: section.sideInset
            listHeight: 165
            spacing: 14
            titlePixelSize: 20
            onSeeAllRequested: ContinueWatchingActions.openHistory()
            delegate: ContinueWatchingCard {
                required property var record
                required property int index
                width: 230
                height: 165
                item: record
                revealDelay: Math.min(index, 5) * 70
                onPlayRequested: record => ContinueWatchingActions.play(section.playContext, record)
                onStartOverRequested: record => ContinueWatchingActions.startOver(section.playContext, record)
                onDetailsRequested: record => ContinueWatchingActions.openDetails(record)
                onRemoveRequested: record => ContinueWatchingActions.remove(section.libraryBloc, record)
            }
        }
    }

    Component {
        id: recommendations
        RecommendationSwitch {
            loading: section.loading
            folds: true
            placeholder: Item {
                implicitHeight: placeholderCard.implicitHeight
                RecommendationPlaceholder {
                    id: placeholderCard
                    x: section.sideInset
                    width: parent.width - 2 * section.sideInset
                }
            }
            row: catalogue
        }
    }
    // qmllint enable unqualified
}
