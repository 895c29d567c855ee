pragma ComponentBehavior: Bound

import QtQuick
import Velmora.L10n
import Velmora.PlayerOverlay

// The subtitle style on TV: size, position, opacity and offset rows that left and right step,
// the colours, and Reset to default; each change applies at once and the dialog stays.
// One player's pane has a heading over each group, the other's only over the colours.
Column {
    id: pane

    required property TvSettingsModel choices
    readonly property var rows: choices.styleRows

    spacing: 4

    component Heading: Text {
        color: Qt.rgba(1, 1, 1, 0.5)
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.letterSpacing: 1.2
        topPadding: 8
        bottomPadding: 2
        leftPadding: 8
    }
    component StyleRow: TvSubtitleStyleRow {
        property string key
        width: pane.width
        value: pane.rows[key] ? pane.rows[key].value : ""
        canDecrease: pane.rows[key] ? pane.rows[key].canDecrease : false
        canIncrease: pane.rows[key] ? pane.rows[key].canIncrease : false
        onDecrease: pane.choices.stepStyle(key, -1)
        onIncrease: pane.choices.stepStyle(key, 1)
    }

    Heading { visible: pane.choices.styleHeadings; text: L10n.textLabel.toUpperCase() }
    StyleRow { objectName: "styleSize"; key: "size"; label: L10n.sizeLabel }
    StyleRow { objectName: "stylePosition"; key: "position"; label: L10n.positionLabel }
    Heading { visible: pane.choices.styleHeadings; text: L10n.backgroundLabel.toUpperCase() }
    StyleRow { objectName: "styleOpacity"; key: "opacity"; label: L10n.opacityLabel; hint: "±10%" }
    Heading { text: pane.choices.styleHeadings ? L10n.colorLabel.toUpperCase() : L10n.colorUpper }
    Item {
        width: pane.width
        height: 52
        Repeater {
            model: OverlayRules.swatches
            TvSubtitleColorSwatch {
                required property var modelData
                required property int index
                objectName: "tvSwatch" + index
                anchors.verticalCenter: parent.verticalCenter
                x: 8 + index * (pane.width - 16 - width) / 7
                color: modelData.color
                label: L10n.colorLabel + " " + (index + 1)
                selected: modelData.value === pane.choices.colorValue
                onPressed: pane.choices.chooseColor(modelData.value)
            }
        }
    }
    Heading { visible: pane.choices.styleHeadings; text: L10n.timingLabel.toUpperCase() }
    StyleRow { objectName: "styleOffset"; key: "offset"; label: L10n.offsetLabel; hint: "±1s" }
    Item { width: 1; height: 4 }
    TvOptionRow {
        objectName: "styleReset"
        width: pane.width
        label: L10n.resetToDefault
        onPressed: pane.choices.resetStyle()
    }
}
