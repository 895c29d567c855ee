pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core

// The collection page while it loads, shaped like the page to come (header, hero, title,
// stats, heading and timeline rows), sized by `form`. The boxes share one sweep, which stands
// still with reduced effects.
Item {
    id: shimmer

    // "mobile", "desktop" or "tv".
    property string form: "mobile"
    readonly property bool _mobile: form === "mobile"
    readonly property bool _tv: form === "tv"
    readonly property int rowBlocks: _mobile ? 3 : 4

    objectName: "collectionLoadingShimmer"
    clip: true

    ShimmerClock { id: sweep; period: 1500 }

    component Box: ShimmerBox { clock: sweep; radius: 8 }

    Column {
        x: shimmer._mobile ? 16 : shimmer._tv ? 56 : 40
        y: 18
        width: shimmer.width - 2 * x

        Row {
            spacing: 12
            Box {
                readonly property real side: shimmer._tv ? 52 : 44
                width: side
                height: side
                radius: side / 2
            }
            Box {
                anchors.verticalCenter: parent.verticalCenter
                width: shimmer._mobile ? 150 : 200
                height: shimmer._tv ? 20 : 16
            }
        }
        Item { width: 1; height: shimmer._mobile ? 20 : 26 }
        Box {
            width: parent.width
            height: shimmer._mobile ? 190 : shimmer._tv ? 300 : 260
            radius: shimmer._tv ? 24 : 20
        }
        Item { width: 1; height: shimmer._mobile ? 20 : 24 }
        Box {
            width: shimmer._mobile ? 220 : shimmer._tv ? 300 : 260
            height: shimmer._mobile ? 28 : shimmer._tv ? 34 : 30
            radius: 9
        }
        Item { width: 1; height: shimmer._mobile ? 14 : 18 }
        Box { width: parent.width; height: shimmer._mobile ? 76 : 92; radius: 18 }
        Item { width: 1; height: shimmer._mobile ? 22 : 26 }
        Box { width: 150; height: shimmer._tv ? 24 : 18 }
        Item { width: 1; height: 6 }
        Box { width: 240; height: 12 }
        Item { width: 1; height: shimmer._mobile ? 18 : 22 }
        Column {
            width: parent.width
            spacing: 12
            Repeater {
                model: shimmer.rowBlocks
                Box {
                    objectName: "collectionShimmerRow"
                    width: parent.width
                    height: shimmer._mobile ? 106 : shimmer._tv ? 118 : 100
                    radius: 18
                }
            }
        }
    }
}
