import QtQuick

// A step's scrolling area: the content is at least as tall as the view, so a short step is
// centred in it.
Flickable {
    id: scroll

    default property alias content: holder.data
    property bool centred: false

    contentWidth: width
    contentHeight: Math.max(height, holder.childrenRect.height + 48)
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    Item {
        id: holder
        x: 24
        width: scroll.width - 48
        y: scroll.centred ? Math.max(24, (scroll.height - childrenRect.height) / 2) : 24
        height: childrenRect.height
    }
}
