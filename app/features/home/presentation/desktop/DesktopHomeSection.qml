import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.Home

// One row of the desktop page, by its kind: every title in progress on 360-pixel cards (a
// click resumes it) with See All, a catalogue row of 160-pixel posters, or a recommendation
// row that cross-fades from its placeholder to its titles. Arrows page each row by 500 pixels.
Item {
    id: section

    required property string rowId
    required property string title
    required property var items
    required property string kind
    required property bool loading
    property real sideInset: 48
    // The screen that plays the cards' titles.
    property Item playContext: null
    // Whether the rows keep the tiles beside the window built (not while the first screen loads).
    property bool buffered: true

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
            buffer: section.buffered ? 480 : 0
            listHeight: 340
            delegate: MediaPosterTile {
                required property var record
                width: 160
                item: record
                highlightColor: AppTheme.primary
            }
        }
    }

    Component {
        id: continueWatching
        MediaRow {
            objectName: "homeRow_" + section.rowId
            title: section.title
            model: section.items
            showSeeAll: true
            edgeInset: section.sideInset
            buffer: section.buffered ? 480 : 0
            listHeight: 220
            onSeeAllRequested: ContinueWatchingActions.openHistory()
            delegate: DesktopContinueWatchingCard {
                required property var record
                width: 360
                height: 220
                item: record
                onClicked: ContinueWatchingActions.play(section.playContext, record)
            }
        }
    }

    Component {
        id: recommendations
        RecommendationSwitch {
            loading: section.loading
            folds: false
            placeholder: RecommendationPlaceholder { desktop: true }
            row: catalogue
        }
    }
    // qmllint enable unqualified
}
