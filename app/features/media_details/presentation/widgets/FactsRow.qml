pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.MediaDetails

// The facts under a title: the rating badge (left out for no votes), the kind of title, and
// after dots the year and the length (runtime or season count), each only when known. The
// length takes only the width that is left and is cut with an ellipsis.
Row {
    id: facts
    objectName: "factsRow"

    property MediaDetailsView view: null
    property int pixelSize: 13
    property real badgeRadius: 10
    property color textColor: AppTheme.textSecondary
    property color badgeColor: AppTheme.surfaceContainer
    property real maxWidth: 600

    spacing: 0

    Rectangle {
        id: badge
        objectName: "ratingBadge"
        visible: facts.view !== null && facts.view.showsRating
        anchors.verticalCenter: parent.verticalCenter
        width: visible ? badgeRow.implicitWidth + 16 : 0
        height: badgeRow.implicitHeight + 8
        radius: facts.badgeRadius
        color: facts.badgeColor
        border.width: 1
        border.color: AppTheme.alpha(AppTheme.outline, 0.42)

        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 3

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: facts.pixelSize + 1.5
                height: width
                name: "star"
                fill: 1
                color: "#F5C518"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: facts.view ? facts.view.ratingText : ""
                color: AppTheme.textPrimary
                font.pixelSize: facts.pixelSize
                font.weight: Font.Bold
            }
        }
    }

    Item { width: badge.visible ? 10 : 0; height: 1 }

    Text {
        id: typeLabel
        anchors.verticalCenter: parent.verticalCenter
        text: facts.view ? facts.view.mediaTypeLabel : ""
        color: facts.textColor
        font.pixelSize: facts.pixelSize
        font.weight: Font.Medium
    }

    Text {
        id: yearPart
        anchors.verticalCenter: parent.verticalCenter
        visible: facts.view !== null && facts.view.year.length > 0
        text: "  •  " + (facts.view ? facts.view.year : "")
        color: facts.textColor
        font.pixelSize: facts.pixelSize
        font.weight: Font.Medium
    }

    Text {
        objectName: "lengthLabel"
        anchors.verticalCenter: parent.verticalCenter
        visible: facts.view !== null && facts.view.lengthLabel.length > 0
        width: Math.min(implicitWidth, Math.max(0, facts.maxWidth - badge.width - 10 - typeLabel.width - (yearPart.visible ? yearPart.width : 0)))
        text: "  •  " + (facts.view ? facts.view.lengthLabel : "")
        color: facts.textColor
        font.pixelSize: facts.pixelSize
        font.weight: Font.Medium
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
