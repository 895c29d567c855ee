pragma ComponentBehavior: Bound

import QtQuick
import Velmora.PlayerOverlay

// The eight subtitle colours spread across the row; the one equal to `selectedColor` is
// marked, and a tap picks a colour also when it is marked already.
Item {
    id: row

    property real selectedColor: 0
    property string label

    signal picked(real color)

    width: parent ? parent.width : implicitWidth
    implicitHeight: 48

    Repeater {
        model: OverlayRules.swatches
        DrawerColorSwatch {
            required property var modelData
            required property int index
            anchors.verticalCenter: parent.verticalCenter
            x: 8 + index * (row.width - 16 - width) / 7
            objectName: "swatch" + index
            color: modelData.color
            label: row.label + " " + (index + 1)
            selected: modelData.value === row.selectedColor
            onTapped: row.picked(modelData.value)
        }
    }
}
