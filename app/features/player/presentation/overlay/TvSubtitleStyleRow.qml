import QtQuick
import Velmora.Theme
import Velmora.Core

// One value of the subtitle style on TV: left lowers it, right raises it (held, it repeats);
// both keys stay on the row even at an end. A glyph whose direction is at its end is faint.
Item {
    id: row

    property string label
    property string value
    property bool canDecrease: true
    property bool canIncrease: true
    property string hint
    readonly property bool focused: activeFocus

    signal decrease()
    signal increase()

    // The stepper goes under the label when the two do not fit side by side (German's values).
    // The hint shown while focused is left out, so focus never moves the row's parts.
    readonly property bool stacked: labelText.implicitWidth + 16 + 16 + stepper.implicitWidth
                                    - (hintText.visible ? hintText.implicitWidth + stepper.spacing : 0) + 14 > width

    implicitHeight: stacked ? 84 : 52
    Accessible.role: Accessible.SpinBox
    Accessible.name: label
    Accessible.description: value
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Left)
            row.decrease()
        else if (event.key === Qt.Key_Right)
            row.increase()
        else
            return
        event.accepted = true
    }

    function _glyphColor(enabled) {
        return !enabled ? Qt.rgba(1, 1, 1, 0.2) : focused ? "white" : Qt.rgba(1, 1, 1, 0.6)
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.focused ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        border.width: row.focused ? 2 : 0
        border.color: "white"
    }
    Text {
        id: labelText
        objectName: "styleLabel"
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: row.stacked ? 12 : (parent.height - height) / 2
        text: row.label
        color: "white"
        font.pixelSize: 16
        font.weight: row.focused ? Font.Bold : Font.Normal
    }
    Row {
        id: stepper
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: row.stacked ? parent.height - height - 12 : (parent.height - height) / 2
        spacing: 10
        SymbolIcon {
            objectName: "decreaseGlyph"
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            name: "remove"
            color: row._glyphColor(row.canDecrease)
        }
        Text {
            objectName: "styleValue"
            anchors.verticalCenter: parent.verticalCenter
            text: row.value
            color: row.focused ? AppTheme.primary : "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        SymbolIcon {
            objectName: "increaseGlyph"
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            name: "add"
            color: row._glyphColor(row.canIncrease)
        }
        Text {
            id: hintText
            anchors.verticalCenter: parent.verticalCenter
            visible: row.focused && row.hint !== ""
            text: row.hint
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
        }
    }
}
