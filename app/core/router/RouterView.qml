import QtQuick
import Velmora.Router

// The root navigator: the shell at the bottom, the top-level pages above it.
Item {
    id: view
    objectName: "routerView"

    ShellRoute {
        anchors.fill: parent
        enabled: rootNavigator.depth === 0
    }

    Navigator {
        id: rootNavigator
        objectName: "rootNavigator"
        anchors.fill: parent
        stack: -1
        Component.onCompleted: Router.rootNavigatorKey = rootNavigator
    }

    ExitHintSnackBar {}
}
