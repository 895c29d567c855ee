pragma Singleton
import QtQuick
import Velmora.Core

// showTelegramBottomSheet(context): the invitation to the community channel, over the whole
// window of the item that asks. Returns at once.
QtObject {
    id: sheets

    // Made on first use: the sheet itself imports this module, so naming it here would be a cycle.
    property Component _sheet: null

    function showTelegramBottomSheet(context) {
        Haptics.mediumImpact()
        if (!context)
            return null
        // The topmost item of the asking item's window.
        let root = context
        while (root.parent && root.parent.children !== undefined)
            root = root.parent
        // What lies under the sheet, blurred behind it: the window's content, never the overlay.
        const backdrop = root.children && root.children.length > 0 ? root.children[0] : null
        if (!_sheet)
            _sheet = Qt.createComponent("TelegramBottomSheet.qml")
        const sheet = _sheet.createObject(root, { backdropItem: backdrop })
        sheet.closed.connect(() => sheet.destroy())
        sheet.open()
        return sheet
    }
}
