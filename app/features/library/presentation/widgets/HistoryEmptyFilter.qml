import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The filter leaves no record: a film or TV glyph (none with `iconSize` 0) above "No movies
// in your history yet." or "No series in your history yet.".
Item {
    id: view

    property string filter: "all"
    property real iconSize: 56
    property real textSize: 15

    objectName: "historyEmptyFilter"

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 12

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.iconSize > 0
            width: view.iconSize
            height: view.iconSize
            name: view.filter === "movies" ? "movie" : "tv"
            color: AppTheme.alpha(AppTheme.textSecondary, 0.5)
        }

        Text {
            objectName: "historyEmptyFilterText"
            width: parent.width
            text: view.filter === "movies" ? L10n.noMoviesInHistory
                  : view.filter === "series" ? L10n.noSeriesInHistory : L10n.noWatchHistoryFound
            color: AppTheme.textSecondary
            font.pixelSize: view.textSize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
