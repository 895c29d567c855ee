import QtQuick
import Velmora.Playlist

// The wide playlist page (also the TV one): a large title, posters at most 180 pixels wide
// that grow under the pointer, 24 pixels apart.
PlaylistDetailsBody {
    objectName: "desktopPlaylistDetailsScreen"
    sideInset: 32
    topInset: 32
    titleSize: 34
    maxCellWidth: 180
    aspectRatio: 0.52
    rowSpacing: 24
    columnSpacing: 24
    hoverScale: 1.05
}
