import QtQuick
import Velmora.Core

// What a seek did: a dark badge with the direction's glyph and the step ("+10s" or "-10s"
// unless told otherwise).
Rectangle {
    id: badge

    property bool forward: true
    property string label: ""

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 16
    radius: 14
    color: Qt.rgba(0, 0, 0, 0.6)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            name: badge.forward ? "fast_forward" : "fast_rewind"
            fill: 1
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.label !== "" ? badge.label : (badge.forward ? "+10s" : "-10s")
            color: "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
    }
}
