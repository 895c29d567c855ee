import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Router
import Velmora.LibraryStore
import Velmora.WatchlistStore
import Velmora.Home

// The phone layout of the home tab: the skeleton while the feed loads, the error view when it
// failed, else the feed. A change of kind cross-fades over 400 ms; a new feed of the same kind
// is applied in place. Every library change reaches the home state machine.
FocusScope {
    id: screen
    objectName: "mobileHomeScreen"

    required property HomeBloc homeBloc
    required property LibraryBloc libraryBloc
    required property WatchlistBloc watchlistBloc
    readonly property bool forwardsLibraryChanges: true
    readonly property string kind: homeBloc.loaded ? "loaded" : homeBloc.hasError ? "error" : "loading"
    // Side margin of the hero, the chips and every row.
    readonly property real sideInset: width > height ? 32 : 18

    // The first kind shows at once; later ones fade.
    property bool _fading: false
    Timer {
        interval: 0
        running: true
        onTriggered: screen._fading = true
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    component KindView: Loader {
        id: view
        required property bool shown
        property bool fading: false
        active: shown || opacity > 0
        visible: opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity {
            enabled: view.fading
            NumberAnimation {
                duration: Motion.duration(400)
                easing.type: view.shown ? Easing.OutQuad : Easing.InQuad
            }
        }
    }

    // The loaders' components use this file's ids, which the linter of Qt 6.4 does not follow
    // into a component (binding the components instead breaks their loading in Qt 6.4).
    // qmllint disable unqualified
    KindView {
        anchors.fill: parent
        shown: screen.kind === "loading"
        fading: screen._fading
        sourceComponent: HomeLoadingShimmer {}
    }

    KindView {
        anchors.fill: parent
        shown: screen.kind === "error"
        fading: screen._fading
        sourceComponent: HomeErrorView {
            message: CatalogueText.byKey(screen.homeBloc.errorKey, L10n.somethingWentWrong)
            isAuthError: screen.homeBloc.isAuthError
            offersDownloads: true
            onRetryRequested: screen.homeBloc.loadRequested()
            onDownloadsRequested: Router.push("/downloads")
        }
    }

    KindView {
        anchors.fill: parent
        shown: screen.kind === "loaded"
        fading: screen._fading
        focus: shown
        sourceComponent: MobileHomeFeed {
            homeBloc: screen.homeBloc
            libraryBloc: screen.libraryBloc
            watchlistBloc: screen.watchlistBloc
            sideInset: screen.sideInset
        }
    }
    // qmllint enable unqualified
}
