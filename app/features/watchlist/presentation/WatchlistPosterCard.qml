import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// A saved title or collection on the desktop and mobile watchlist: the poster tile ("Untitled"
// without a title, the year only when known) with a filled bookmark in its corner that removes
// it at once. The card opens the entry (details page, or the collection page).
MediaPosterTile {
    id: card

    property real cornerMargin: 8

    signal removeRequested()

    objectName: "watchlistPosterCard"
    opensDetails: false
    highlightColor: AppTheme.primary
    displayTitle: MediaTiles.title(item) || L10n.untitled
    onActivated: {
        Haptics.lightImpact()
        SavedMedia.open(card.item)
    }

    PosterCornerButton {
        objectName: "watchlistRemoveButton"
        icon: "bookmark"
        iconFill: 1
        margin: card.cornerMargin
        accessibleName: L10n.removeFromWatchlist
        onClicked: {
            Haptics.mediumImpact()
            card.removeRequested()
        }
    }
}
