import QtQuick
import Velmora.Core

// A glyph and a short text on glass (the volume level).
OverlayGlass {
    id: pill

    property string icon
    property string text

    radius: height / 2
    padding: 10
    tint: 0.6

    Row {
        spacing: 8
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: pill.icon
            fill: 1
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
}
