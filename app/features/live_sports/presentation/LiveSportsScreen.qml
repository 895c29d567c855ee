pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.L10n
import Velmora.Router
import Velmora.Core
import Velmora.LiveSports

// The live sports page (route "/live-sports"; one layout everywhere, taps and clicks only):
// the title with the number of events shown, the sport chips, then "Popular Live Now" and one
// row per sport, or a grid of the chosen sport's events. A card opens its event's feeds; a feed
// opens the embed player at the feed's own address, and the feeds are there again when the
// player closes. Pulling past the top refreshes.
Rectangle {
    id: screen

    property RoutePage page
    required property LiveSportsBloc bloc
    readonly property string kind: bloc ? bloc.contentKind : "empty"
    // The feeds sheet comes back when the player opened from it is closed.
    property bool _reopenSheet: false

    function openStreams(event) {
        Haptics.mediumImpact()
        sheet.event = event
        sheet.open()
    }
    function play(url) {
        if (url.length === 0)
            return
        _reopenSheet = true
        sheet.close()
        Router.push("/embed-player", url)
    }

    objectName: "liveSportsScreen"
    color: AppTheme.background
    // Covered by the player the page is disabled; uncovered again it shows the sheet again.
    onEnabledChanged: {
        if (enabled && _reopenSheet) {
            _reopenSheet = false
            sheet.open()
        }
    }

    Flickable {
        id: scroller
        objectName: "liveSportsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height + 1, column.implicitHeight + 40)
        boundsBehavior: Flickable.DragAndOvershootBounds

        Column {
            id: column
            y: 20
            width: scroller.width
            spacing: 18

            Item {
                objectName: "liveSportsHeader"
                x: 18
                width: column.width - 36
                height: 44

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 28
                        name: "sports"
                        color: AppTheme.primary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: L10n.liveSportsTitle
                        color: AppTheme.textPrimary
                        font.pixelSize: 26
                        font.weight: Font.Black
                    }
                }

                Rectangle {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: activeRow.implicitWidth + 22
                    height: 30
                    radius: 15
                    color: AppTheme.alpha("#E53935", 0.14)
                    border.width: 1
                    border.color: AppTheme.alpha("#E53935", 0.4)
                    Row {
                        id: activeRow
                        anchors.centerIn: parent
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 7
                            height: 7
                            radius: 3.5
                            color: "#E53935"
                        }
                        Text {
                            objectName: "liveActiveCount"
                            anchors.verticalCenter: parent.verticalCenter
                            text: L10n.msg.activeCount(screen.bloc ? screen.bloc.eventCount : 0)
                            color: AppTheme.textPrimary
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }

            ListView {
                id: selector
                objectName: "sportSelector"
                width: column.width
                height: 42
                orientation: ListView.Horizontal
                leftMargin: 18
                rightMargin: 18
                spacing: 8
                boundsBehavior: Flickable.DragAndOvershootBounds
                model: LiveSportsText.chips(L10n.language)
                delegate: SportChip {
                    required property var modelData
                    objectName: "sportChip_" + (modelData.id.length > 0 ? modelData.id : "all")
                    emoji: modelData.emoji
                    label: modelData.label
                    selected: screen.bloc !== null && screen.bloc.selectedSport === modelData.id
                    onTapped: screen.bloc.sportSelected(modelData.id)
                }
            }

            Item {
                id: content
                readonly property real fill: Math.max(280, scroller.height - 20 - 44 - 42 - 2 * column.spacing)
                width: column.width
                height: screen.kind === "grid" ? grid.height + 20
                      : screen.kind === "sections" ? sections.implicitHeight + 20
                      : fill

                BusyIndicator {
                    objectName: "liveSportsLoading"
                    anchors.centerIn: parent
                    visible: screen.kind === "progress"
                    running: visible
                    palette.dark: AppTheme.primary
                }

                EmptyState {
                    objectName: "liveSportsEmpty"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 36, 380)
                    visible: screen.kind === "empty"
                    icon: "sports_score"
                    title: L10n.noEventsAvailable
                }

                Grid {
                    id: grid
                    objectName: "liveSportsGrid"
                    readonly property real cellWidth: ScreenLayout.cellWidth(content.width - 36, columns, columnSpacing)
                    x: 18
                    visible: screen.kind === "grid"
                    columns: ScreenLayout.columns(content.width - 36, 340, columnSpacing)
                    columnSpacing: 14
                    rowSpacing: 14

                    Repeater {
                        model: screen.kind === "grid" ? screen.bloc.events : null
                        delegate: LiveSportsEventCard {
                            id: gridCard
                            width: grid.cellWidth
                            height: 240
                            onTapped: screen.openStreams(gridCard.snapshot())
                        }
                    }
                }

                Column {
                    id: sections
                    objectName: "liveSportsSections"
                    width: parent.width
                    visible: screen.kind === "sections"
                    spacing: 24

                    Repeater {
                        model: screen.bloc ? screen.bloc.sections : null
                        delegate: LiveEventRow {
                            width: sections.width
                            onEventTapped: event => screen.openStreams(event)
                        }
                    }
                }
            }
        }
    }

    PullToRefresh {
        anchors.left: parent.left
        anchors.right: parent.right
        y: 8
        target: scroller
        onRefreshRequested: screen.bloc.refreshRequested()
    }

    StreamSelectionSheet {
        id: sheet
        onStreamChosen: url => screen.play(url)
    }
}
