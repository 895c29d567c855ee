import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.LiveSports

// A team's round badge: its logo, else (no logo, or it fails) the first letter of its name.
Item {
    id: badge

    property string name: ""
    property string logo: ""

    width: 34
    height: 34

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: AppTheme.surfaceElevated
        border.width: 1
        border.color: AppTheme.alpha("white", 0.3)
    }

    Text {
        anchors.centerIn: parent
        visible: !image.ready
        text: LiveSportsText.teamInitial(badge.name)
        color: AppTheme.textPrimary
        font.pixelSize: 14
        font.weight: Font.Bold
    }

    CachedImage {
        id: image
        anchors.fill: parent
        anchors.margins: 1
        visible: badge.logo.length > 0 && ready
        radius: width / 2
        source: badge.logo
        placeholderIcon: ""
        fallbackIcon: ""
    }
}
