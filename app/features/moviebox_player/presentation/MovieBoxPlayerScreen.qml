import QtQuick
import Velmora.PlayerOverlay
import Velmora.Router

// The MovieBox player page ("/moviebox-player"): the player view with the overlay, over the
// core and the overlay model its route built.
OverlayPlayerView {
    objectName: "movieBoxPlayerScreen"
    property RoutePage page
}
