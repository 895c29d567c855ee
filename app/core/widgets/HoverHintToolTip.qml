import QtQuick
import QtQuick.Controls

// The tool tip of a HoverHint, in a file of its own so that only a shown hint loads the controls.
Item {
    property string text: ""
    property bool shown: false
    property int delay: 400

    ToolTip.visible: shown
    ToolTip.text: text
    ToolTip.delay: delay
}
