import QtQuick
import Velmora.PlayerOverlay

// A player's controls: the layout of this process's session (chosen once, by the first
// overlay) over the overlay model.
FocusScope {
    id: entry

    required property PlayerOverlayModel overlay
    property Item backdrop: null

    focus: true

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: entry.overlay.tvLayout ? tvLayout : desktopLayout
    }

    // qmllint disable unqualified
    Component {
        id: desktopLayout
        DesktopPlayerOverlay {
            focus: true
            overlay: entry.overlay
            backdrop: entry.backdrop
        }
    }
    Component {
        id: tvLayout
        TvPlayerOverlay {
            focus: true
            overlay: entry.overlay
        }
    }
    // qmllint enable unqualified
}
