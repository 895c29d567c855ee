import QtQuick
import Velmora.PlayerOverlay

// A player's controls: the layout of this process's session (chosen once, by the first
// overlay) over the overlay model. The TV layout joins here; until then every session gets
// the desktop layout.
FocusScope {
    id: entry

    required property PlayerOverlayModel overlay
    property Item backdrop: null

    focus: true

    DesktopPlayerOverlay {
        anchors.fill: parent
        focus: true
        overlay: entry.overlay
        backdrop: entry.backdrop
    }
}
