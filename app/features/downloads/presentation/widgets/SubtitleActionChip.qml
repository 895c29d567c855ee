import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The subtitles of a finished download: a plain count when it has tracks and no fetch runs,
// else a chip that starts a fetch ("Download Subtitles") and shows its progress while it runs
// ("Subtitles 3/12", a ring; a spinner while the total is unknown), and cannot be tapped then.
Item {
    id: chip

    property int count: 0
    property bool running: false
    property bool totalKnown: false
    property real progress: 0
    property string label: ""
    property bool countOnly: false
    // The room the chip may take (its row's width; below 0 no limit): a long label, as in
    // German, is shown whole up to it and cut only beyond it.
    property real maxWidth: -1
    signal tapped()

    implicitWidth: countOnly ? countRow.implicitWidth + 16 : pill.implicitWidth
    implicitHeight: 26

    Rectangle {
        objectName: "subtitleCountBadge"
        visible: chip.countOnly
        anchors.fill: parent
        radius: 8
        color: AppTheme.alpha(AppTheme.textSecondary, 0.12)
        Accessible.role: Accessible.StaticText
        Accessible.name: L10n.subtitlesLabel + " " + chip.count

        Row {
            id: countRow
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon { width: 14; height: 14; name: "subtitles"; color: AppTheme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
            Text { text: chip.count; color: AppTheme.textSecondary; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Pressable {
        id: pill
        objectName: "subtitleChip"
        visible: !chip.countOnly
        pressedScale: chip.running ? 1 : 0.94
        haptics: false
        implicitWidth: pillRow.implicitWidth + 20
        height: parent.height
        Accessible.role: Accessible.Button
        Accessible.name: L10n.downloadSubtitles
        Accessible.onPressAction: if (!chip.running) chip.tapped()
        ToolTip.visible: hover.hovered
        ToolTip.text: L10n.downloadSubtitles
        ToolTip.delay: 600

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: chip.running ? AppTheme.alpha(AppTheme.primary, 0.2) : AppTheme.alpha(AppTheme.primary, 0.1)
            border.width: 1
            border.color: AppTheme.alpha(AppTheme.primary, chip.running ? 0.6 : 0.35)
            Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
        }

        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6

            Item {
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                SymbolIcon { anchors.fill: parent; name: "subtitles"; color: AppTheme.primary; visible: !chip.running }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: chip.running && !chip.totalKnown
                    running: visible && !Motion.disableAnimations
                    padding: 0
                }
                // The fetch's progress once its total is known.
                Shape {
                    objectName: "subtitleProgressRing"
                    anchors.fill: parent
                    visible: chip.running && chip.totalKnown
                    ShapePath {
                        strokeColor: AppTheme.primary
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        PathAngleArc {
                            centerX: 7; centerY: 7; radiusX: 6; radiusY: 6
                            startAngle: -90
                            sweepAngle: 360 * Math.max(0, Math.min(1, chip.progress))
                        }
                    }
                }
            }
            Text {
                objectName: "subtitleChipLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: chip.maxWidth < 0 ? implicitWidth
                                         : Math.min(implicitWidth, Math.max(0, chip.maxWidth - 20 - 14 - pillRow.spacing))
                text: chip.label
                elide: Text.ElideRight
                color: AppTheme.primary
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }

        HoverHandler { id: hover }
        // Takes the press, so the row under it does not play; a tap while fetching does nothing.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: if (!chip.running) chip.tapped()
        }
    }
}
