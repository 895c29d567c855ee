pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Velmora.Core

// What every modal sheet and dialog shares: it lies over the window's overlay above a dimmed
// barrier, which takes every press on the popup or beside it that nothing inside takes, so none
// reaches the page beneath; it tells the messages at the bottom of the window where its top is
// (they rise above it), and gives the focus back where it was when it closes.
Popup {
    id: popup

    property color barrierColor: Qt.rgba(0, 0, 0, 0.55)
    // What a screen reader calls the barrier (a tap on it closes the popup).
    property string barrierName: ""

    property Item _returnFocus: null
    // The record it showed: a row that reorders meanwhile gives it another.
    property string _returnKey: ""

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: null

    // Under the whole window, the popup included.
    Overlay.modal: Rectangle {
        objectName: "modalBarrier"
        color: popup.barrierColor
        Accessible.role: Accessible.Button
        Accessible.name: popup.barrierName
        ModalPressGuard {}
    }

    onAboutToShow: {
        _returnFocus = parent && parent.Window.window ? parent.Window.window.activeFocusItem : null
        _returnKey = RemoteFocus.keyOf(_returnFocus)
    }
    onYChanged: if (opened) SheetLayout.sheetPlaced(popup, y)
    onOpenedChanged: opened ? SheetLayout.sheetPlaced(popup, y) : SheetLayout.sheetClosed(popup)
    // As soon as it starts closing: a key pressed while it fades out (Tab on a busy machine)
    // moves on from the opener instead of into the popup that is going.
    onAboutToHide: _giveFocusBack()
    onClosed: {
        _giveFocusBack()
        _returnFocus = null
    }
    function _giveFocusBack() {
        // An opener inside a sheet closed meanwhile is left to the focus root to replace; a
        // sheet opened by what was picked here (the chooser after an episode) keeps the focus,
        // and so does a control reached while this one faded out.
        const opener = RemoteFocus.showing(_returnFocus, _returnKey)
        if (opener && opener.visible && opener.enabled && !_focusInAnotherSheet() && !_focusMovedOn(opener))
            opener.forceActiveFocus()
    }
    function _focusMovedOn(opener) {
        const window = parent ? parent.Window.window : null
        const active = window ? window.activeFocusItem : null
        return !!active && active !== opener && active.activeFocusOnTab && !_insidePopup(active)
    }
    function _insidePopup(item) {
        for (; item; item = item.parent) {
            if (item === popup.contentItem)
                return true
        }
        return false
    }
    function _focusInAnotherSheet() {
        const window = parent ? parent.Window.window : null
        for (let item = window ? window.activeFocusItem : null; item; item = item.parent) {
            if (item === popup.contentItem)
                return false
            if (item.objectName === "sheetFocusRoot")
                return true
        }
        return false
    }
}
