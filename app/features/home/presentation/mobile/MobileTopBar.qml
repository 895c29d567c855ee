import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n

// The bar pinned over the mobile feed: the logo and product name in a frosted pill at the
// left, the search button at the right.
Item {
    id: bar

    property real sideInset: 18
    property Item backdrop: null

    signal searchRequested()

    objectName: "mobileTopBar"

    AdaptiveGlass {
        id: pill
        x: bar.sideInset
        anchors.verticalCenter: parent.verticalCenter
        width: brand.implicitWidth + 24
        height: 38
        radius: height / 2
        backdrop: bar.backdrop

        Row {
            id: brand
            anchors.centerIn: parent
            spacing: 8

            AppLogo {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Velmora"
                color: AppTheme.textPrimary
                font.pixelSize: 16
                font.weight: Font.Bold
            }
        }
    }

    GlassCircle {
        objectName: "homeSearchButton"
        anchors.right: parent.right
        anchors.rightMargin: bar.sideInset
        anchors.verticalCenter: parent.verticalCenter
        diameter: 40
        icon: "search"
        accessibleName: L10n.search
        backdrop: bar.backdrop
        haptics: false
        onTapped: bar.searchRequested()
    }
}
