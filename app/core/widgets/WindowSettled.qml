import QtQuick
import QtQuick.Window

// Says once that its window has drawn what it first shows: `settled` turns true when the window
// has drawn no frame for `quiet` ms after its first one (its pictures in, their fades ended), or
// at the latest `latest` ms after it is made. Work that would compete with those frames waits
// for it.
Item {
    id: watch

    property int quiet: 250
    property int latest: 3000
    property bool settled: false

    Connections {
        target: watch.settled ? null : watch.Window.window
        function onFrameSwapped() { quietTimer.restart() }
    }

    Timer {
        id: quietTimer
        interval: watch.quiet
        onTriggered: watch.settled = true
    }

    Timer {
        interval: watch.latest
        running: !watch.settled
        onTriggered: watch.settled = true
    }
}
