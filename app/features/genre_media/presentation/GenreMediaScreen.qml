import QtQuick
import Velmora.Router
import Velmora.MediaGrid

// The genre grid's page (route "/genre/:id"): films first, then series on the switch.
MediaGridScreen {
    objectName: "genreMediaScreen"
    property RoutePage page
}
