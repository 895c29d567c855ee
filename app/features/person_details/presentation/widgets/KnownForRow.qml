pragma ComponentBehavior: Bound

import QtQuick
import Velmora.CouchMode
import Velmora.L10n
import Velmora.Core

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
