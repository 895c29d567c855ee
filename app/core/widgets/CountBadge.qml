import QtQuick
import Velmora.Theme

// A pill with a count beside a page title ("12 Saved Titles", "3 items"), in the accent.
Rectangle {
    id: badge

    property alias text: label.text
    property real pixelSize: 14

    objectName: "countBadge"
    implicitWidth: label.implicitWidth + 28
    implicitHeight: Math.round(pixelSize * 2.4)
    radius: height / 2
    color: AppTheme.alpha(AppTheme.primary, 0.14)
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.primary, 0.45)
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Text {
        id: label
        anchors.centerIn: parent
        color: AppTheme.primary
        font.pixelSize: badge.pixelSize
        font.weight: Font.Bold
    }
}
