import QtQuick
import Velmora.L10n
import Velmora.Core

// The type filters of the saved-item pages (watchlist, playlists): All, Movies, Series,
// Collections, in that order; `current` is a key of SavedMediaFilter.filters.
FilterChipRow {
    objectName: "savedMediaChips"
    regionId: "saved_media_filters"
    chips: [
        { key: "All", label: L10n.genreAll },
        { key: "movie", label: L10n.moviesLabel },
        { key: "tv", label: L10n.seriesLabel },
        { key: "collection", label: L10n.collectionsLabel }
    ]
}
