import QtQuick
import Velmora.L10n
import Velmora.Core
import Velmora.Library

// The history page's two confirmations over its view state: clearing the whole history
// (whatever the filter), and deleting the picked records (their number taken when it opens).
// Each opens with a medium haptic; Cancel, a click outside or back does nothing.
Item {
    id: confirmations

    property WatchHistoryView view: null
    readonly property ConfirmDialog clearDialog: clear
    readonly property ConfirmDialog deleteDialog: bulkDelete

    function askClear() {
        Haptics.mediumImpact()
        clear.open()
    }

    // Nothing happens while nothing is picked.
    function askBulkDelete() {
        if (!view || view.selectedCount === 0)
            return
        Haptics.mediumImpact()
        bulkDelete.count = view.selectedCount
        bulkDelete.open()
    }

    ConfirmDialog {
        id: clear
        objectName: "clearHistoryDialog"
        title: L10n.clearWatchHistoryTitle
        message: L10n.clearWatchHistoryMessage
        confirmText: L10n.clearAll
        icon: "cleaning_services"
        // The TV form draws "Clear All" in the destructive red; focus still starts on Cancel.
        destructive: tv
        onConfirmed: confirmations.view.clearHistory()
    }

    ConfirmDialog {
        id: bulkDelete
        objectName: "bulkDeleteDialog"
        property int count: 0
        title: L10n.msg.deleteItemsTitle(count)
        message: L10n.deleteItemsMessage
        confirmText: L10n.delete_
        icon: "delete"
        destructive: true
        accessibleName: L10n.msg.deleteWithCount(count)
        onConfirmed: confirmations.view.deleteSelected()
    }
}
