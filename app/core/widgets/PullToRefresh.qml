import QtQuick
import Velmora.Theme
import Velmora.Core

// Pull-to-refresh over a vertical Flickable that may be dragged past its top: a round refresh
// badge follows the pull (at most `displacement` down from the top of this item) and, released
// after pulling at least `threshold`, `refreshRequested` fires; it never waits for the reload.
Item {
    id: pull

    property Flickable target: null
    property real threshold: 80
    property real displacement: 40
    readonly property real distance: target ? Math.max(0, -target.verticalOvershoot) : 0
    readonly property bool armed: _armed

    signal refreshRequested()

    property bool _armed: false

    objectName: "pullToRefresh"
    height: 0

    Connections {
        target: pull.target
        function onVerticalOvershootChanged() {
            if (pull.target.dragging && pull.distance >= pull.threshold)
                pull._armed = true
        }
        function onDraggingChanged() {
            if (pull.target.dragging || !pull._armed)
                return
            pull._armed = false
            Haptics.mediumImpact()
            pull.refreshRequested()
        }
    }

    Rectangle {
        objectName: "pullToRefreshBadge"
        readonly property real progress: Math.min(1, pull.distance / pull.threshold)
        anchors.horizontalCenter: parent.horizontalCenter
        y: progress * pull.displacement
        width: 36
        height: 36
        radius: 18
        visible: pull.distance > 1
        opacity: progress
        color: AppTheme.surfaceContainer
        border.width: 1
        border.color: AppTheme.alpha(AppTheme.outline, 0.5)

        SymbolIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            name: "refresh"
            rotation: parent.progress * 270
            color: pull._armed ? AppTheme.primary : AppTheme.textSecondary
        }
    }
}
