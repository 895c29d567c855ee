import QtQuick
import Velmora.Playlist

// The narrow playlist page: a smaller title and three poster columns, 16 pixels between rows
// and 10 between columns.
PlaylistDetailsBody {
    objectName: "mobilePlaylistDetailsScreen"
    sideInset: 16
    topInset: 12
    titleSize: 24
    fixedColumns: 3
    aspectRatio: 0.48
    rowSpacing: 16
    columnSpacing: 10
    hoverScale: 1
}
