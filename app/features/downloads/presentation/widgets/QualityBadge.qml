import QtQuick
import Velmora.Theme

// The quality of a download ("1080p") in a small accent pill.
Rectangle {
    property alias text: label.text

    implicitWidth: label.implicitWidth + 14
    implicitHeight: 20
    radius: 6
    color: AppTheme.alpha(AppTheme.primary, 0.16)
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.primary, 0.4)
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Text {
        id: label
        anchors.centerIn: parent
        color: AppTheme.primary
        font.pixelSize: 11
        font.weight: Font.Bold
    }
}
