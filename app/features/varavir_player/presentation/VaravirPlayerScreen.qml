import QtQuick
import Velmora.Player
import Velmora.Router

// The Varavir player page ("/varavir-player", "Server 3"): the shared player view over the
// core its route built. The control layer is the player's small one until the overlay family
// replaces it; servers, sources, qualities and audio tracks are the core's choice lists.
PlayerView {
    objectName: "varavirPlayerScreen"
    property RoutePage page
}
