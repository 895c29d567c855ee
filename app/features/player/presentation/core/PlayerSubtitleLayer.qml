import QtQuick
import Velmora.Player

// The cue of the position shown, in the saved appearance: a band 24 px from the sides whose
// bottom lies the bottom offset above the picture's bottom edge.
Item {
    id: layer

    required property PlayerCore core
    readonly property string text: core.subtitleText
    readonly property bool boxed: core.subtitleBackgroundOpacity > 0.01

    visible: text.trim().length > 0

    Rectangle {
        objectName: "subtitleBox"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: layer.core.subtitleBottomOffset
        width: Math.min(label.implicitWidth, layer.width - 48 - padding.width) + padding.width
        height: label.height + padding.height
        radius: 6
        color: layer.boxed ? Qt.rgba(0, 0, 0, layer.core.subtitleBackgroundOpacity) : "transparent"

        QtObject {
            id: padding
            readonly property real width: layer.boxed ? 28 : 0
            readonly property real height: layer.boxed ? 12 : 0
        }

        Text {
            // The shadow: black at 0xDD alpha, one pixel down.
            x: label.x
            y: label.y + 1
            width: label.width
            text: label.text
            font: label.font
            wrapMode: label.wrapMode
            horizontalAlignment: label.horizontalAlignment
            color: Qt.rgba(0, 0, 0, 0xDD / 255)
        }

        Text {
            id: label
            objectName: "subtitleText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, layer.width - 48 - padding.width)
            text: layer.text
            color: layer.core.subtitleColor
            font.pixelSize: layer.core.subtitleFontSize * 1.25
            font.weight: 600
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
