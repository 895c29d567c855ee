import QtQuick
import Velmora.L10n
import Velmora.PlayerOverlay

// The subtitle style page: size and position, background, colour, timing, and the default
// appearance; every change shows at once on the picture behind.
DrawerOptionList {
    id: style
    objectName: "subtitleStylePage"

    required property PlayerOverlayModel overlay

    title: L10n.subtitleStyle
    onBack: overlay.showSettingsPage("subtitles")

    component Gap: Item {
        width: 1
    }
    component Note: Text {
        width: parent ? parent.width : 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Qt.rgba(1, 1, 1, 0.5)
        font.pixelSize: 12
    }

    DrawerSectionLabel { label: L10n.textLabel }
    DrawerSliderTile {
        objectName: "fontSizeSlider"
        label: L10n.sizeLabel
        valueText: style.overlay.fontSizeText
        min: 12
        max: 32
        step: 1
        value: style.overlay.subtitleFontSize
        onChanged: v => style.overlay.changeStyle("fontSize", v)
    }
    DrawerSliderTile {
        objectName: "bottomOffsetSlider"
        label: L10n.positionFromBottom
        valueText: style.overlay.bottomOffsetText
        min: 8
        max: 240
        step: 1
        value: style.overlay.subtitleBottomOffset
        onChanged: v => style.overlay.changeStyle("bottomOffset", v)
    }
    Gap { height: 10 }
    DrawerSectionLabel { label: L10n.backgroundLabel }
    DrawerSliderTile {
        objectName: "opacitySlider"
        label: L10n.opacityLabel
        valueText: style.overlay.backgroundOpacityText
        min: 0
        max: 1
        step: 0.05
        value: style.overlay.subtitleBackgroundOpacity
        onChanged: v => style.overlay.changeStyle("backgroundOpacity", v)
    }
    Gap { height: 10 }
    DrawerSectionLabel { label: L10n.colorLabel }
    Gap { height: 6 }
    DrawerColorSwatchRow {
        objectName: "swatchRow"
        label: L10n.colorLabel
        selectedColor: style.overlay.subtitleColorValue
        onPicked: color => style.overlay.chooseColor(color)
    }
    Gap { height: 10 }
    DrawerSectionLabel { label: L10n.timingLabel }
    Gap { height: 6 }
    DrawerStepperTile {
        objectName: "offsetStepper"
        label: L10n.offsetLabel
        valueText: style.overlay.offsetText
        canDecrement: style.overlay.offsetCanDecrease
        canIncrement: style.overlay.offsetCanIncrease
        onDecrement: style.overlay.stepOffset(-1)
        onIncrement: style.overlay.stepOffset(1)
    }
    Note { text: L10n.adjustBy1s }
    DrawerActionTile {
        objectName: "resetStyleRow"
        icon: "restart_alt"
        title: L10n.resetToDefault
        value: ""
        onTapped: style.overlay.resetStyle()
    }
    Gap { height: 4 }
    Note { text: L10n.appliesLive }
}
