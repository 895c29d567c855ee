import QtQuick
import Velmora.Theme
import Velmora.Core

// An accent icon on a small square tinted with the accent, the two kept 3:1 apart by the palette.
Rectangle {
    id: badge

    property string icon: ""
    property real size: 36

    width: size
    height: size
    radius: size * 0.3
    color: AppTheme.iconTint

    SymbolIcon {
        objectName: "badgeIcon"
        anchors.centerIn: parent
        width: badge.size * 0.56
        height: width
        name: badge.icon
        color: AppTheme.tintedIcon
    }
}
