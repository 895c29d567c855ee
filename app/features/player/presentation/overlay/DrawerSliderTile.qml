import QtQuick
import Velmora.PlayerOverlay
import Velmora.Theme
import Velmora.Core

// A value on a slider: the label and the value's text above, minus, the track and plus
// below. Every proposal is clamped and rounded to the step, and reported only when it
// changes the value; minus and plus work while the value lies more than half a step
// inside its bounds.
Column {
    id: tile

    property string label
    property string valueText
    property real min: 0
    property real max: 1
    property real value: 0
    property real step: 1

    signal changed(real value)

    width: parent ? parent.width : implicitWidth
    spacing: 2
    topPadding: 6
    bottomPadding: 6

    function propose(v) {
        const next = OverlayRules.sliderChange(tile.min, tile.max, tile.step, tile.value, v)
        if (next !== undefined)
            tile.changed(next)
    }
    function stepBy(direction) {
        Haptics.selectionClick()
        tile.propose(tile.value + direction * tile.step)
    }

    Item {
        width: parent.width
        height: 24
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: tile.label
            color: "white"
            font.pixelSize: 15
        }
        Text {
            objectName: "sliderValue"
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: tile.valueText
            color: AppTheme.primary
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }

    Row {
        width: parent.width
        spacing: 8
        DrawerRoundButton {
            objectName: "sliderMinus"
            anchors.verticalCenter: parent.verticalCenter
            icon: "remove"
            label: tile.label + " \u2212"
            enabled: OverlayRules.sliderMinusEnabled(tile.min, tile.step, tile.value)
            onTapped: tile.stepBy(-1)
        }
        SliderTrack {
            objectName: "sliderTrack"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 2 * 34 - 2 * parent.spacing
            min: tile.min
            max: tile.max
            value: tile.value
            onProposed: v => tile.propose(v)
        }
        DrawerRoundButton {
            objectName: "sliderPlus"
            anchors.verticalCenter: parent.verticalCenter
            icon: "add"
            label: tile.label + " +"
            enabled: OverlayRules.sliderPlusEnabled(tile.max, tile.step, tile.value)
            onTapped: tile.stepBy(1)
        }
    }
}
