import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Router
import Velmora.Home

// The menu a long press opens over a continue-watching card, on the window's overlay: the
// screen behind darkened and blurred, a lifted copy of the card where the card is, and the
// three choices below the card (or above it when there is more room there). A tap on the
// barrier or the back key closes it; a choice closes it and is reported once it is gone.
Item {
    id: popup

    property var item: ({})
    // The card's box in this item's coordinates.
    property rect anchorRect: Qt.rect(0, 0, 230, 165)
    readonly property bool reduced: Motion.disableAnimations || DevicePerf.reduceEffects
    readonly property bool closing: _closing
    readonly property var placement: HomeViews.popupPlacement(width, height, 0, 0, anchorRect)

    signal dismissed()
    signal startOverChosen(var item)
    signal detailsChosen(var item)
    signal removeChosen(var item)

    property real fade: 0
    property real menuScale: 0.92
    property real slide: 0.035
    property real cloneScale: 1
    property real cloneFade: 0
    property real item0: 0
    property real item1: 0
    property real item2: 0

    property bool _closing: false
    property string _choice: ""
    // The one function this popup puts into the back slot, so it takes out only its own.
    readonly property var _backHandler: function () { popup.close("") }
    readonly property int _openMs: reduced ? 0 : 300
    readonly property int _closeMs: reduced ? 0 : 220

    objectName: "continueWatchingPopup"
    anchors.fill: parent
    z: 1000

    function open() {
        Router.setShellBackOverride(_backHandler)
        opening.start()
    }

    // Closes with the animation, then reports the choice ("startOver", "details", "remove" or "").
    function close(choice) {
        if (_closing)
            return
        _closing = true
        _choice = choice
        opening.stop()
        closingAnimation.start()
    }

    // Gone at once, reporting nothing (its card is going).
    function dismiss() {
        _release()
        popup.destroy()
    }

    function _release() {
        Router.releaseShellBackOverride(_backHandler)
        popup.dismissed()
    }

    function _finish() {
        _release()
        const record = popup.item
        if (_choice === "startOver")
            popup.startOverChosen(record)
        else if (_choice === "details")
            popup.detailsChosen(record)
        else if (_choice === "remove")
            popup.removeChosen(record)
        popup.destroy()
    }

    // What the blur reads: the window's content without the overlay this popup lives in.
    readonly property Item _behind: {
        const window = popup.Window.window
        if (!window)
            return null
        const children = window.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            if (children[i] !== popup.parent)
                return children[i]
        }
        return null
    }

    AdaptiveGlass {
        objectName: "popupBarrier"
        anchors.fill: parent
        backdrop: popup.reduced ? null : popup._behind
        blurStrength: 6.5 * popup.fade
        fillColor: Qt.rgba(0, 0, 0, 0.4 * popup.fade)
        showBorder: false
        Accessible.role: Accessible.Button
        Accessible.name: L10n.closeLabel
        Accessible.onPressAction: popup.close("")

        MouseArea {
            anchors.fill: parent
            onClicked: {
                Haptics.lightImpact()
                popup.close("")
            }
            onWheel: wheel => wheel.accepted = true
        }
    }

    ContinueWatchingCardFace {
        objectName: "liftedCard"
        x: popup.anchorRect.x
        y: popup.anchorRect.y
        width: popup.anchorRect.width
        height: popup.anchorRect.height
        item: popup.item
        scale: popup.cloneScale
        opacity: popup.cloneFade
    }

    Rectangle {
        id: menu
        objectName: "popupMenu"
        x: popup.placement.x
        y: popup.placement.y
        width: popup.placement.width
        height: rows.implicitHeight
        radius: 18
        color: AppTheme.surfaceElevated
        border.width: 1
        border.color: AppTheme.alpha(AppTheme.outline, 0.4)
        opacity: popup.fade
        scale: popup.menuScale
        transformOrigin: popup.placement.below ? Item.Top : Item.Bottom
        transform: Translate { y: popup.slide * menu.height }
        clip: true

        Column {
            id: rows
            width: parent.width

            MenuRow {
                objectName: "menuStartOver"
                entrance: popup.item0
                label: L10n.startOver
                icon: "restart_alt"
                onChosen: popup.close("startOver")
            }
            Rectangle { width: parent.width; height: 1; color: AppTheme.alpha(AppTheme.outline, 0.35) }
            MenuRow {
                objectName: "menuDetails"
                entrance: popup.item1
                label: L10n.details
                icon: "info"
                onChosen: popup.close("details")
            }
            Rectangle { width: parent.width; height: 1; color: AppTheme.alpha(AppTheme.outline, 0.35) }
            MenuRow {
                objectName: "menuRemove"
                entrance: popup.item2
                label: L10n.remove
                icon: "delete"
                destructive: true
                onChosen: popup.close("remove")
            }
        }
    }

    // One choice: the label at the left, its glyph at the right end (red when destructive),
    // rising into place as `entrance` goes from 0 to 1.
    component MenuRow: Item {
        id: row
        property real entrance: 1
        property string label: ""
        property string icon: ""
        property bool destructive: false
        signal chosen()
        readonly property color tint: destructive ? "#FF5A5F" : AppTheme.textPrimary

        width: parent ? parent.width : 240
        height: 48
        opacity: entrance
        Accessible.role: Accessible.MenuItem
        Accessible.name: label
        Accessible.onPressAction: row.chosen()

        Item {
            anchors.fill: parent
            transform: Translate { y: (1 - row.entrance) * 0.06 * row.height }

            Rectangle {
                anchors.fill: parent
                color: AppTheme.alpha(AppTheme.textPrimary, rowMouse.pressed ? 0.08 : rowMouse.containsMouse ? 0.04 : 0)
            }
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 18
                anchors.right: glyph.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.label
                color: row.tint
                font.pixelSize: 15
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            SymbolIcon {
                id: glyph
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: row.icon
                color: row.tint
            }
        }

        MouseArea {
            id: rowMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                Haptics.selectionClick()
                row.chosen()
            }
        }
    }

    ParallelAnimation {
        id: opening
        NumberAnimation { target: popup; property: "fade"; to: 1; duration: popup._openMs; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
        NumberAnimation { target: popup; property: "menuScale"; to: 1; duration: popup._openMs; easing.type: Easing.OutBack }
        NumberAnimation { target: popup; property: "slide"; to: 0; duration: popup._openMs; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
        NumberAnimation { target: popup; property: "cloneScale"; to: 1.045; duration: popup._openMs; easing.type: Easing.OutBack }
        NumberAnimation { target: popup; property: "cloneFade"; to: 1; duration: popup._openMs * 0.72; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
        // The rows one after another, 6 % of the opening apart, each over half of it.
        NumberAnimation { target: popup; property: "item0"; to: 1; duration: popup._openMs * 0.5; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
        SequentialAnimation {
            PauseAnimation { duration: popup._openMs * 0.06 }
            NumberAnimation { target: popup; property: "item1"; to: 1; duration: popup._openMs * 0.5; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
        }
        SequentialAnimation {
            PauseAnimation { duration: popup._openMs * 0.12 }
            NumberAnimation { target: popup; property: "item2"; to: 1; duration: popup._openMs * 0.5; easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
        }
    }

    // The opening played back on the closing curves; the rows leave with the menu.
    SequentialAnimation {
        id: closingAnimation
        ParallelAnimation {
            NumberAnimation { target: popup; property: "fade"; to: 0; duration: popup._closeMs; easing.type: Easing.Bezier; easing.bezierCurve: Motion.easeOut }
            NumberAnimation { target: popup; property: "menuScale"; to: 0.92; duration: popup._closeMs; easing.type: Easing.OutCubic }
            NumberAnimation { target: popup; property: "slide"; to: 0.035; duration: popup._closeMs; easing.type: Easing.OutCubic }
            NumberAnimation { target: popup; property: "cloneScale"; to: 1; duration: popup._closeMs; easing.type: Easing.OutCubic }
            SequentialAnimation {
                PauseAnimation { duration: popup._closeMs * 0.28 }
                NumberAnimation { target: popup; property: "cloneFade"; to: 0; duration: popup._closeMs * 0.72; easing.type: Easing.OutCubic }
            }
        }
        ScriptAction { script: popup._finish() }
    }
}
