pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core

// The mobile feed's skeleton while it loads: the hero with its chip, title and button, the
// chip row, a continue-watching row of three cards and a row of four posters, every bone on
// one 1.5-second sweep. Nothing scrolls.
Item {
    id: skeleton
    objectName: "homeLoadingShimmer"

    readonly property real side: 18

    ShimmerClock {
        id: shimmerClock
        period: 1500
    }

    // A section's heading: the title's bone at the left, See All's at the right.
    component HeaderBones: Item {
        id: heading
        property ShimmerClock clock: null
        height: 18
        ShimmerBox { clock: heading.clock; radius: 8; width: 140; height: 18 }
        ShimmerBox { clock: heading.clock; radius: 8; anchors.right: parent.right; width: 50; height: 14 }
    }

    Column {
        width: parent.width

        ShimmerBox {
            clock: shimmerClock
            width: parent.width
            height: 390
            radius: 0

            Column {
                x: skeleton.side
                width: parent.width - 2 * skeleton.side
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 28
                spacing: 12
                ShimmerBox { clock: shimmerClock; width: 90; height: 22; radius: 11 }
                ShimmerBox { clock: shimmerClock; width: 220; height: 28; radius: 8 }
                ShimmerBox { clock: shimmerClock; width: parent.width; height: 50; radius: 25 }
            }
        }

        Item {
            width: parent.width
            height: 58
            Row {
                x: skeleton.side
                y: 10
                spacing: 8
                Repeater {
                    model: 6
                    ShimmerBox {
                        required property int index
                        clock: shimmerClock
                        width: index === 0 ? 70 : 90
                        height: 38
                        radius: 14
                    }
                }
            }
        }

        Column {
            x: skeleton.side
            topPadding: 16
            spacing: 12

            HeaderBones { clock: shimmerClock; width: skeleton.width - 2 * skeleton.side }
            Row {
                spacing: 14
                Repeater {
                    model: 3
                    ShimmerBox { clock: shimmerClock; width: 230; height: 165; radius: 14 }
                }
            }
            Item { width: 1; height: 16 }
            HeaderBones { clock: shimmerClock; width: skeleton.width - 2 * skeleton.side }
            Row {
                spacing: 14
                Repeater {
                    model: 4
                    Column {
                        spacing: 8
                        ShimmerBox { clock: shimmerClock; width: 140; height: 205; radius: 16 }
                        ShimmerBox { clock: shimmerClock; width: 100; height: 12; radius: 4 }
                        ShimmerBox { clock: shimmerClock; width: 60; height: 10; radius: 4 }
                    }
                }
            }
        }
    }
}
