pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core

// The mobile library while the history loads: bars and blocks in the shape of the loaded
// page (a title, the resume cover, a section title, three rows), one shared sweep.
Column {
    id: shimmer

    objectName: "libraryShimmer"
    spacing: 16

    ShimmerClock { id: sweep }

    ShimmerBox { clock: sweep; width: 160; height: 20; radius: 8 }
    ShimmerBox { clock: sweep; width: shimmer.width; height: 200; radius: 22 }
    ShimmerBox { clock: sweep; width: 130; height: 20; radius: 8 }

    Repeater {
        model: 3

        Rectangle {
            width: shimmer.width
            height: 96
            radius: 16
            color: AppTheme.alpha(AppTheme.surfaceContainer, 0.7)

            ShimmerBox { clock: sweep; x: 10; y: 10; width: 52; height: 76; radius: 12 }

            Column {
                x: 76
                y: 14
                width: parent.width - 90
                spacing: 9
                ShimmerBox { clock: sweep; width: Math.min(150, parent.width); height: 14; radius: 6 }
                ShimmerBox { clock: sweep; width: 90; height: 11; radius: 5 }
                ShimmerBox { clock: sweep; width: parent.width; height: 10; radius: 5 }
                ShimmerBox { clock: sweep; width: Math.min(160, parent.width); height: 10; radius: 5 }
            }
        }
    }
}
