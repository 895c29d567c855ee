pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core

// The person page while it loads, shaped like the page to come. Mobile and desktop sweep a
// light band across the boxes (still with reduced effects); TV shows still boxes.
Item {
    id: shimmer

    // "mobile", "desktop" or "tv".
    property string form: "mobile"
    readonly property bool _tv: form === "tv"
    readonly property bool _desktop: form === "desktop"

    objectName: "personShimmer"

    ShimmerClock {
        id: sweep
        period: shimmer._desktop ? 1400 : 1500
        active: !shimmer._tv
    }

    component Box: ShimmerBox {
        clock: shimmer._tv ? null : sweep
        style: shimmer._desktop ? ShimmerBox.Sweep : ShimmerBox.Slide
        radius: 8
    }

    Column {
        x: shimmer._desktop ? 56 : shimmer._tv ? 40 : 16
        y: shimmer._desktop ? 24 : shimmer._tv ? 36 : 12
        width: shimmer.width - 2 * x
        spacing: shimmer._tv ? 36 : 32

        Row {
            spacing: shimmer._desktop ? 40 : shimmer._tv ? 32 : 16

            Box {
                width: shimmer._desktop ? 200 : shimmer._tv ? 120 : 110
                height: shimmer._desktop ? 295 : shimmer._tv ? 175 : 150
                radius: shimmer._desktop ? 20 : shimmer._tv ? 14 : 16
            }

            Column {
                spacing: shimmer._desktop ? 20 : 12
                Box { width: shimmer._desktop ? 300 : shimmer._tv ? 220 : 140; height: shimmer._desktop ? 40 : shimmer._tv ? 28 : 26 }
                Row {
                    spacing: 12
                    Box { width: shimmer._desktop ? 140 : shimmer._tv ? 160 : 90; height: shimmer._desktop ? 32 : shimmer._tv ? 18 : 24; radius: shimmer._desktop ? 10 : 8 }
                    Box { visible: shimmer._desktop; width: 160; height: 32; radius: 10 }
                }
                Box { visible: !shimmer._desktop; width: shimmer._tv ? 140 : 120; height: shimmer._tv ? 18 : 24 }
            }
        }

        Column {
            width: parent.width
            spacing: 8
            Box { width: 110; height: 18 }
            Box { width: parent.width; height: shimmer._desktop ? 16 : 12; radius: shimmer._desktop ? 4 : 8 }
            Box { width: parent.width; height: shimmer._desktop ? 16 : 12; radius: shimmer._desktop ? 4 : 8 }
            Box { width: shimmer._desktop ? 400 : shimmer._tv ? 450 : 200; height: shimmer._desktop ? 16 : 12; radius: shimmer._desktop ? 4 : 8 }
        }

        Column {
            visible: shimmer.form === "mobile"
            spacing: 12
            Box { width: 100; height: 18 }
            Row {
                spacing: 12
                Repeater {
                    model: 4
                    Box { width: 120; height: 180; radius: 16 }
                }
            }
        }
    }
}
