import QtQuick
import Velmora.Theme
import Velmora.Core

// A poster, backdrop, profile or still through the application's image provider: a TMDB path
// ("/abc.jpg", at `tmdbSize`) or an https address, fetched once into the disk cache and decoded
// at the size drawn (cut to this item's shape, with `radius` corners). A placeholder shows
// while it loads, the fallback when it fails or there is nothing to fetch.
Item {
    id: root

    property string source: ""
    property string tmdbSize: ""
    property real radius: 0
    // Fade in when loaded (TV posters and hero images appear at once).
    property bool fade: true
    property int fadeDuration: 200
    // Decode at this many pixels wide instead of the drawn width (0: the drawn width).
    property int decodeWidth: 0
    property color placeholderColor: AppTheme.surfaceElevated
    // The glyph over the placeholder while loading ("" for none) and over the fallback.
    property string placeholderIcon: fallbackIcon
    property string fallbackIcon: "movie"
    property real iconSize: Math.max(16, Math.min(40, Math.min(width, height) / 3))
    property color iconColor: AppTheme.alpha(AppTheme.textSecondary, 0.7)

    readonly property bool loading: image.status === Image.Loading
    readonly property bool ready: image.status === Image.Ready
    readonly property bool failed: !loading && !ready

    readonly property real _scale: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property int _width: root.decodeWidth > 0 ? root.decodeWidth : Math.ceil(root.width * _scale)
    readonly property int _height: root.height > 0 ? Math.ceil(_width * root.height / Math.max(1, root.width)) : 0

    Rectangle {
        objectName: "imagePlaceholder"
        anchors.fill: parent
        radius: root.radius
        color: root.placeholderColor
        visible: !root.ready || image.opacity < 1

        SymbolIcon {
            objectName: root.failed ? "imageFallback" : "imageLoading"
            anchors.centerIn: parent
            width: root.iconSize
            height: root.iconSize
            name: root.failed ? root.fallbackIcon : root.placeholderIcon
            visible: name.length > 0
            color: root.iconColor
        }
    }

    Image {
        id: image
        objectName: "image"
        anchors.fill: parent
        // Nothing is asked before the item has its size: the size is part of the request.
        source: root.width > 0 && root.height > 0 ? Images.source(root.source, root.tmdbSize, Math.round(root.radius * root._width / Math.max(1, root.width))) : ""
        sourceSize.width: root._width
        sourceSize.height: root._height
        fillMode: Image.Stretch
        asynchronous: true
        smooth: true
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity {
            enabled: root.fade
            NumberAnimation { duration: Motion.duration(root.fadeDuration) }
        }
    }
}
