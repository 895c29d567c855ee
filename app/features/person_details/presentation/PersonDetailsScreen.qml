import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.Core
import Velmora.L10n
import Velmora.Router
import Velmora.PersonDetails

// The person page ("/person/:id"): the TV layout in a TV session, otherwise desktop above 1000
// pixels of window width and mobile below, swapped when the width crosses (the state machine
// and its person stay; the filter starts again at All). The route's name shows until the
// person is loaded.
Item {
    id: screen

    property RoutePage page
    property PersonDetailsBloc personBloc: null
    property int personId: 0
    property string name: ""
    readonly property string routeName: name.length > 0 ? name : L10n.castMember

    readonly property bool tv: CouchMode.isTv()
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property string layout: ScreenLayout.choose(tv, windowWidth)

    objectName: "personDetailsScreen"

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: layoutLoader
        anchors.fill: parent
        focus: true
        sourceComponent: screen.layout === "tv" ? tvLayout : screen.layout === "desktop" ? desktopLayout : mobileLayout
    }

    // The loaded layouts take the screen's properties: Qt 6.4's qmllint calls that unqualified,
    // and its components bound to this file cannot be loaded by a Loader.
    // qmllint disable unqualified
    Component {
        id: tvLayout
        TvPersonDetailsScreen {
            bloc: screen.personBloc
            personId: screen.personId
            filmography: PersonFilmography { bloc: screen.personBloc }
        }
    }
    Component {
        id: desktopLayout
        DesktopPersonDetailsScreen {
            bloc: screen.personBloc
            personId: screen.personId
            routeName: screen.routeName
            filmography: PersonFilmography { bloc: screen.personBloc }
        }
    }
    Component {
        id: mobileLayout
        MobilePersonDetailsScreen {
            bloc: screen.personBloc
            personId: screen.personId
            routeName: screen.routeName
            filmography: PersonFilmography { bloc: screen.personBloc }
        }
    }
    // qmllint enable unqualified
}
