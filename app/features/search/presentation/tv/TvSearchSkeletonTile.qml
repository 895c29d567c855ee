import QtQuick
import Velmora.Theme

// A still placeholder of a result while the search runs: the poster and two lines.
Column {
    id: skeleton
    objectName: "tvSearchSkeletonTile"
    spacing: 8

    Rectangle {
        width: skeleton.width
        height: skeleton.width * 1.5
        radius: 12
        color: AppTheme.surfaceElevated
    }
    Rectangle {
        width: skeleton.width * 0.85
        height: 12
        radius: 6
        color: AppTheme.surfaceElevated
    }
    Rectangle {
        width: skeleton.width * 0.5
        height: 10
        radius: 5
        color: AppTheme.surfaceElevated
    }
}
