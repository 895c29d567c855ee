import QtQuick
import Velmora.Router
import Velmora.L10n

// The router's error page: a location that matches no route, or arguments a route cannot use.
Rectangle {
    id: errorScreen
    objectName: "routeErrorScreen"

    property RoutePage page
    readonly property string message: page ? page.error : ""

    color: "#121212"

    Column {
        anchors.centerIn: parent
        spacing: 12
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.pageNotFound
            color: "white"
            font.pixelSize: 28
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: errorScreen.message
            color: "#b0b0b0"
            font.pixelSize: 16
        }
    }
}
