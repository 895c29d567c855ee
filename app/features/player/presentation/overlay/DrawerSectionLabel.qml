import QtQuick

// A heading of the drawer, in capitals, small and dimmed.
Text {
    property string label

    leftPadding: 6
    topPadding: 10
    bottomPadding: 4
    text: label.toLocaleUpperCase()
    color: Qt.rgba(1, 1, 1, 0.55)
    font.pixelSize: 12
    font.weight: Font.DemiBold
    font.letterSpacing: 1.1
}
