import QtQuick
import Velmora.Player
import Velmora.IntroSkip
import Velmora.Router

// The MovieBox player page ("/moviebox-player"): the shared player view over the core its
// route built. The control layer is the player's small one until the overlay family replaces it.
PlayerView {
    objectName: "movieBoxPlayerScreen"
    property RoutePage page
}
