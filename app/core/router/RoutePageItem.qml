import QtQuick
import Velmora.Core
import Velmora.Router

// One page with its transition: slide, fade-rise or player. The screen is the route's
// QML screen when it is built, else the placeholder with the route's name.
Item {
    id: pageItem
    objectName: "routePage"

    property RoutePage page
    property bool animate: true
    // Built with a hidden tab: the screen loads asynchronously until the page is shown.
    property bool background: false
    property int depthFromTop: 0
    property bool leaving: false

    readonly property int kind: page ? page.kind : RoutePage.Slide
    // The platform's animations-off setting: slides jump, fade-rise and player pages only fade.
    readonly property bool reduce: Motion.disableAnimations
    readonly property var riseCurve: Motion.panel
    readonly property alias screen: loader.item

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    // Keeps its state while covered; only the top two are drawn.
    visible: depthFromTop <= 1 || leaving
    enabled: depthFromTop === 0 && !leaving
    z: leaving ? 1000 : 0

    function leave() {
        leaving = true
        if (!animate || reduce && kind === RoutePage.Slide) {
            destroy()
            return
        }
        leaveAnimation.start()
    }

    Rectangle {
        // The player routes are drawn on opaque black.
        anchors.fill: parent
        color: "black"
        visible: pageItem.kind === RoutePage.Player
    }

    Item {
        id: content
        objectName: "pageContent"
        width: parent.width
        height: parent.height
        transformOrigin: Item.Center

        Loader {
            id: loader
            anchors.fill: parent
            focus: true
            Component.onCompleted: {
                asynchronous = pageItem.background && !pageItem.visible
                pageItem._load()
            }
        }
    }

    function _load() {
        if (!page)
            return
        if (page.error !== "")
            loader.setSource("qrc:/qt/qml/Velmora/Router/RouteErrorScreen.qml", { page: page })
        else if (page.screenUrl !== "")
            loader.setSource(page.screenUrl, Object.assign({ page: page }, page.arguments))
        else
            loader.setSource("qrc:/qt/qml/Velmora/Router/PlaceholderScreen.qml", { page: page })
    }

    // Shown before its screen is built: the screen is built at once. A loader made synchronous
    // while it still reads the screen's file reads it again without the page and its arguments
    // (a screen with a required argument then never comes), so the load starts over instead.
    onVisibleChanged: {
        if (!visible || !loader.asynchronous)
            return
        const building = loader.status === Loader.Loading
        if (building)
            loader.active = false
        loader.asynchronous = false
        if (building) {
            _load()
            loader.active = true
        }
    }

    Component.onCompleted: {
        if (animate)
            enterAnimation.start()
    }

    ParallelAnimation {
        id: enterAnimation
        // slide: the new page slides in horizontally over the previous one
        NumberAnimation {
            target: content; property: "x"
            from: pageItem.kind === RoutePage.FadeRise || pageItem.kind === RoutePage.Player || pageItem.reduce ? 0 : pageItem.width
            to: 0
            duration: pageItem.kind === RoutePage.Slide || pageItem.kind === RoutePage.Default ? (pageItem.reduce ? 0 : 400) : 0
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: pageItem; property: "opacity"; from: pageItem.kind === RoutePage.FadeRise || pageItem.kind === RoutePage.Player ? 0 : 1; to: 1
            duration: pageItem.kind === RoutePage.Player ? 340 : 320
            easing.type: Easing.BezierSpline; easing.bezierCurve: pageItem.riseCurve
        }
        NumberAnimation {
            target: content; property: "y"
            from: pageItem.kind === RoutePage.FadeRise && !pageItem.reduce ? pageItem.height * 0.035 : 0; to: 0
            duration: 320
            easing.type: Easing.BezierSpline; easing.bezierCurve: pageItem.riseCurve
        }
        NumberAnimation {
            target: content; property: "scale"
            from: pageItem.kind === RoutePage.Player && !pageItem.reduce ? 1.04 : 1; to: 1
            duration: 340
            easing.type: Easing.BezierSpline; easing.bezierCurve: pageItem.riseCurve
        }
    }

    SequentialAnimation {
        id: leaveAnimation
        ParallelAnimation {
            NumberAnimation {
                target: content; property: "x"; to: pageItem.kind === RoutePage.Slide || pageItem.kind === RoutePage.Default ? pageItem.width : 0
                duration: pageItem.kind === RoutePage.Slide || pageItem.kind === RoutePage.Default ? 400 : 0
                easing.type: Easing.InOutCubic
            }
            NumberAnimation {
                target: pageItem; property: "opacity"; to: pageItem.kind === RoutePage.FadeRise || pageItem.kind === RoutePage.Player ? 0 : 1
                duration: pageItem.kind === RoutePage.Player ? 260 : 240
                easing.type: Easing.BezierSpline
                easing.bezierCurve: pageItem.kind === RoutePage.Player ? Motion.easeIn : pageItem.riseCurve
            }
            NumberAnimation {
                target: content; property: "y"; to: pageItem.kind === RoutePage.FadeRise && !pageItem.reduce ? pageItem.height * 0.035 : 0
                duration: 240
                easing.type: Easing.BezierSpline; easing.bezierCurve: pageItem.riseCurve
            }
            NumberAnimation {
                target: content; property: "scale"; to: pageItem.kind === RoutePage.Player && !pageItem.reduce ? 1.04 : 1
                duration: 260
                easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeIn
            }
        }
        ScriptAction { script: pageItem.destroy() }
    }
}
