pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Search

// The typing screen's result area, one view per search state, cross-fading over 320 ms: the
// loading list; the results headed by their count, the first eight rising in 40 ms apart; no
// results for the query; the error with its retry; the hint to start typing.
Item {
    id: body

    required property SearchBloc bloc
    readonly property string status: bloc ? bloc.status : "idle"

    signal opened(var record)
    // The list was dragged: the field lets the focus go.
    signal dragged()

    objectName: "activeSearchBody"

    component Layer: Item {
        required property string shownFor
        readonly property bool current: body.status === shownFor
        anchors.fill: parent
        opacity: current ? 1 : 0
        visible: opacity > 0
        z: current ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: Motion.duration(320); easing.type: Easing.OutCubic }
        }
    }

    Layer {
        shownFor: "loading"
        SearchListShimmer { anchors.fill: parent }
    }

    Layer {
        shownFor: "success"

        ListView {
            id: results
            objectName: "searchResults"
            anchors.fill: parent
            leftMargin: 16
            rightMargin: 16
            topMargin: 4 + countLine.implicitHeight + 12
            bottomMargin: 120
            spacing: 10
            clip: true
            model: body.bloc ? body.bloc.results : null
            boundsBehavior: Flickable.DragAndOvershootBounds
            reuseItems: false
            onMovementStarted: body.dragged()

            // The count line is the list's first entry: it scrolls with the cards.
            Text {
                id: countLine
                objectName: "searchResultsCount"
                parent: results.contentItem
                y: results.originY - results.topMargin + 4
                text: L10n.msg.resultsCount(results.count)
                color: AppTheme.textSecondary
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }

            delegate: Reveal {
                id: entry
                required property int index
                required property var record
                width: results.width - 32
                delay: Math.min(index, 7) * 40
                allowMotion: index < 8

                MediaSearchResultCard {
                    width: entry.width
                    record: entry.record
                    onTapped: body.opened(entry.record)
                }
            }
        }
    }

    Layer {
        shownFor: "empty"
        Reveal {
            anchors.centerIn: parent
            width: parent.width - 64
            EmptyState {
                objectName: "searchNoResults"
                width: parent.width
                icon: "search_off"
                iconSize: 44
                title: L10n.msg.noResultsFor(body.bloc ? body.bloc.query : "")
                message: L10n.checkSpellingOrTryDifferent
            }
        }
    }

    Layer {
        shownFor: "error"
        ErrorState {
            objectName: "searchError"
            anchors.centerIn: parent
            width: parent.width - 32
            icon: "cloud_off"
            message: L10n.somethingWentWrong
            onRetryRequested: body.bloc.retry()
        }
    }

    Layer {
        shownFor: "idle"
        Column {
            objectName: "searchIdleHint"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -40
            spacing: 12
            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                name: "theaters"
                color: AppTheme.alpha(AppTheme.textSecondary, 0.35)
            }
            Text {
                text: L10n.startTypingToSearch
                color: AppTheme.alpha(AppTheme.textSecondary, 0.7)
                font.pixelSize: 15
            }
        }
    }
}
