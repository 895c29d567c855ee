import QtQuick
import Velmora.L10n

// A page of the drawer: back and the title, a divider, and the rows in a list that scrolls.
Item {
    id: page

    property string title
    default property alias rows: column.data

    signal back()

    Row {
        id: header
        x: 8
        y: 10
        spacing: 6
        OverlayIconButton {
            objectName: "drawerBackButton"
            icon: "arrow_back"
            label: L10n.backLabel
            onTapped: page.back()
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: page.width - 80
            text: page.title
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }

    Rectangle {
        id: divider
        anchors.top: header.bottom
        anchors.topMargin: 10
        width: parent.width
        height: 1
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    Flickable {
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 4
        }
    }
}
