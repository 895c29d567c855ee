import QtQuick
import Velmora.Router
import Velmora.MediaGrid

// A streaming platform's grid page (route "/network/:id", the platform's name): it opens on the
// series (its filter reads Movies | TV Series, as the genre grid's does); TV glyphs on its empty
// page and failed posters; on TV its focused poster grows and its header's looks change with an
// animation.
MediaGridScreen {
    objectName: "networkMediaScreen"
    property RoutePage page

    look: GridLook {
        emptyIcon: "tv"
        mobileEmptyIcon: "tv_off"
        tvFailedPosterIcon: "tv"
        tvGridKeyPrefix: "tv_network_grid_"
        tvFocusedScale: 1.08
        tvAnimatedLooks: true
    }
}
