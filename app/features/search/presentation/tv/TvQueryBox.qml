import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The typed query of the TV search on one line (the placeholder while empty), with a clear
// glyph for the pointer while there is text. It takes no remote focus: the keyboard types.
Rectangle {
    id: box

    property string text: ""
    signal cleared()

    objectName: "tvQueryBox"
    implicitHeight: 60
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.06)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.14)

    SymbolIcon {
        id: searchIcon
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        name: "search"
        color: AppTheme.textSecondary
    }

    Text {
        objectName: "tvQueryText"
        anchors.left: searchIcon.right
        anchors.leftMargin: 12
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: box.text.length > 0 ? box.text : L10n.searchPlaceholder
        color: box.text.length > 0 ? AppTheme.textPrimary : AppTheme.alpha(AppTheme.textSecondary, 0.8)
        font.pixelSize: 22
        font.weight: box.text.length > 0 ? Font.DemiBold : Font.Normal
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    SymbolIcon {
        id: clear
        objectName: "tvQueryClear"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: box.text.length > 0
        width: 24
        height: 24
        name: "close"
        color: AppTheme.textSecondary
        Accessible.role: Accessible.Button
        Accessible.name: L10n.clear
        Accessible.onPressAction: box.cleared()

        MouseArea {
            anchors.fill: parent
            anchors.margins: -10
            cursorShape: Qt.PointingHandCursor
            onClicked: box.cleared()
        }
    }
}
