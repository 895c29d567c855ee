import QtQuick
import QtWebEngine
import Velmora.Core
import Velmora.L10n
import Velmora.Player
import Velmora.Router

// The embed player ("/embed-player"): a web player's page in a web view over the current page;
// back (the button, Escape, the remote's back) returns to the page beneath. The view has no
// native bridge, no file access and no pop-up windows, and it follows only addresses the
// rule of EmbedAddress allows; a refused address shows the error view instead.
FocusScope {
    id: screen
    objectName: "videoEmbedPlayerScreen"

    required property string url
    property RoutePage page
    readonly property bool allowed: EmbedAddress.allows(url)
    readonly property alias view: web

    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: Router.pop()
    Keys.onBackPressed: Router.pop()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    WebEngineView {
        id: web
        objectName: "embedWebView"
        anchors.fill: parent
        visible: screen.allowed
        url: screen.allowed ? screen.url : "about:blank"
        profile: WebEngineProfile {
            offTheRecord: true
            httpCacheType: WebEngineProfile.MemoryHttpCache
            persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
            onDownloadRequested: download => download.cancel()
        }
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        settings.javascriptCanOpenWindows: false
        settings.javascriptCanAccessClipboard: false
        settings.javascriptCanPaste: false
        settings.pluginsEnabled: false
        settings.playbackRequiresUserGesture: false
        settings.fullScreenSupportEnabled: true

        onNavigationRequested: request => {
            if (!EmbedAddress.allows(request.url))
                request.reject()
        }
        // Pop-ups and new windows are the embed pages' advertising: never opened.
        onNewWindowRequested: request => {}
        onFeaturePermissionRequested: (origin, feature) => web.grantFeaturePermission(origin, feature, false)
        onFullScreenRequested: request => request.accept()
    }

    ErrorState {
        objectName: "embedRefused"
        anchors.centerIn: parent
        width: Math.min(parent.width, 420)
        visible: !screen.allowed
        icon: "error"
        title: L10n.playbackFailed
        retryText: L10n.backLabel
        onRetryRequested: Router.pop()
    }

    PlayerIconButton {
        objectName: "embedBackButton"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 20
        icon: "arrow_back"
        accessibleName: L10n.backLabel
        onClicked: Router.pop()
    }
}
