import QtQuick
import Velmora.L10n
import Velmora.Core
import Velmora.PersonDetails

// The filter of the filmography: All, Movies and TV, each with its count. `seriesWord` is the
// third chip's word (the layouts differ). Choosing a chip sets the filter.
FilterChipRow {
    id: chips

    property PersonFilmography filmography: null
    property string seriesWord: L10n.tvLabel

    objectName: "filmographyChips"
    regionId: "tv_person_filters"
    wholeLine: true
    focusedFill: true
    current: filmography ? filmography.filter : "all"
    chips: filmography ? [
        { key: "all", label: L10n.genreAll + " (" + filmography.allCount + ")" },
        { key: "movies", label: L10n.moviesLabel + " (" + filmography.moviesCount + ")" },
        { key: "tv", label: chips.seriesWord + " (" + filmography.tvCount + ")" }
    ] : []
    onChosen: key => {
        if (!filmography || filmography.filter === key)
            return
        Haptics.selectionClick()
        filmography.filter = key
    }
}
