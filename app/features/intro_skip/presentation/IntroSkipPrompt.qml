import QtQuick
import QtQuick.Controls
import Velmora.L10n
import Velmora.IntroSkip
import Velmora.Theme

// The skip button over a player: shown inside an intro, recap, credits or preview segment
// while more than 11 seconds of the title remain.
Item {
    id: prompt

    required property IntroSkipBloc bloc
    property int position: 0      // ms
    property int duration: 0      // ms
    property bool shown: true
    signal seekTo(int positionMs)
    signal skipEnd()

    readonly property var segment: {
        prompt.bloc.segments  // re-evaluate when the segments change
        return prompt.bloc.segmentAt(prompt.position, prompt.duration)
    }
    readonly property bool active: shown && segment.type !== undefined && duration - position > 11000

    function labelFor(type) {
        switch (type) {
        case "intro": return L10n.skipIntro
        case "recap": return L10n.skipRecap
        case "credits": return L10n.skipCredits
        case "preview": return L10n.skipPreview
        }
        return ""
    }

    function skip() {
        if (!active)
            return
        if (segment.skipsToEnd)
            prompt.skipEnd()
        else
            prompt.seekTo(segment.endMs > 0 ? segment.endMs : prompt.duration)
    }

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight
    visible: opacity > 0
    opacity: active ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 200 } }

    Button {
        id: button
        objectName: "skipButton"
        anchors.fill: parent
        enabled: prompt.active
        text: prompt.labelFor(prompt.segment.type)
        font.pixelSize: 15
        font.weight: Font.DemiBold
        onClicked: prompt.skip()
        background: AdaptiveGlass {
            radius: 10
        }
    }
}
