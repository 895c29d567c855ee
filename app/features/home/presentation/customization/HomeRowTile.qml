import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.SettingsScreens

// One home row in the reorderable list: its number among the shown rows (a crossed eye when
// hidden), its title, a star when it feeds the slider, its switch and a drag handle. While
// dragged it follows the pointer, raised; the rows it passes make room.
Item {
    id: tile

    required property int index
    required property string rowId
    required property string title
    required property bool shown
    required property bool featured
    required property int badge
    // The drag the list runs: the row held (-1: none), the place it would drop at, how far it
    // has moved, the distance between rows, and whether rows jump rather than slide.
    property int dragFrom: -1
    property int dragTarget: -1
    property real dragOffset: 0
    property real step: height
    property bool settling: false
    signal toggleRequested(string rowId, bool enabled)
    signal dragStarted(int index)
    signal dragMoved(real translation)
    signal dragEnded()

    readonly property bool dragged: dragFrom === index
    readonly property real shift: {
        if (dragFrom < 0 || dragged)
            return 0
        if (dragFrom < index && index <= dragTarget)
            return -step
        if (dragTarget <= index && index < dragFrom)
            return step
        return 0
    }

    objectName: "home_list_" + rowId
    width: parent ? parent.width : 360
    height: 64
    z: dragged ? 10 : 0

    transform: Translate {
        y: tile.dragged ? tile.dragOffset : tile.shift
        Behavior on y {
            enabled: !tile.dragged && !tile.settling
            NumberAnimation { duration: Motion.duration(200); easing.type: Easing.OutCubic }
        }
    }

    Rectangle {
        id: shadow
        anchors.fill: body
        anchors.topMargin: 6
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.35)
        visible: tile.dragged && !Motion.disableAnimations && !DevicePerf.reduceEffects
    }

    Rectangle {
        id: body
        anchors.fill: parent
        radius: 18
        scale: tile.dragged && !Motion.disableAnimations && !DevicePerf.reduceEffects ? 1.025 : 1
        Behavior on scale { NumberAnimation { duration: Motion.duration(150); easing.type: Easing.OutCubic } }
        color: tile.shown ? AppTheme.surfaceContainer : AppTheme.alpha(AppTheme.surfaceContainer, 0.5)
        border.width: 1
        border.color: AppTheme.alpha(AppTheme.outline, tile.shown ? 0.45 : 0.25)
        Behavior on color { ColorAnimation { duration: Motion.duration(260) } }

        Rectangle {
            id: position
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            radius: 9
            color: tile.shown ? AppTheme.alpha(AppTheme.primary, 0.14) : AppTheme.alpha(AppTheme.textSecondary, 0.12)
            Text {
                objectName: "rowBadge"
                anchors.centerIn: parent
                visible: tile.shown
                text: tile.badge
                color: AppTheme.primaryForeground
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: !tile.shown
                width: 16
                height: 16
                name: "visibility_off"
                color: AppTheme.textSecondary
            }
        }

        Text {
            anchors.left: position.right
            anchors.leftMargin: 12
            anchors.right: star.visible ? star.left : toggle.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: tile.title
            color: tile.shown ? AppTheme.textPrimary : AppTheme.alpha(AppTheme.textSecondary, 0.8)
            font.pixelSize: 15
            font.weight: tile.shown ? Font.DemiBold : Font.Normal
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        SymbolIcon {
            id: star
            objectName: "featuredStar"
            anchors.right: toggle.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.featured
            width: 20
            height: 20
            name: "star"
            fill: 1
            color: AppTheme.primary
            Accessible.role: Accessible.Graphic
            Accessible.name: L10n.featuredBadge
        }

        SettingsSwitch {
            id: toggle
            objectName: "rowSwitch"
            anchors.right: handle.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            checked: tile.shown
            accessibleName: tile.title
            onToggled: value => tile.toggleRequested(tile.rowId, value)
        }

        Item {
            id: handle
            objectName: "dragHandle"
            anchors.right: parent.right
            width: 44
            height: parent.height
            Accessible.role: Accessible.Button
            Accessible.name: L10n.dragToReorder

            SymbolIcon {
                anchors.centerIn: parent
                width: 22
                height: 22
                name: "drag_indicator"
                color: AppTheme.textSecondary
            }
            HoverHandler { cursorShape: drag.active ? Qt.ClosedHandCursor : Qt.OpenHandCursor }
            DragHandler {
                id: drag
                target: null
                xAxis.enabled: false
                dragThreshold: 0
                grabPermissions: PointerHandler.CanTakeOverFromAnything
                onActiveChanged: {
                    if (active)
                        tile.dragStarted(tile.index)
                    else
                        tile.dragEnded()
                }
                onTranslationChanged: if (active) tile.dragMoved(translation.y)
            }
        }
    }
}
