import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.PlayerOverlay

// The controls on the desktop, driven by mouse and keyboard: the top bar with back and the
// title, the centre disc, the spinner, the next-episode card and the bottom bar with the
// times, the scrub bar and the buttons. It holds the keyboard focus; every key and every
// pointer move counts as activity, and the pointer hides with the controls while playing
// (the rules are `overlay.desktop`'s).
FocusScope {
    id: layout
    objectName: "desktopPlayerOverlay"

    required property PlayerOverlayModel overlay
    property Item backdrop: null
    readonly property DesktopControls desktop: overlay.desktop

    focus: true
    Keys.onPressed: event => { event.accepted = layout.desktop.keyPressed(event.key) }
    Keys.onReleased: event => {
        layout.desktop.userActivity()
        event.accepted = false
    }
    Component.onCompleted: {
        desktop.active = true
        forceActiveFocus()
    }
    Component.onDestruction: desktop.active = false

    Binding {
        target: layout.desktop
        property: "volumeHovered"
        value: volume.hovered
    }

    MouseArea {
        objectName: "pictureArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: layout.desktop.cursorVisible ? Qt.ArrowCursor : Qt.BlankCursor
        onPositionChanged: mouse => layout.desktop.pointerMoved(Qt.point(mouse.x, mouse.y))
        onClicked: layout.desktop.clicked()
        onDoubleClicked: layout.desktop.doubleClicked()
    }

    BufferingSpinner {
        objectName: "bufferingIndicator"
        anchors.centerIn: parent
        visible: layout.overlay.spinnerVisible
        backdrop: layout.backdrop
        label: layout.overlay.resolvingStatusText
    }

    Presence {
        anchors.centerIn: parent
        width: disc.width
        height: disc.height
        shown: layout.overlay.controlsVisible
        fromScale: 0.92
        PlayPauseDisc {
            id: disc
            playing: layout.overlay.isPlaying
            loading: layout.overlay.busy
            onTapped: layout.overlay.trigger("playPause")
        }
        // While a stream is looked up the busy disc says what is going on.
        Text {
            objectName: "statusLine"
            anchors.top: disc.bottom
            anchors.topMargin: 18
            anchors.horizontalCenter: disc.horizontalCenter
            visible: text !== ""
            text: layout.overlay.resolvingStatusText
            color: "white"
            font.pixelSize: 15
            style: Text.Outline
            styleColor: Qt.rgba(0, 0, 0, 0.4)
        }
    }

    Presence {
        objectName: "topBar"
        anchors.top: parent.top
        width: parent.width
        height: 120
        shown: layout.overlay.controlsVisible
        offsetY: -0.2

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.72) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Row {
            x: 24
            y: 22
            width: parent.width - 48
            spacing: 14

            OverlayGlass {
                backdrop: layout.backdrop
                radius: width / 2
                padding: 2
                tint: 0.45
                OverlayIconButton {
                    objectName: "backButton"
                    icon: "arrow_back"
                    label: L10n.backLabel
                    onTapped: layout.overlay.trigger("back")
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 62
                Text {
                    objectName: "playerTitle"
                    width: parent.width
                    text: layout.overlay.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "playerSubtitle"
                    width: parent.width
                    visible: text !== ""
                    text: layout.overlay.subtitle
                    elide: Text.ElideRight
                    color: AppTheme.textSecondary
                    font.pixelSize: 14
                }
            }
        }
    }

    Presence {
        objectName: "nextEpisodePresence"
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: layout.overlay.controlsVisible ? 150 : 40
        width: card.implicitWidth
        height: card.implicitHeight
        shown: layout.overlay.nextCardVisible
        offsetX: 0.15
        onHidden: card.reset()
        Behavior on anchors.bottomMargin { NumberAnimation { duration: Motion.duration(200) } }

        NextEpisodeCard {
            id: card
            backdrop: layout.backdrop
            episodeNumber: layout.overlay.episodeNumber + 1
            countdown: layout.overlay.nextEpisodeCountdown
            canPlay: layout.overlay.hasNextEpisode
            onPlay: layout.overlay.trigger("nextEpisode")
            onCancel: layout.overlay.trigger("cancelNextEpisode")
        }
    }

    Presence {
        objectName: "bottomBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 150
        shown: layout.overlay.controlsVisible
        offsetY: 0.2

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.78) }
            }
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            anchors.bottomMargin: 16

            Row {
                width: parent.width
                spacing: 14
                TimeText {
                    id: elapsed
                    objectName: "elapsedTime"
                    anchors.verticalCenter: parent.verticalCenter
                    text: layout.overlay.positionText
                }
                ScrubBar {
                    objectName: "scrubBar"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - elapsed.width - total.width - 2 * parent.spacing
                    position: layout.overlay.position
                    duration: layout.overlay.duration
                    buffered: layout.overlay.bufferedPosition
                    onSeekRequested: ms => layout.overlay.trigger("seekTo", ms)
                }
                TimeText {
                    id: total
                    objectName: "totalTime"
                    anchors.verticalCenter: parent.verticalCenter
                    dim: true
                    text: layout.overlay.durationText
                }
            }

            Item {
                width: parent.width
                height: 48

                Row {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    OverlayIconButton {
                        objectName: "playPauseButton"
                        icon: layout.overlay.isPlaying ? "pause" : "play_arrow"
                        label: layout.overlay.isPlaying ? L10n.pauseLabel : L10n.playLabel
                        onTapped: layout.overlay.trigger("playPause")
                    }
                    VolumeControl {
                        id: volume
                        anchors.verticalCenter: parent.verticalCenter
                        backdrop: layout.backdrop
                        volume: layout.overlay.volume
                        levelShown: layout.desktop.levelShown
                        onChanged: v => layout.overlay.trigger("setVolume", v)
                        onToggleMute: layout.overlay.trigger("toggleMute")
                    }
                    OverlayIconButton {
                        icon: "replay_10"
                        label: L10n.rewind10s
                        onTapped: layout.overlay.trigger("seekBy", -10)
                    }
                    OverlayIconButton {
                        icon: "forward_10"
                        label: L10n.forward10s
                        onTapped: layout.overlay.trigger("seekBy", 10)
                    }
                    OverlayTextButton {
                        objectName: "nextEpisodeButton"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: layout.overlay.offersNextEpisode
                        icon: "skip_next"
                        label: L10n.nextEpisode
                        onTapped: layout.overlay.trigger("nextEpisode")
                    }
                }

                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        objectName: "speedBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: text !== ""
                        rightPadding: 6
                        text: layout.overlay.speedBadge
                        color: AppTheme.primary
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                    OverlayIconButton {
                        objectName: "fullScreenButton"
                        icon: layout.overlay.fullScreen ? "fullscreen_exit" : "fullscreen"
                        label: L10n.fullscreenF
                        onTapped: layout.overlay.trigger("toggleFullScreen")
                    }
                    OverlayIconButton {
                        objectName: "aspectRatioButton"
                        icon: "aspect_ratio"
                        label: L10n.aspectRatio
                        onTapped: layout.overlay.trigger("cycleAspectRatio")
                    }
                    OverlayIconButton {
                        objectName: "settingsButton"
                        icon: "tune"
                        label: L10n.settingsLabel
                        onTapped: layout.overlay.openSettings()
                    }
                }
            }
        }
    }
}
