import QtQuick
import Velmora.Theme
import Velmora.Core

// A small spinner and the status line on glass, while a stream is looked up.
OverlayGlass {
    id: pill

    property string text

    radius: height / 2
    padding: 12
    tint: 0.65

    Row {
        spacing: 10
        LoadingRing {
            anchors.verticalCenter: parent.verticalCenter
            size: 18
            color: AppTheme.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            color: "white"
            font.pixelSize: 14
        }
    }
}
