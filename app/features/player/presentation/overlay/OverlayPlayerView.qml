import QtQuick
import Velmora.Player
import Velmora.PlayerOverlay

// A player page with the overlay: the shared player view (picture, subtitles, skip prompt,
// error view, resume notice) with the overlay as its controls and, outside TV sessions, the
// settings drawer over everything.
PlayerView {
    id: view

    required property PlayerOverlayModel overlay

    // On TV the remote's keys go to the TV controls and the focus root, not the desktop map.
    Keys.enabled: !overlay.tvLayout

    // The page's own components, loaded by the view's slots.
    // qmllint disable unqualified
    controls: Component {
        PlayerOverlay {
            overlay: view.overlay
            backdrop: view.picture
        }
    }
    panel: view.overlay.tvLayout ? null : drawer

    Component {
        id: drawer
        SettingsDrawer {
            overlay: view.overlay
            backdrop: view.picture
        }
    }
    // qmllint enable unqualified
}
