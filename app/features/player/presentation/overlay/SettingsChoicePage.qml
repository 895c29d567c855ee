pragma ComponentBehavior: Bound

import QtQuick
import Velmora.PlayerOverlay

// A page of one of the player's lists (sources, qualities, ...) or of the speeds: a row per
// entry, the one in use marked; a choice closes the drawer.
DrawerOptionList {
    id: choices
    objectName: "settingsChoicePage"

    required property PlayerOverlayModel overlay
    property string page

    title: overlay.pageTitle(page)
    onBack: overlay.showSettingsPage("main")

    Repeater {
        model: choices.page !== "" ? choices.overlay.pageOptions(choices.page) : null
        DrawerRadioTile {
            required label
            required property bool current
            required property int index
            objectName: "choice_" + index
            selected: current
            onTapped: choices.overlay.choose(choices.page, index)
        }
    }
}
