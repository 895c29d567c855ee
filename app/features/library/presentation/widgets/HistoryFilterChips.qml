import QtQuick
import Velmora.L10n
import Velmora.Core
import Velmora.Library

// The history page's three filters with their counts over the whole history, e.g. "All (12)".
// Choosing the active one does nothing; another one gives a selection click.
FilterChipRow {
    id: chips

    property WatchHistoryView view: null

    objectName: "historyFilterChips"
    regionId: "history_filters"
    current: view ? view.filter : "all"
    chips: view ? [
        { key: "all", label: L10n.genreAll + " (" + view.allCount + ")" },
        { key: "movies", label: L10n.moviesLabel + " (" + view.movieCount + ")" },
        { key: "series", label: L10n.seriesLabel + " (" + view.seriesCount + ")" }
    ] : []
    onChosen: key => {
        if (chips.view && chips.view.selectFilter(key))
            Haptics.selectionClick()
    }
}
