import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The settings pages' top bar: the round glass back button and the page title.
Item {
    id: bar

    property string title: ""
    // What the back button blurs behind it.
    property Item backdrop: null
    signal backRequested()

    implicitHeight: 64

    GlassCircle {
        id: back
        objectName: "backButton"
        x: 11
        anchors.verticalCenter: parent.verticalCenter
        diameter: 38
        iconSize: 16
        accessibleName: L10n.backLabel
        backdrop: bar.backdrop
        onTapped: bar.backRequested()
    }

    Text {
        objectName: "pageTitle"
        x: 60
        width: parent.width - x - 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        color: AppTheme.textPrimary
        font.pixelSize: 21
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
