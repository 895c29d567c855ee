import QtQuick
import Velmora.Router

// One navigation stack of the router (-1: the root stack above the shell; 0-3: a branch).
// Pages enter and leave through their transitions; covered pages stay built, and so does a page
// a reset keeps (a tab's root when its path is chosen again), with its focus and scroll.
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

    function _create(page, animate, background) {
        return pageComponent.createObject(navigator, { page: page, animate: animate, background: background === true })
    }

    function _add(page, animate, background) {
        items = items.concat([_create(page, animate, background)])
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
        const pages = Array.from(Router.pages(stack))
        for (const item of items) {
            if (!pages.includes(item.page))
                item.destroy()
        }
        items = pages.map(page => items.find(item => item.page === page) || _create(page, false, navigator.background))
        _restack()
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
