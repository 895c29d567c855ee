import QtQuick

// A hover hint over its parent, shown `delay` ms after `shown` turns true. The tool tip is
// built the first time it is asked for, so the controls it comes from load at the first
// hover rather than before the window's first frame.
Item {
    id: hint

    property string text: ""
    property bool shown: false
    property int delay: 400
    property bool _built: false
    onShownChanged: if (shown) _built = true

    anchors.fill: parent

    Loader {
        anchors.fill: parent
        active: hint._built || hint.shown
        source: "HoverHintToolTip.qml"
        onLoaded: {
            item.text = Qt.binding(() => hint.text)
            item.shown = Qt.binding(() => hint.shown)
            item.delay = Qt.binding(() => hint.delay)
        }
    }
}
