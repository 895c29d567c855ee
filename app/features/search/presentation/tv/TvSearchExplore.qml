pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Search

// The TV search's right side while nothing is searched (or a search failed): the recent
// searches with Clear All when there are any, then the eight genres to explore.
RemoteFocusRegion {
    id: explore

    property var history: []
    readonly property real sideInset: 40
    signal historyChosen(string query)
    signal historyCleared()
    signal genreChosen(int id, string name)

    objectName: "tvSearchExplore"
    regionId: "tv_search_explore_region"
    enterRule: RemoteFocusRegion.Restore
    horizontalEdge: RemoteFocusRegion.Leave
    verticalEdge: RemoteFocusRegion.Leave
    flickable: list

    Flickable {
        id: list
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        interactive: false
        clip: true

        Column {
            id: content
            x: explore.sideInset
            y: 28
            width: list.width - 2 * explore.sideInset
            spacing: 18

            Item {
                visible: explore.history.length > 0
                width: content.width
                height: clearAll.height

                Text {
                    anchors.left: parent.left
                    anchors.right: clearAll.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.recentSearches
                    color: AppTheme.textPrimary
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                TvSearchPill {
                    id: clearAll
                    objectName: "tvClearHistory"
                    anchors.right: parent.right
                    label: L10n.clearAll
                    onChosen: explore.historyCleared()
                }
            }

            Flickable {
                objectName: "tvHistoryRow"
                visible: explore.history.length > 0
                width: content.width
                height: chips.height
                contentWidth: chips.width
                boundsBehavior: Flickable.StopAtBounds
                interactive: false
                clip: true

                Row {
                    id: chips
                    spacing: 10
                    Repeater {
                        model: explore.history
                        TvSearchPill {
                            required property string modelData
                            objectName: "tvHistoryChip"
                            icon: "history"
                            label: modelData
                            onChosen: explore.historyChosen(modelData)
                        }
                    }
                }
            }

            Item { width: 1; height: 6; visible: explore.history.length > 0 }

            Text {
                width: content.width
                text: L10n.exploreGenres
                color: AppTheme.textPrimary
                font.pixelSize: 22
                font.weight: Font.Bold
                elide: Text.ElideRight
            }

            Grid {
                id: genres
                objectName: "tvGenreGrid"
                columns: ScreenLayout.columns(content.width, 200, columnSpacing)
                columnSpacing: 14
                rowSpacing: 14
                readonly property real cellWidth: ScreenLayout.cellWidth(content.width, columns, columnSpacing)

                Repeater {
                    id: genreTiles
                    model: SearchExplore.genres(L10n.language)

                    TvExploreGenreTile {
                        required property var modelData
                        required property int index
                        width: genres.cellWidth
                        height: genres.cellWidth / 2.8
                        name: modelData.name
                        icon: modelData.icon
                        stopsDown: index >= genreTiles.count - 2
                        onChosen: explore.genreChosen(modelData.id, modelData.name)
                    }
                }
            }
        }
    }
}
