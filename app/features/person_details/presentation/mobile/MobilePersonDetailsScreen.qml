
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.PersonDetails
// qmllint disable
// The grid's header and footer read the page's ids: Qt 6.4's item views cannot create them as
// bound components, and its qmllint cannot follow ids into unbound ones. The screen tests load
// every file of this page.

// The person page in a narrow window: the pinned bar with the name, then one scroll of the
// header (picture and facts, the unfolding biography, "Known For"), the filter chips and a
// three-column grid. The loading, error and loaded bodies cross-fade. The first nine cells of
// a filter enter one after another, until they have been seen once.
Item {
    id: layout

    property PersonDetailsBloc bloc: null
    property int personId: 0
    property string routeName: ""
    property PersonFilmography filmography: null

    readonly property bool loaded: bloc !== null && bloc.loaded

    objectName: "mobilePersonDetailsScreen"

    RevealTracker {
        id: reveals
        step: 35
        limit: 9
        settleMs: 1300
    }

    PersonAppBar {
        id: appBar
        z: 2
        width: parent.width
        title: layout.loaded ? layout.bloc.name : layout.routeName
    }

    Item {
        id: bodies
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        StateFade {
            shown: layout.bloc !== null && layout.bloc.loading
            PersonShimmer { anchors.fill: parent; form: "mobile" }
        }

        StateFade {
            shown: layout.bloc !== null && layout.bloc.failed
            ErrorState {
                objectName: "personErrorView"
                anchors.centerIn: parent
                width: parent.width
                icon: "error"
                message: layout.bloc ? CatalogueText.byKey(layout.bloc.errorKey, layout.bloc.errorMessage) : ""
                onRetryRequested: {
                    Haptics.mediumImpact()
                    layout.bloc.requestPerson(layout.personId)
                }
            }
        }

        StateFade {
            shown: layout.loaded

            PosterGrid {
                id: grid
                objectName: "personGrid"
                anchors.fill: parent
                model: layout.filmography ? layout.filmography.items : null
                fixedColumns: 3
                aspectRatio: 0.5
                rowSpacing: 12
                columnSpacing: 10
                sideInset: 16
                bottomSpace: 48
                header: Column {
                    // The grid lays its header out between its side margins (16).
                    width: grid.width - 2 * grid.sideInset
                    spacing: 20
                    bottomPadding: 14

                    Reveal {
                        x: 0
                        width: parent.width
                        height: headerRow.height
                        Row {
                            id: headerRow
                            spacing: 16
                            PersonPicture {
                                width: 110
                                height: 150
                                source: layout.bloc ? layout.bloc.profileUrl : ""
                            }
                            Column {
                                width: grid.width - 32 - 110 - 16
                                spacing: 8
                                Text {
                                    objectName: "personName"
                                    width: parent.width
                                    text: layout.bloc ? layout.bloc.name : ""
                                    color: AppTheme.textPrimary
                                    font.pixelSize: 24
                                    font.weight: Font.Bold
                                    // A word wider than the line breaks too; very long names end in an ellipsis.
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 3
                                    elide: Text.ElideRight
                                }
                                PersonFacts {
                                    width: parent.width
                                    bloc: layout.bloc
                                    form: "mobile"
                                }
                            }
                        }
                    }

                    Reveal {
                        x: 0
                        width: parent.width
                        height: bioBlock.height
                        delay: 60
                        visible: layout.bloc !== null && layout.bloc.biography.length > 0
                        Column {
                            id: bioBlock
                            width: parent.width
                            spacing: 10
                            SectionTitle { text: L10n.biographySection }
                            ExpandableText {
                                width: parent.width
                                text: layout.bloc ? layout.bloc.biography : ""
                                maxLines: 4
                            }
                        }
                    }

                    Reveal {
                        x: -grid.sideInset; width: grid.width
                        height: knownFor.height
                        delay: 120
                        visible: layout.bloc !== null && layout.bloc.knownFor.count > 0
                        KnownForRow {
                            id: knownFor
                            width: parent.width
                            model: layout.bloc ? layout.bloc.knownFor : null
                            edgeInset: 16
                            listHeight: 230
                            spacing: 12
                            titlePixelSize: 19
                            arrows: false
                        }
                    }

                    FilmographyChips {
                        x: -grid.sideInset; width: grid.width
                        inset: 16
                        filmography: layout.filmography
                        seriesWord: L10n.tvLabel
                    }
                }
                footer: Item {
                    width: grid.width - 2 * grid.sideInset
                    height: empty.visible ? 126 : 0
                    Reveal {
                        id: empty
                        objectName: "filmographyEmpty"
                        x: 0
                        y: 0
                        width: parent.width
                        height: 110
                        visible: layout.filmography !== null && layout.filmography.items.count === 0
                        Rectangle {
                            anchors.fill: parent
                            radius: 16
                            color: AppTheme.surfaceContainer
                            Text {
                                anchors.centerIn: parent
                                text: L10n.nothingToShowYet
                                color: AppTheme.textSecondary
                                font.pixelSize: 14
                            }
                        }
                    }
                }
                // The loaded page starts at its header, whatever the cells did as they arrived.
                Timer {
                    interval: 60
                    running: layout.loaded
                    onTriggered: grid.view.contentY = grid.view.originY
                }

                delegate: Item {
                    id: cell
                    required property var record
                    required property int mediaId
                    required property string mediaType
                    required property int index
                    readonly property string revealKey: (layout.filmography ? layout.filmography.filter : "all") + "_"
                                                        + mediaType + "_" + mediaId
                    width: grid.tileWidth
                    height: grid.tileHeight

                    Reveal {
                        anchors.fill: parent
                        readonly property int entrance: reveals.entranceDelay(cell.revealKey, cell.index)
                        allowMotion: entrance >= 0
                        delay: Math.max(0, entrance)
                        Pressable {
                            width: parent.width
                            height: parent.height
                            pressedScale: 0.95
                            MediaPosterTile {
                                objectName: "credit_" + cell.mediaType + "_" + cell.mediaId
                                width: parent.width
                                item: cell.record
                                highlightColor: "white"
                            }
                        }
                    }
                }
            }
        }
    }

    component SectionTitle: Text {
        color: AppTheme.textPrimary
        font.pixelSize: 19
        font.weight: Font.Bold
    }
}
