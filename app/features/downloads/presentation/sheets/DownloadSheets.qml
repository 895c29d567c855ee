pragma Singleton
import QtQuick
import Velmora.L10n
import Velmora.Core
import Velmora.AdManager

// Opens the download sheets over the window of the item that asks (a details page) and
// returns the sheet. After a quality is picked the sheet is gone, so the rest happens here:
// the advertising gate, the opener's `onBeforeDownload` (it may return a promise), the
// download event, and the notice once the state machine says whether the download really
// started.
//
//   DownloadSheets.showQuality(page, downloadsBloc, item, seasonNumber, episodeNumber, onBeforeDownload)
//   DownloadSheets.showProgress(page, downloadsBloc, mediaId)
//   DownloadSheets.open(page, downloadsBloc, {kind: "quality" | "progress", mediaId, item, seasonNumber, episodeNumber})
QtObject {
    id: sheets

    property Component _quality: null
    property Component _progress: null
    // Storage keys whose start this opener waits to hear about.
    property var _waiting: ({})
    property var _watched: []
    property var _notices: []

    function _open(component, context, properties) {
        if (!context)
            return null
        if (component.status === Component.Error)
            console.warn(component.errorString())
        const sheet = component.createObject(context, properties)
        if (!sheet)
            return null
        sheet.closed.connect(() => {
            try { sheet.destroy() } catch (gone) { }
        })
        Haptics.mediumImpact()
        sheet.open()
        return sheet
    }

    function open(context, downloadsBloc, request) {
        if (!request)
            return null
        if (request.kind === "progress")
            return showProgress(context, downloadsBloc, request.mediaId)
        return showQuality(context, downloadsBloc, request.item, request.seasonNumber, request.episodeNumber,
                           request.onBeforeDownload)
    }

    function showProgress(context, downloadsBloc, mediaId) {
        if (!_progress)
            _progress = Qt.createComponent("DownloadProgressSheet.qml")
        return _open(_progress, context, { downloadsBloc: downloadsBloc, mediaId: Number(mediaId) })
    }

    function showQuality(context, downloadsBloc, item, seasonNumber, episodeNumber, onBeforeDownload) {
        if (!_quality)
            _quality = Qt.createComponent("DownloadQualitySheet.qml")
        const sheet = _open(_quality, context, {
            downloadsBloc: downloadsBloc,
            item: item || {},
            seasonNumber: seasonNumber === undefined ? null : seasonNumber,
            episodeNumber: episodeNumber === undefined ? null : episodeNumber
        })
        sheet?.startRequested.connect((request, showAds) =>
            sheets._start(context, downloadsBloc, request, showAds, onBeforeDownload))
        return sheet
    }

    function _start(context, downloadsBloc, request, showAds, onBeforeDownload) {
        if (!downloadsBloc || !request || !request.storageKey)
            return
        if (showAds)
            AdGate.show(context)
        _watch(context, downloadsBloc)
        const go = () => {
            sheets._waiting[request.storageKey] = true
            downloadsBloc.downloadMovieRequested(request)
        }
        const before = typeof onBeforeDownload === "function" ? onBeforeDownload() : null
        if (before && typeof before.then === "function")
            before.then(go, go)
        else
            go()
    }

    // One notice host per window, told by the state machine whether a start went through.
    function _watch(context, downloadsBloc) {
        const window = context.Window.window
        if (!window)
            return
        let notice = null
        for (const entry of _notices)
            if (entry.window === window)
                notice = entry.notice
        if (!notice) {
            notice = Qt.createQmlObject('import Velmora.Core; SnackBar {}', window.contentItem)
            _notices.push({ window: window, notice: notice })
        }
        if (_watched.indexOf(downloadsBloc) >= 0)
            return
        _watched.push(downloadsBloc)
        downloadsBloc.downloadStarted.connect((storageKey, title) => {
            if (!sheets._waiting[storageKey])
                return
            delete sheets._waiting[storageKey]
            Haptics.mediumImpact()
            sheets._show(L10n.directDownloadStarted, "check_circle")
        })
        downloadsBloc.downloadFailed.connect((storageKey, title) => {
            if (!sheets._waiting[storageKey])
                return
            delete sheets._waiting[storageKey]
            sheets._show(L10n.downloadNotificationFailed + " • " + title, "error")
        })
    }

    function _show(text, icon) {
        for (const entry of _notices) {
            try { entry.notice.show(text, icon) } catch (gone) { }
        }
    }
}
