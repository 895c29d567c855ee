pragma Singleton
import QtQuick
import Velmora.L10n

// The watchlist's line for a filter that leaves nothing.
QtObject {
    function emptyFilter(filter) {
        if (filter === "movie")
            return L10n.noSavedMovies
        if (filter === "collection")
            return L10n.noSavedCollections
        return L10n.noSavedSeries
    }
}
