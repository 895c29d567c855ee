pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core

// The typing screen's loading list: six placeholder result rows on one 1.5-second shimmer.
Item {
    id: list

    objectName: "searchListShimmer"

    ShimmerClock {
        id: shimmer
        period: 1500
    }

    Column {
        x: 16
        y: 4
        width: list.width - 32
        spacing: 10

        Repeater {
            model: 6

            Rectangle {
                width: parent.width
                height: 111
                radius: 16
                color: AppTheme.surfaceContainer

                ShimmerBox {
                    id: posterBone
                    x: 8
                    y: 8
                    width: 65
                    height: 95
                    radius: 11
                    clock: shimmer
                }
                Column {
                    anchors.left: posterBone.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0
                    ShimmerBox { width: 150; height: 16; radius: 8; clock: shimmer }
                    Item { width: 1; height: 10 }
                    ShimmerBox { width: 100; height: 12; radius: 8; clock: shimmer }
                    Item { width: 1; height: 12 }
                    ShimmerBox { width: parent.width; height: 10; radius: 8; clock: shimmer }
                    Item { width: 1; height: 6 }
                    ShimmerBox { width: Math.min(170, parent.width); height: 10; radius: 8; clock: shimmer }
                }
            }
        }
    }
}
