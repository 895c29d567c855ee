pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Core

// The eighteen home rows, reordered by dragging a row by its handle. The drop reports the gap
// the row was dropped into; the list scrolls by itself while a row is held near its ends.
Column {
    id: list
    objectName: "homeRowList"

    property var model: null
    // The page's scroll area, scrolled while a row is dragged near its edges.
    property Flickable flickable: null
    readonly property real step: 64 + spacing
    property int dragFrom: -1
    property int dragTarget: -1
    property real dragOffset: 0
    // The row just dropped: its neighbours jump to their new places instead of sliding back.
    property bool settling: false
    property real _translation: 0
    property real _scrollAtStart: 0
    signal toggleRequested(string rowId, bool enabled)
    signal dropped(int from, int dropIndex)

    spacing: 8

    function startDrag(index) {
        Haptics.mediumImpact()
        dragFrom = index
        dragTarget = index
        _translation = 0
        _scrollAtStart = flickable ? flickable.contentY : 0
        if (flickable)
            flickable.interactive = false
        _update()
    }
    function moveDrag(translation) {
        _translation = translation
        _update()
    }
    function endDrag() {
        if (dragFrom < 0)
            return
        const from = dragFrom
        const target = dragTarget
        settling = true
        dragFrom = -1
        dragTarget = -1
        dragOffset = 0
        if (flickable)
            flickable.interactive = true
        // The gap below the final place when moving down, above it when moving up.
        dropped(from, target > from ? target + 1 : target)
        settled.restart()
    }
    function _update() {
        dragOffset = _translation + (flickable ? flickable.contentY - _scrollAtStart : 0)
        dragTarget = Math.max(0, Math.min(repeater.count - 1, Math.round(dragFrom + dragOffset / step)))
    }

    Repeater {
        id: repeater
        model: list.model
        delegate: HomeRowTile {
            dragFrom: list.dragFrom
            dragTarget: list.dragTarget
            dragOffset: list.dragOffset
            step: list.step
            settling: list.settling
            onToggleRequested: (rowId, enabled) => list.toggleRequested(rowId, enabled)
            onDragStarted: index => list.startDrag(index)
            onDragMoved: translation => list.moveDrag(translation)
            onDragEnded: list.endDrag()
        }
    }

    // Ends the settling once the moved rows are in their new places.
    Timer {
        id: settled
        interval: 0
        onTriggered: list.settling = false
    }

    Timer {
        interval: 16
        repeat: true
        running: list.dragFrom >= 0 && list.flickable !== null
        onTriggered: {
            const f = list.flickable
            const top = list.mapToItem(f, 0, list.dragFrom * list.step + list.dragOffset).y
            const edge = 56
            let delta = 0
            if (top < edge)
                delta = -Math.min(12, edge - top)
            else if (top + list.step > f.height - edge)
                delta = Math.min(12, top + list.step - (f.height - edge))
            const next = Math.max(0, Math.min(f.contentHeight - f.height, f.contentY + delta))
            if (next !== f.contentY) {
                f.contentY = next
                list._update()
            }
        }
    }
}
