import QtQuick
import Velmora.Router

// One navigation stack of the router (-1: the root stack above the shell; 0-3: a branch).
// Pages enter and leave through their transitions; covered pages stay built.
Item {
    id: navigator

    property int stack: -1
    // Built in the background (a hidden tab): its first pages load asynchronously.
    property bool background: false
    property var items: []
    readonly property int depth: items.length

    function _restack() {
        for (let i = 0; i < items.length; ++i)
            items[i].depthFromTop = items.length - 1 - i
    }

    function _add(page, animate, background) {
        const item = pageComponent.createObject(navigator, { page: page, animate: animate, background: background === true })
        items = items.concat([item])
        _restack()
    }

    function _remove(page) {
        const at = items.findIndex(item => item.page === page)
        if (at < 0)
            return
        const item = items[at]
        items = items.filter((_, i) => i !== at)
        _restack()
        item.leave()
    }

    function rebuild() {
        for (const item of items)
            item.destroy()
        items = []
        for (const page of Router.pages(stack))
            _add(page, false, navigator.background)
    }

    Component {
        id: pageComponent
        RoutePageItem {}
    }

    Connections {
        target: Router
        function onPagePushed(stack, page) { if (stack === navigator.stack) navigator._add(page, true) }
        function onPagePopped(stack, page) { if (stack === navigator.stack) navigator._remove(page) }
        function onStackReset(stack) { if (stack === navigator.stack) navigator.rebuild() }
    }

    Component.onCompleted: rebuild()
}
