pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.LiveSports

// One section of the all-sports view: its title and number of events over a sideways row of
// event cards 260 wide. As a delegate it takes the section list's roles.
Column {
    id: section

    required property bool popular
    required property string sectionTitle
    required property int eventCount
    required property var events
    readonly property string title: popular ? L10n.popularLiveNow : sectionTitle

    signal eventTapped(var event)

    objectName: "liveEventSection"
    spacing: 12

    Item {
        x: 18
        width: section.width - 36
        height: heading.implicitHeight

        Text {
            id: heading
            anchors.left: parent.left
            anchors.right: count.left
            anchors.rightMargin: 12
            text: section.title
            color: AppTheme.textPrimary
            font.pixelSize: 17
            font.weight: Font.Black
            elide: Text.ElideRight
        }
        Text {
            id: count
            anchors.right: parent.right
            anchors.verticalCenter: heading.verticalCenter
            text: L10n.msg.eventsCount(section.eventCount)
            color: AppTheme.textSecondary
            font.pixelSize: 13
        }
    }

    ListView {
        objectName: "liveEventRow"
        width: section.width
        height: 235
        orientation: ListView.Horizontal
        leftMargin: 18
        rightMargin: 18
        spacing: 12
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: section.events
        delegate: LiveSportsEventCard {
            id: card
            width: 260
            height: 235
            onTapped: section.eventTapped(card.snapshot())
        }
    }
}
