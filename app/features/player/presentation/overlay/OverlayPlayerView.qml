import QtQuick
import Velmora.Player
import Velmora.PlayerOverlay

// A player page with the overlay: the shared player view (picture, subtitles, skip prompt,
// error view, resume notice) with the overlay as its controls and, outside TV sessions, the
// settings drawer over everything.
PlayerView {
    id: view

    required property PlayerOverlayModel overlay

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
