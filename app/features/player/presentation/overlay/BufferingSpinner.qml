import QtQuick
import Velmora.Theme
import Velmora.Core

// The centre spinner on glass, with the status line under it while a stream is looked up.
OverlayGlass {
    id: spinner

    property string label: ""

    radius: 20
    padding: 18
    tint: 0.6

    Column {
        spacing: 12
        LoadingRing {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 40
            color: AppTheme.primary
        }
        Text {
            objectName: "spinnerStatusLine"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: spinner.label !== ""
            text: spinner.label
            color: "white"
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
