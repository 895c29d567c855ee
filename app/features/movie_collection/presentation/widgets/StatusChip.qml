import QtQuick
import Velmora.Theme
import Velmora.Core

// One status chip of a timeline row: "solid" (you are here), "outlined" (up next), "muted"
// (not watched) or "plain" (watched).
Rectangle {
    id: chip

    property string text: ""
    property string icon: ""
    property string look: "plain"
    property bool tv: false

    readonly property color _content: look === "solid" ? AppTheme.onPrimary
                                    : look === "muted" ? AppTheme.textSecondary : AppTheme.primary

    implicitWidth: content.implicitWidth + (tv ? 20 : 16)
    implicitHeight: content.implicitHeight + (tv ? 10 : 6)
    radius: 8
    color: look === "solid" ? AppTheme.primary
         : look === "muted" ? AppTheme.surfaceElevated : AppTheme.alpha(AppTheme.primary, 0.12)
    border.width: look === "outlined" ? 1 : 0
    border.color: AppTheme.alpha(AppTheme.primary, 0.45)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: chip.tv ? 14 : 12
            height: width
            visible: chip.icon.length > 0
            name: chip.icon
            color: chip._content
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            color: chip._content
            font.pixelSize: chip.tv ? 12.5 : 10.5
            font.weight: Font.ExtraBold
        }
    }
}
