import QtQuick
import Velmora.Theme
import Velmora.Core

// An icon on a small square tinted with the accent colour.
Rectangle {
    id: badge

    property string icon: ""
    property real size: 36
    property color tint: AppTheme.primary

    width: size
    height: size
    radius: size * 0.3
    color: AppTheme.alpha(tint, 0.14)

    SymbolIcon {
        anchors.centerIn: parent
        width: badge.size * 0.56
        height: width
        name: badge.icon
        color: badge.tint
    }
}
