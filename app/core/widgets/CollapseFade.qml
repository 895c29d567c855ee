import QtQuick
import Velmora.Theme
import Velmora.Core

// The background of a collapsing header fading into the page: a veil in the page colour over
// the content, none while the header is between fully open and 70 % open, then rising to full
// strength as it collapses. Give it the header's extents in pixels.
Item {
    id: fade

    property real minExtent: 0
    property real maxExtent: 0
    property real currentExtent: 0
    readonly property real amount: Effects.collapseFadeAmount(minExtent, maxExtent, currentExtent)
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }

    Rectangle {
        objectName: "collapseVeil"
        anchors.fill: parent
        visible: fade.amount > 0.001
        color: AppTheme.background
        opacity: fade.amount
    }
}
