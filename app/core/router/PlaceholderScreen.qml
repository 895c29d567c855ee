import QtQuick
import Velmora.Router

// Stands in for a screen that is not built yet: the route's name, and the title of the
// record it was given, if any.
Rectangle {
    id: placeholder
    objectName: "placeholderScreen"

    property RoutePage page
    readonly property string routeTitle: page ? (page.name !== "" ? page.name : page.path) : ""
    readonly property var item: page ? page.argument("item") : undefined
    readonly property string itemTitle: item && item.title ? item.title : ""

    color: "#121212"

    Column {
        anchors.centerIn: parent
        spacing: 12
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.routeTitle
            color: "white"
            font.pixelSize: 28
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            text: placeholder.itemTitle
            color: "#b0b0b0"
            font.pixelSize: 18
        }
    }
}
