import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.PlayerOverlay

// The controls on TV, driven by the remote. While they are hidden an idle key target takes
// the keys (hold left or right to seek, the media keys, select to show the controls) and seek
// badges show what a seek did; while shown, the arrows move focus among the back button, the
// transport row and the seek bar, and every key keeps them up. The settings button opens the
// TV settings dialog. The rules are `overlay.tv`'s.
FocusScope {
    id: layout
    objectName: "tvPlayerOverlay"

    required property PlayerOverlayModel overlay
    readonly property TvControls tv: overlay.tv
    property TvSettingsDialog dialog: null

    focus: true
    // Back reaches the player's own back action, whatever has focus.
    Keys.onPressed: event => { event.accepted = layout.tv.backKey(event.key) }
    Component.onCompleted: {
        tv.active = true
        // The controls show as the page opens: play/pause has the focus then.
        if (tv.controlsVisible)
            playButton.forceActiveFocus()
        else
            idleTarget.forceActiveFocus()
    }
    Component.onDestruction: tv.active = false

    Connections {
        target: layout.tv
        function onIdleFocusRequested() { idleTarget.forceActiveFocus() }
        function onFocusUpRequested() { playButton.forceActiveFocus() }
    }

    // The dialog is made for each opening, with the lists of that moment.
    function openSettings() {
        tv.dialogOpened()
        dialog = dialogComponent.createObject(layout, {overlay: layout.overlay})
        dialog.open()
    }
    function settingsClosed() {
        dialog.destroy()
        dialog = null
        tv.dialogClosed()
        if (tv.controlsVisible)
            settingsButton.forceActiveFocus()
    }

    Component {
        id: dialogComponent
        TvSettingsDialog {
            onClosed: layout.settingsClosed() // qmllint disable
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: layout.tv.tapped()
    }

    // The key target while the controls are hidden; never part of the focus navigation.
    Item {
        id: idleTarget
        objectName: "tvIdleTarget"
        Keys.onPressed: event => { event.accepted = layout.tv.idleKey(event.key, false, event.isAutoRepeat) }
        Keys.onReleased: event => { event.accepted = layout.tv.idleKey(event.key, true, event.isAutoRepeat) }
        onActiveFocusChanged: if (!activeFocus) layout.tv.seekTargetLeft()
    }

    Row {
        anchors.fill: parent
        Item {
            width: parent.width / 2
            height: parent.height
            SeekBadge {
                objectName: "tvBackBadge"
                anchors.centerIn: parent
                visible: layout.tv.backBadgeShown
                forward: false
                label: layout.tv.badgeLabel
            }
        }
        Item {
            width: parent.width / 2
            height: parent.height
            SeekBadge {
                objectName: "tvForwardBadge"
                anchors.centerIn: parent
                visible: layout.tv.forwardBadgeShown
                forward: true
                label: layout.tv.badgeLabel
            }
        }
    }

    ResolvePill {
        objectName: "tvResolvePill"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 56
        visible: layout.overlay.isResolvingStream && text !== ""
        text: layout.overlay.resolvingStatusText
    }

    Item {
        id: controls
        objectName: "tvControls"
        anchors.fill: parent
        visible: layout.tv.controlsVisible
        // Once they are drawn (a focus given before would not count as the remote's).
        onVisibleChanged: if (visible && !layout.tv.settingsDialogOpen) playButton.forceActiveFocus()
        // Every key the focused control leaves keeps the controls up.
        Keys.onPressed: event => {
            layout.tv.keepAlive()
            event.accepted = false
        }
        Keys.onReleased: event => {
            layout.tv.keepAlive()
            event.accepted = false
        }

        Rectangle {
            anchors.fill: parent
            layer.enabled: true
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.75) }
                GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0.25) }
                GradientStop { position: 0.65; color: Qt.rgba(0, 0, 0, 0.25) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.85) }
            }
        }

        RemoteFocusRegion {
            regionId: "tv_overlay_controls_region"
            anchors.fill: parent
            anchors.margins: 48
            horizontalEdge: RemoteFocusRegion.Leave
            verticalEdge: RemoteFocusRegion.Leave

            Row {
                anchors.top: parent.top
                width: parent.width
                spacing: 20
                TvRoundButton {
                    objectName: "tvBackButton"
                    icon: "arrow_back"
                    label: L10n.backLabel
                    size: 26
                    onPressed: layout.overlay.trigger("back")
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 72
                    Text {
                        objectName: "tvTitle"
                        width: parent.width
                        text: layout.overlay.title
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "white"
                        font.pixelSize: 28
                        font.weight: Font.Bold
                    }
                    Text {
                        objectName: "tvSubtitle"
                        width: parent.width
                        visible: text !== ""
                        text: layout.overlay.subtitle
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.75)
                        font.pixelSize: 18
                    }
                }
            }

            Row {
                anchors.centerIn: parent
                spacing: 36
                TvRoundButton {
                    objectName: "tvRewind"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "replay_10"
                    label: L10n.rewind10s
                    onPressed: layout.overlay.trigger("seekBy", -10)
                }
                TvRoundButton {
                    id: playButton
                    objectName: "tvPlayPause"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: layout.overlay.isPlaying ? "pause" : "play_arrow"
                    label: layout.overlay.isPlaying ? L10n.pauseLabel : L10n.playLabel
                    size: 44
                    primary: true
                    loading: layout.overlay.busy
                    onPressed: layout.tv.playPausePressed()
                }
                TvRoundButton {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "forward_10"
                    label: L10n.forward10s
                    onPressed: layout.overlay.trigger("seekBy", 10)
                }
                TvRoundButton {
                    id: settingsButton
                    objectName: "tvSettingsButton"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "tune"
                    label: L10n.settingsLabel
                    onPressed: layout.openSettings()
                }
            }

            Row {
                anchors.bottom: parent.bottom
                width: parent.width
                spacing: 20
                TimeText {
                    id: elapsed
                    anchors.verticalCenter: parent.verticalCenter
                    text: layout.overlay.positionText
                }
                TvSeekBar {
                    objectName: "tvSeekBar"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - elapsed.width - total.width - 2 * parent.spacing
                    controls: layout.tv
                    label: L10n.positionLabel
                    position: layout.overlay.position
                    duration: layout.overlay.duration
                    buffered: layout.overlay.bufferedPosition
                    onSelected: layout.overlay.trigger("playPause")
                }
                TimeText {
                    id: total
                    anchors.verticalCenter: parent.verticalCenter
                    dim: true
                    text: layout.overlay.durationText
                }
            }
        }
    }

    TvNextEpisodeCard {
        id: nextCard
        objectName: "tvNextEpisodeCard"
        anchors.right: parent.right
        anchors.rightMargin: 48
        anchors.bottom: parent.bottom
        anchors.bottomMargin: layout.overlay.showControls ? 130 : 48
        visible: layout.tv.nextCardShown
        onVisibleChanged: {
            if (visible)
                takeFocus()
            else if (containsFocus && controls.visible)
                playButton.forceActiveFocus()
        }
        episodeNumber: layout.overlay.episodeNumber + 1
        countdown: layout.overlay.nextEpisodeCountdown
        canPlay: layout.overlay.hasNextEpisode
        onPlay: layout.overlay.trigger("nextEpisode")
        onCancel: layout.overlay.trigger("cancelNextEpisode")
    }
}
