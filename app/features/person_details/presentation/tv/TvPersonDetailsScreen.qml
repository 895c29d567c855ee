
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.PersonDetails
// qmllint disable
// The grid's header and footer read the page's ids: Qt 6.4's item views cannot create them as
// bound components, and its qmllint cannot follow ids into unbound ones. The screen tests load
// every file of this page.

// The person page on TV, under the TV header: picture and facts, the biography card (it takes
// the first focus; select unfolds it; focusing it scrolls back to the top), "Known For", the
// chips in the region "tv_person_filters" and a six-column grid of focusable posters. While
// loading, still placeholders hold the focus. The remote's back key is the shell's.
Item {
    id: layout

    property PersonDetailsBloc bloc: null
    property int personId: 0
    property PersonFilmography filmography: null

    readonly property bool loaded: bloc !== null && bloc.loaded

    objectName: "tvPersonDetailsScreen"

    Item {
        anchors.fill: parent
        anchors.topMargin: 72

        PersonShimmer {
            id: placeholders
            anchors.fill: parent
            visible: layout.bloc !== null && layout.bloc.loading
            form: "tv"
        }

        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 80, 720)
            spacing: 12
            visible: layout.bloc !== null && layout.bloc.failed

            Text {
                objectName: "personErrorText"
                width: parent.width
                text: layout.bloc ? CatalogueText.byKey(layout.bloc.errorKey, layout.bloc.errorMessage) : ""
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            ActionButton {
                objectName: "personRetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.tryAgain
                icon: "refresh"
                RemoteFocus.autofocus: true
                onClicked: layout.bloc.requestPerson(layout.personId)
            }
        }

        PosterGrid {
            id: grid
            objectName: "personGrid"
            regionId: "tv_person_grid"
            anchors.fill: parent
            visible: layout.loaded
            model: layout.filmography ? layout.filmography.items : null
            fixedColumns: 6
            aspectRatio: 0.48
            rowSpacing: 22
            columnSpacing: 16
            sideInset: 40
            bottomSpace: 60
            bounce: false

            NumberAnimation {
                id: toTop
                target: grid.view
                property: "contentY"
                duration: Motion.duration(200)
                easing.type: Easing.OutQuad
            }

            header: Column {
                readonly property Item biography: bioCard
                // The grid lays its header out between its side margins.
                width: grid.width - 2 * grid.sideInset
                topPadding: 36
                bottomPadding: 20

                Row {
                    x: 0
                    spacing: 32

                    PersonPicture {
                        width: 120
                        height: 175
                        radius: 14
                        source: layout.bloc ? layout.bloc.profileUrl : ""
                    }

                    Column {
                        width: grid.width - 2 * grid.sideInset - 152
                        spacing: 14
                        Text {
                            objectName: "personName"
                            width: parent.width
                            text: layout.bloc ? layout.bloc.name : ""
                            color: "white"
                            font.pixelSize: 34
                            font.weight: Font.Black
                            elide: Text.ElideRight
                        }
                        PersonFacts {
                            width: Math.min(parent.width, 560)
                            bloc: layout.bloc
                            form: "tv"
                        }
                    }
                }

                Column {
                    x: 0
                    width: parent.width
                    topPadding: 32
                    bottomPadding: 28
                    spacing: 8
                    visible: layout.bloc !== null && layout.bloc.biography.length > 0

                    Text {
                        text: L10n.biographySection
                        color: "white"
                        font.pixelSize: 22
                        font.weight: Font.Bold
                    }

                    ExpandableText {
                        id: bioCard
                        objectName: "biographyCard"
                        width: parent.width
                        text: layout.bloc ? layout.bloc.biography : ""
                        maxLines: 3
                        textColor: Qt.rgba(1, 1, 1, 0.7)
                        alwaysOfferToggle: true
                        onFocusGained: {
                            toTop.stop()
                            toTop.to = grid.view.originY
                            toTop.start()
                        }
                    }
                }

                KnownForRow {
                    x: -grid.sideInset; width: grid.width
                    visible: layout.bloc !== null && layout.bloc.knownFor.count > 0
                    height: visible ? implicitHeight + 28 : 0
                    model: layout.bloc ? layout.bloc.knownFor : null
                    tileWidth: 150
                    listHeight: 260
                    edgeInset: 40
                    spacing: 16
                }

                FilmographyChips {
                    x: 0
                    width: parent.width
                    height: 44
                    chipHeight: 44
                    spacing: 12
                    focusedColor: Qt.rgba(1, 1, 1, 0.14)
                    filmography: layout.filmography
                    seriesWord: L10n.tvLabel
                }
            }
            // The biography card is the loaded page's first focus, once the grid has its cells.
            Timer {
                interval: 60
                running: layout.loaded
                onTriggered: {
                    const header = grid.view.headerItem
                    if (header && header.biography.text.length > 0)
                        header.biography.forceActiveFocus()
                }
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

    TvHeaderWidget {}
}
