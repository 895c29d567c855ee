import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.LibraryStore

// What the history page's body shows outside its list: a spinner while loading, the error
// sentence, and the empty state once the history is loaded without records.
Item {
    id: views

    property LibraryBloc libraryBloc: null
    property real textSize: 16

    BusyIndicator {
        anchors.centerIn: parent
        visible: running
        running: views.libraryBloc !== null && views.libraryBloc.loading
    }

    Text {
        objectName: "historyErrorText"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        visible: views.libraryBloc !== null && views.libraryBloc.hasError && !views.libraryBloc.changeFailed
        text: views.libraryBloc ? CatalogueText.byKey(views.libraryBloc.errorKey, views.libraryBloc.errorMessage) : ""
        color: AppTheme.textSecondary
        font.pixelSize: views.textSize
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    EmptyState {
        objectName: "historyEmptyState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 420)
        visible: views.libraryBloc !== null && views.libraryBloc.hasLists && views.libraryBloc.historyCount === 0
        icon: "history"
        title: L10n.noWatchHistoryFound
        message: L10n.watchHistoryEmptyMessage
    }
}
