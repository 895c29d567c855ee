import QtQuick
import Velmora.Theme
import Velmora.Core

// The remote-control focus root every page lies in: the arrow, select, back and context-menu
// keys, and a highlight around the focused item (items with a focused look of their own turn
// it off with RemoteFocus.highlight: false).
RemoteFocusScope {
    id: root

    default property alias content: holder.data
    objectName: "remoteFocusRoot"

    Item {
        id: holder
        anchors.fill: parent
    }

    Rectangle {
        objectName: "remoteFocusHighlight"
        visible: root.highlightVisible
        x: root.highlightRect.x - 4
        y: root.highlightRect.y - 4
        width: root.highlightRect.width + 8
        height: root.highlightRect.height + 8
        radius: 14
        color: "transparent"
        border.width: 3
        border.color: AppTheme.primaryForeground
        z: 1000
    }
}
