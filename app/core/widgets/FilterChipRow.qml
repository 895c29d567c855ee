pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.Core

// A row of filter chips that scrolls sideways when it does not fit. `chips` is a list of
// {key, label}; `current` is the selected key; `chosen(key)` tells which chip was tapped (the
// screen decides whether that changes anything). In a TV session the row is a focus region
// named `regionId`: coming back restores the chip that had focus, and at both ends and edges
// focus leaves for the neighbouring region.
RemoteFocusRegion {
    id: row

    property var chips: []
    property string current: ""
    property real spacing: 10
    property real inset: 0
    property real chipHeight: 38
    property color selectedColor: AppTheme.primary
    property color selectedTextColor: AppTheme.onPrimary
    property color focusedColor: AppTheme.surfaceContainer
    property bool focusedFill: false
    // The first chip asks for focus when the page comes up with nothing focused.
    property bool firstTakesFocus: false
    readonly property bool tv: CouchMode.isTv()

    signal chosen(string key)

    objectName: "filterChipRow"
    regionId: "filter_chips"
    enterRule: RemoteFocusRegion.Restore
    horizontalEdge: RemoteFocusRegion.Leave
    verticalEdge: RemoteFocusRegion.Leave
    flickable: strip
    implicitWidth: 640
    implicitHeight: chipHeight

    Flickable {
        id: strip
        anchors.fill: parent
        contentWidth: chipsRow.width + 2 * row.inset
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        interactive: !row.tv && contentWidth > width
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: chipsRow
            x: row.inset
            height: row.chipHeight
            spacing: row.spacing

            Repeater {
                model: row.chips

                FilterChip {
                    required property var modelData
                    required property int index
                    objectName: "filterChip_" + modelData.key
                    height: row.chipHeight
                    text: modelData.label
                    selected: modelData.key === row.current
                    selectedColor: row.selectedColor
                    selectedTextColor: row.selectedTextColor
                    focusedColor: row.focusedColor
                    focusedFill: row.focusedFill
                    RemoteFocus.autofocus: row.firstTakesFocus && index === 0
                    onClicked: row.chosen(modelData.key)
                }
            }
        }
    }
}
