pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core
import Velmora.L10n
import Velmora.PlayerOverlay

// The subtitles page: the way to their style and timing, Off, and a row per track.
DrawerOptionList {
    id: subtitles
    objectName: "subtitlesPage"

    required property PlayerOverlayModel overlay

    title: L10n.subtitlesLabel
    onBack: overlay.showSettingsPage("main")

    function choose(index) {
        Haptics.selectionClick()
        overlay.chooseSubtitle(index)
    }

    DrawerActionTile {
        objectName: "customizeSubtitlesRow"
        icon: "tune"
        title: L10n.customizeSubtitles
        value: L10n.styleAndTiming
        onTapped: subtitles.overlay.showSettingsPage("subtitleStyle")
    }
    DrawerRadioTile {
        objectName: "subtitleOff"
        label: L10n.offLabel
        selected: subtitles.overlay.selectedSubtitleIndex < 0
        onTapped: subtitles.choose(-1)
    }
    Repeater {
        model: subtitles.overlay.subtitleTracks
        DrawerRadioTile {
            required label
            required property bool current
            required property int index
            objectName: "subtitleTrack_" + index
            selected: current
            onTapped: subtitles.choose(index)
        }
    }
}
