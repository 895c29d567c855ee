import QtQuick
import Velmora.Theme
import Velmora.Core

// The person's profile picture in a rounded card; the person glyph stands in while it loads,
// when it fails and when there is none.
CachedImage {
    property real glyphSize: 40

    objectName: "personPicture"
    fallbackIcon: "person"
    placeholderIcon: "person"
    iconSize: glyphSize
    radius: 16
}
