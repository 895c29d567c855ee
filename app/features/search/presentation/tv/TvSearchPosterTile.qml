import QtQuick
import Velmora.L10n
import Velmora.Core

// A search result on TV: the kit's poster tile with a person or film glyph where the picture
// is missing, "Unknown" for a result without a title, and under it a person's known-for line
// or a title's rating and year.
MediaPosterTile {
    id: tile

    readonly property bool isPerson: MediaTiles.isPerson(item)

    objectName: "tvSearchPosterTile"
    opensDetails: false
    displayTitle: _title.length > 0 ? _title : L10n.unknown
    fallbackIcon: isPerson ? "person" : "movie"
}
