import QtQuick
import Velmora.PlayerOverlay
import Velmora.Router

// The Varavir player page ("/varavir-player", "Server 3"): the player view with the overlay,
// over the core and the overlay model its route built; servers, sources, qualities and audio
// tracks are the core's choice lists, offered by the drawer.
OverlayPlayerView {
    objectName: "varavirPlayerScreen"
    property RoutePage page
}
