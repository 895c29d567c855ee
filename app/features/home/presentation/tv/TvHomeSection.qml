import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.Library
import Velmora.Home

// One row of the TV feed, by its kind, each a focus region of its own with 36-pixel insets:
// continue watching (the first five 240-pixel cards and See All; select plays, a long select
// opens the menu), a catalogue row of posters, or a recommendation row that shows its
// placeholder until its titles arrive.
Item {
    id: section

    required property string rowId
    required property string title
    required property var items
    required property string kind
    required property bool loading
    property real sideInset: 36
    // The screen that plays the cards' titles and opens their menu.
    property Item playContext: null

    signal menuRequested(var record)

    objectName: "homeSection_" + rowId
    height: body.height + 28

    Loader {
        id: body
        width: section.width
        sourceComponent: section.kind === "continueWatching" ? continueWatching
                       : section.kind === "recommendations" ? recommendations
                       : catalogue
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
            edgeInset: section.sideInset
            listHeight: 260
            delegate: MediaPosterTile {
                required property var record
                width: 120
                item: record
                highlightColor: "white"
            }
        }
    }

    Component {
        id: continueWatching
        MediaRow {
            objectName: "homeRow_" + section.rowId
            regionId: "tv_row_continue_watching"
            title: section.title
            model: MediaListHead { source: section.items; limit: 5 }
            showSeeAll: true
            edgeInset: section.sideInset
            listHeight: 165
            onSeeAllRequested: ContinueWatchingActions.openHistory()
            delegate: TvContinueWatchingCard {
                required property var record
                item: record
                onPlayRequested: {
                    Haptics.lightImpact()
                    ContinueWatchingActions.play(section.playContext, record)
                }
                onMenuRequested: section.menuRequested(record)
            }
        }
    }

    Component {
        id: recommendations
        RecommendationSwitch {
            loading: section.loading
            folds: false
            placeholder: RecommendationPlaceholder { desktop: true; sideMargin: section.sideInset }
            row: catalogue
        }
    }
    // qmllint enable unqualified
}
