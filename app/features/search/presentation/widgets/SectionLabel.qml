import QtQuick
import Velmora.Theme

// A section's heading on one line, with an optional control at its right end.
Item {
    id: label

    property string text: ""
    property real pixelSize: 17
    default property alias trailing: end.data

    implicitHeight: Math.max(heading.implicitHeight, end.childrenRect.height)

    Text {
        id: heading
        anchors.left: parent.left
        anchors.right: end.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        color: AppTheme.textPrimary
        font.pixelSize: label.pixelSize
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Item {
        id: end
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
