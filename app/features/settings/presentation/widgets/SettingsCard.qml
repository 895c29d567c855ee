import QtQuick
import Velmora.Theme

// The rounded card that stacks a section's tiles; each tile after the first draws its own
// divider (`divider: true`).
Rectangle {
    id: card

    default property alias tiles: column.data

    implicitHeight: column.implicitHeight
    radius: 20
    color: AppTheme.surfaceContainer
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.outline, 0.45)
    clip: true

    Column {
        id: column
        width: parent.width
    }
}
