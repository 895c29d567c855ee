
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.PersonDetails
// qmllint disable
// The grid's header and footer read the page's ids: Qt 6.4's item views cannot create them as
// bound components, and its qmllint cannot follow ids into unbound ones. The screen tests load
// every file of this page.

// The person page in a wide window: under the pinned bar one scroll of the large header
// (picture card, name, fact badges, biography with its link), "Known For" and the filmography
// grid with its chips, cells at most 180 wide. No entrances and no cross-fades.
Item {
    id: layout

    property PersonDetailsBloc bloc: null
    property int personId: 0
    property string routeName: ""
    property PersonFilmography filmography: null

    readonly property bool loaded: bloc !== null && bloc.loaded

    objectName: "desktopPersonDetailsScreen"

    PersonAppBar {
        id: appBar
        z: 2
        width: parent.width
        leadingInset: 24
        title: layout.loaded ? layout.bloc.name : layout.routeName
    }

    PersonShimmer {
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: layout.bloc !== null && layout.bloc.loading
        form: "desktop"
    }

    ErrorState {
        objectName: "personErrorView"
        anchors.centerIn: parent
        width: parent.width
        visible: layout.bloc !== null && layout.bloc.failed
        icon: "error"
        message: layout.bloc ? CatalogueText.byKey(layout.bloc.errorKey, layout.bloc.errorMessage) : ""
        onRetryRequested: layout.bloc.requestPerson(layout.personId)
    }

    PosterGrid {
        id: grid
        objectName: "personGrid"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: layout.loaded
        model: layout.filmography ? layout.filmography.items : null
        maxCellWidth: 180
        aspectRatio: 0.52
        rowSpacing: 24
        columnSpacing: 24
        sideInset: 56
        bottomSpace: 120
        header: Column {
            // The grid lays its header out between its side margins (56); the header keeps 32.
            width: grid.width - 2 * grid.sideInset
            topPadding: 24
            bottomPadding: 24

            Row {
                x: 32 - grid.sideInset
                spacing: 40

                Rectangle {
                    width: 200
                    height: 295
                    radius: 20
                    color: AppTheme.surfaceElevated
                    PersonPicture {
                        anchors.fill: parent
                        radius: 20
                        glyphSize: 72
                        source: layout.bloc ? layout.bloc.profileUrl : ""
                    }
                }

                Column {
                    width: grid.width - 64 - 240
                    spacing: 16

                    Text {
                        objectName: "personName"
                        width: parent.width
                        text: layout.bloc ? layout.bloc.name : ""
                        color: AppTheme.textPrimary
                        font.pixelSize: 40
                        font.weight: Font.Black
                        // A word wider than the line breaks too; very long names end in an ellipsis.
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }

                    PersonFacts {
                        width: parent.width
                        bloc: layout.bloc
                        form: "desktop"
                    }

                    Column {
                        width: parent.width
                        topPadding: 12
                        spacing: 10
                        visible: layout.bloc !== null && layout.bloc.biography.length > 0
                        Text {
                            text: L10n.biographySection
                            color: AppTheme.textPrimary
                            font.pixelSize: 20
                            font.weight: Font.Bold
                        }
                        ExpandableText {
                            width: Math.min(parent.width, 900)
                            text: layout.bloc ? layout.bloc.biography : ""
                            maxLines: 4
                            alwaysOfferToggle: true
                        }
                    }
                }
            }

            Item { width: 1; height: 48 }

            KnownForRow {
                x: -grid.sideInset; width: grid.width
                visible: layout.bloc !== null && layout.bloc.knownFor.count > 0
                height: visible ? implicitHeight + 48 : 0
                model: layout.bloc ? layout.bloc.knownFor : null
                tileWidth: 160
                listHeight: 290
                edgeInset: 32
                spacing: 16
            }

            Item {
                x: 32 - grid.sideInset
                width: grid.width - 64
                height: 44

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.filmographySection
                    color: AppTheme.textPrimary
                    font.pixelSize: 24
                    font.weight: Font.Bold
                }

                FilmographyChips {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(460, parent.width - 220)
                    filmography: layout.filmography
                    seriesWord: L10n.tvSeries
                }
            }

            Item { width: 1; height: 24 }
        }
        // The loaded page starts at its header, whatever the cells did as they arrived.
        Timer {
            interval: 60
            running: layout.loaded
            onTriggered: grid.view.contentY = grid.view.originY
        }

        delegate: MediaPosterTile {
            required property var record
            required property int mediaId
            required property string mediaType
            objectName: "credit_" + mediaType + "_" + mediaId
            width: grid.tileWidth
            item: record
            highlightColor: "white"
        }
    }
}
