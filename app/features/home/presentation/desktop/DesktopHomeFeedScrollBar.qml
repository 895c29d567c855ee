import QtQuick
import QtQuick.Controls

// The desktop home feed's scroll bar, in a file of its own: the controls module loads once the
// feed has drawn its first screen.
ScrollBar {
    required property Flickable feed

    Component.onCompleted: feed.ScrollBar.vertical = this
}
