import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Home

// The line above a hero title: a chip with an amber star and the rating, then the media type
// and the year ("Movie • 2019").
Row {
    id: facts

    property var item: ({})
    property int pixelSize: 13

    spacing: 10

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        // No chip for a rating no vote gave.
        visible: MediaTiles.rating(facts.item).length > 0
        width: chipRow.implicitWidth + 16
        height: chipRow.implicitHeight + 8
        radius: height / 2
        color: AppTheme.alpha("black", 0.45)
        border.width: 1
        border.color: AppTheme.alpha("white", 0.18)

        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: facts.pixelSize + 2
                height: width
                name: "star"
                fill: 1
                color: "#F5C518"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: MediaTiles.rating(facts.item)
                color: "white"
                font.pixelSize: facts.pixelSize
                font.weight: Font.DemiBold
            }
        }
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: HomeViews.heroFacts(facts.item, L10n.language)
        color: AppTheme.alpha(AppTheme.textPrimary, 0.85)
        font.pixelSize: facts.pixelSize
        font.weight: Font.Medium
    }
}
