import QtQuick

// A small spinner and the status line on glass, while a stream is looked up.
OverlayGlass {
    id: pill

    property string text

    radius: height / 2
    padding: 12
    tint: 0.65

    Row {
        spacing: 10
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            size: 18
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            color: "white"
            font.pixelSize: 14
        }
    }
}
