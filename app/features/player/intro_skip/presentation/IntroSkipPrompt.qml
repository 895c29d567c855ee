import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.IntroSkip
import Velmora.Theme

// The skip button over a player; what it offers, and when, is the IntroSkipOffer's.
Item {
    id: prompt

    required property IntroSkipBloc bloc
    property int position: 0      // ms
    property int duration: 0      // ms
    property bool shown: true
    signal seekTo(int positionMs)
    signal skipEnd()

    readonly property bool active: offer.active
    function skip() { offer.skip() }

    IntroSkipOffer {
        id: offer
        bloc: prompt.bloc
        position: prompt.position
        duration: prompt.duration
        shown: prompt.shown
        onSeekRequested: positionMs => prompt.seekTo(positionMs)
        onSkipEndRequested: prompt.skipEnd()
    }

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight
    visible: opacity > 0
    opacity: active ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }

    Button {
        id: button
        objectName: "skipButton"
        anchors.fill: parent
        enabled: prompt.active
        text: offer.label
        Accessible.name: offer.label
        font.pixelSize: 15
        font.weight: Font.DemiBold
        onClicked: prompt.skip()
        // The glass follows the theme, and so does the label on it.
        contentItem: Text {
            text: button.text
            font: button.font
            color: AppTheme.textPrimary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: AdaptiveGlass {
            radius: 10
        }
    }
}
