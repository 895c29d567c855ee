import QtQuick
import Velmora.Core

// One of a page's bodies for one kind of state (loading, loaded, error): stacked with the
// others, the one `shown` fades in over 350 ms as the one before fades out.
Item {
    property bool shown: false

    anchors.fill: parent
    opacity: shown ? 1 : 0
    visible: opacity > 0
    enabled: shown
    Behavior on opacity { NumberAnimation { duration: Motion.duration(350) } }
}
