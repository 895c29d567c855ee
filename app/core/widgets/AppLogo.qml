import QtQuick
import Velmora.Theme
import Velmora.Core

// The product logo from the assets; a drawn mark in the accent while the asset is missing.
Item {
    id: logo
    implicitWidth: 40
    implicitHeight: 40
    readonly property url source: AssetPaths.url("logo.png")

    Image {
        anchors.fill: parent
        visible: String(logo.source) !== ""
        source: logo.source
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }

    Rectangle {
        anchors.fill: parent
        visible: String(logo.source) === ""
        radius: width * 0.28
        color: AppTheme.primary
        SymbolIcon {
            anchors.centerIn: parent
            width: parent.width * 0.7
            height: width
            name: "play_arrow"
            fill: 1
            color: AppTheme.onPrimary
        }
    }
}
