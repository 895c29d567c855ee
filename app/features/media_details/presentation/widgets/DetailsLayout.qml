import QtQuick
import Velmora.MediaDetails

// What the three details layouts have in common: they show one MediaDetailsView and ask the
// entry screen for the actions it carries out for all of them.
FocusScope {
    property MediaDetailsView view: null

    signal watchNowRequested()
    // The episodes picker on that season.
    signal seasonRequested(int seasonNumber)
    signal watchlistToggleRequested()
    // The watchlist and folders sheet.
    signal saveRequested()
    signal downloadRequested()
}
