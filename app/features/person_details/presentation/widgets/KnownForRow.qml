import QtQuick
import Velmora.CouchMode
import Velmora.L10n
import Velmora.Core
// qmllint disable
// Loaded layouts and delegates read their page's ids and C++ models, which Qt 6.4's qmllint
// cannot follow across a Loader; the screen tests load every file of this page.

// "Known For": a sideways row of the person's best-known titles as poster tiles; a tile opens
// its title. On TV it is the focus region of a kit row.
MediaRow {
    id: row

    property real tileWidth: 120

    objectName: "knownForRow"
    title: L10n.knownForSection
    delegate: MediaPosterTile {
        required property var record
        required property int mediaId
        required property string mediaType
        objectName: "knownFor_" + mediaType + "_" + mediaId
        width: row.tileWidth
        item: record
        highlightColor: "white"
        onActivated: Haptics.lightImpact()
    }
}
