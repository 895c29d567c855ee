import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Services
import Velmora.SettingsScreens

// What the caches and downloads take, with clearing the cache and deleting every download
// (after a confirmation). Each action ends in a message on the screen below.
ModalSheet {
    id: sheet
    objectName: "storageSheet"

    property OfflineTitles downloads: null
    property SnackBar snackBar: null
    readonly property alias manager: manager

    StorageManager {
        id: manager
        downloads: sheet.downloads
        onFinished: (message, ok) => {
            if (sheet.snackBar)
                sheet.snackBar.show(message, ok ? "" : "error")
        }
    }

    onAboutToShow: manager.measure()

    Text {
        width: parent.width
        text: L10n.storageManagement
        color: AppTheme.textPrimary
        font.pixelSize: 19
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    StorageRow {
        objectName: "appCacheRow"
        icon: "auto_delete"
        title: L10n.appCache
        subtitle: L10n.appCacheSubtitle
        sizeText: manager.cacheText
        loading: manager.loading
        clearing: manager.clearingCache
        clearEnabled: manager.canClearCache
        onClearRequested: manager.clearCache()
    }

    StorageRow {
        objectName: "downloadsRow"
        icon: "offline_pin"
        title: L10n.downloadedMedia
        subtitle: manager.downloadCountText
        sizeText: manager.downloadText
        loading: manager.loading
        clearing: manager.clearingDownloads
        clearEnabled: manager.canClearDownloads
        onClearRequested: {
            Haptics.mediumImpact()
            confirm.open()
        }
    }

    ConfirmDialog {
        id: confirm
        title: L10n.deleteAllDownloadsTitle
        message: L10n.deleteAllDownloadsMessage
        cancelText: L10n.cancel
        confirmText: L10n.deleteAll
        confirmColor: "#FF5252"
        confirmForeground: "white"
        onConfirmed: manager.deleteAllDownloads()
    }
}
