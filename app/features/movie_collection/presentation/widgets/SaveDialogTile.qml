import QtQuick
import Velmora.Theme
import Velmora.Core

// One choice of the TV save dialog: a glyph, a title and an optional subtitle, and a check
// mark while selected. A remote-control focusable item; select runs `activated`.
Rectangle {
    id: tile

    property string icon: ""
    property string title: ""
    property string subtitle: ""
    property bool selected: false

    signal activated()

    implicitHeight: Math.max(48, texts.implicitHeight + 24)
    radius: 16
    color: activeFocus ? AppTheme.surfaceElevated : selected ? AppTheme.alpha(AppTheme.primary, 0.1) : AppTheme.background
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? AppTheme.textPrimary : selected ? AppTheme.primary : AppTheme.alpha(AppTheme.outline, 0.4)
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.checked: selected
    Accessible.onPressAction: tile.activated()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: tile.activated()

    SymbolIcon {
        id: glyph
        objectName: "saveTileIcon"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        name: tile.icon
        fill: tile.selected ? 1 : 0
        color: tile.selected ? AppTheme.primary : AppTheme.textSecondary
    }

    Column {
        id: texts
        anchors.left: glyph.right
        anchors.leftMargin: 16
        anchors.right: check.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            width: parent.width
            text: tile.title
            color: AppTheme.textPrimary
            font.pixelSize: 17
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Text {
            objectName: "saveTileSubtitle"
            width: parent.width
            visible: text.length > 0
            text: tile.subtitle
            color: AppTheme.textSecondary
            font.pixelSize: 14
            elide: Text.ElideRight
        }
    }

    SymbolIcon {
        id: check
        objectName: "saveTileCheck"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        visible: tile.selected
        name: "check"
        color: AppTheme.primary
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tile.activated()
    }
}
