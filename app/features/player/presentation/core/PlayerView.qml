import QtQuick
import Velmora.Player
import Velmora.IntroSkip
import Velmora.Playback
import Velmora.Router

// One player page: the picture, the subtitle line, the controls, the skip prompt, the error
// view and the resume notice, bottom to top. Only this item reads the core; every part takes
// plain inputs and calls the core's named actions.
FocusScope {
    id: view

    required property PlayerCore core
    property IntroSkipBloc introSkip: null

    focus: true
    Keys.onPressed: event => { event.accepted = view.core.handleKey(event.key) }
    Component.onCompleted: forceActiveFocus()
    // The page's teardown when its screen goes (the core itself goes with the route page).
    Component.onDestruction: if (view.core) view.core.close()

    Binding {
        target: view.core
        property: "window"
        value: view.Window.window
    }

    Connections {
        target: view.core
        function onLeaveRequested() { Router.pop() }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    PlayerVideo {
        anchors.fill: parent
        core: view.core
    }

    PlayerSubtitleLayer {
        anchors.fill: parent
        core: view.core
    }

    PlayerControlLayer {
        id: controls
        anchors.fill: parent
        core: view.core
    }

    Loader {
        active: view.introSkip !== null
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 32
        anchors.bottomMargin: view.core.showControls ? 140 : 48
        sourceComponent: IntroSkipPrompt {
            bloc: view.introSkip
            position: view.core.position
            duration: view.core.duration
            shown: view.core.skipPromptEnabled
            onSeekTo: ms => {
                view.core.seekTo(ms)
                view.core.startControlsTimer()
            }
            onSkipEnd: view.core.skipEndSegment()
        }
    }

    PlayerErrorView {
        anchors.fill: parent
        visible: view.core.hasPlaybackError && !view.core.loading
        onTryAnotherSource: view.core.trigger("tryAnotherSource")
    }

    // A notice per resumed start: made again whenever the resume position changes.
    Repeater {
        model: view.core.resumePositionMs > 0 ? [view.core.resumePositionMs] : []
        ResumePlaybackToast {
            required property var modelData
            position: modelData
            controlsVisible: view.core.showControls
            onStartOver: view.core.trigger("startOver")
        }
    }
}
