pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Router
import Velmora.Core
import Velmora.Search

// The mobile search tab: the title, a search box that opens the typing page, the streaming
// platforms, the recent searches (a tap opens the typing page with that query) and the explore
// genres, each part rising in after its own delay.
Flickable {
    id: landing

    required property SearchBloc bloc
    readonly property var history: bloc ? bloc.history : []

    objectName: "searchLandingScreen"
    contentWidth: width
    contentHeight: column.implicitHeight + 140
    boundsBehavior: Flickable.DragAndOvershootBounds
    clip: true

    function openTyping(query) {
        Router.push("/active-search", query ? { initialQuery: query } : undefined)
    }
    function openGrid(path, name) { Router.push(path, SearchExplore.gridExtra(name)) }

    Column {
        id: column
        x: 18
        y: 24
        width: landing.width - 36
        spacing: 18

        Reveal {
            width: column.width
            Text {
                width: parent.width
                text: L10n.search
                color: AppTheme.textPrimary
                font.pixelSize: 32
                font.weight: Font.Black
                elide: Text.ElideRight
            }
        }

        Reveal {
            width: column.width
            height: 52
            delay: 50

            Pressable {
                objectName: "searchBox"
                width: column.width
                height: 52
                pressedScale: 0.98
                Accessible.role: Accessible.Button
                Accessible.name: L10n.searchMoviesSeriesActors
                Accessible.onPressAction: landing.openTyping("")

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: AppTheme.surfaceContainer
                    border.width: 1
                    border.color: AppTheme.alpha(AppTheme.outline, 0.45)
                }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        name: "search"
                        color: AppTheme.textSecondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 34
                        text: L10n.searchMoviesSeriesActors
                        color: AppTheme.alpha(AppTheme.textSecondary, 0.8)
                        font.pixelSize: 16
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: landing.openTyping("")
                }
            }
        }

        Reveal {
            width: column.width
            delay: 100
            SectionLabel { width: parent.width; text: L10n.streamingServices }
        }

        Reveal {
            width: column.width
            height: 40
            delay: 130

            ListView {
                objectName: "platformRow"
                width: column.width
                height: 40
                orientation: ListView.Horizontal
                spacing: 10
                clip: true
                model: SearchExplore.platforms()
                delegate: PlatformChip {
                    required property string modelData
                    name: modelData
                    onTapped: landing.openGrid(SearchExplore.platformPath(modelData), modelData)
                }
            }
        }

        Item {
            objectName: "recentSection"
            width: column.width
            height: landing.history.length > 0 ? recent.implicitHeight : 0
            clip: true
            visible: height > 0
            Behavior on height { NumberAnimation { duration: Motion.duration(380); easing.type: Easing.OutCubic } }

            Reveal {
                width: parent.width
                RecentSearchChips {
                    id: recent
                    width: parent.width
                    history: landing.history
                    onChosen: query => landing.openTyping(query)
                    onClearRequested: landing.bloc.historyCleared()
                }
            }
        }

        Reveal {
            width: column.width
            delay: 160
            SectionLabel { width: parent.width; text: L10n.exploreGenres }
        }

        Grid {
            id: genres
            objectName: "genreGrid"
            columns: 2
            columnSpacing: 12
            rowSpacing: 12
            readonly property real cellWidth: (column.width - columnSpacing) / 2

            Repeater {
                model: SearchExplore.genres(L10n.language)

                Reveal {
                    id: genreCell
                    required property int index
                    required property var modelData
                    width: genres.cellWidth
                    height: genres.cellWidth / 2.2
                    delay: 200 + 40 * index

                    GenreCard {
                        width: genreCell.width
                        height: genreCell.height
                        name: genreCell.modelData.name
                        icon: genreCell.modelData.icon
                        colors: genreCell.modelData.colors
                        onTapped: landing.openGrid(SearchExplore.genrePath(genreCell.modelData.id), genreCell.modelData.name)
                    }
                }
            }
        }
    }
}
