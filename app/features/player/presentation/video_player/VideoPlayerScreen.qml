import QtQuick
import Velmora.Player
import Velmora.IntroSkip
import Velmora.Router

// The main player page ("/player", the engine "Server 2"): the shared player view over the
// core its route built, for the scraper's streams and for downloaded files.
PlayerView {
    objectName: "videoPlayerScreen"
    property RoutePage page
}
