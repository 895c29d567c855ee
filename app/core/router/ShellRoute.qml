import QtQuick
import Velmora.Core
import Velmora.Router

// The shell: the navigation frame around the branch container. Back presses that reach it
// go through the router's shell back handling (they never pop the shell itself).
ScaffoldWithNavBar {
    id: shell
    currentIndex: Router.currentIndex
    onBranchSelected: (index, initialLocation) => Router.goBranch(index, initialLocation)

    FadeBranchContainer {
        objectName: "fadeBranchContainer"
        anchors.fill: parent
    }
}
