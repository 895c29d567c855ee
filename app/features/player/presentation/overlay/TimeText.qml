import QtQuick

// A clock text of the controls, white or dimmed.
Text {
    property bool dim: false

    color: dim ? Qt.rgba(1, 1, 1, 0.7) : "white"
    font.pixelSize: 14
    font.weight: Font.Medium
}
