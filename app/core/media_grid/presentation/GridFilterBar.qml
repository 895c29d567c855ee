pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The films / series bar pinned under a grid's collapsing header: a pill of two tabs at the
// left and, when `count` is given (0 or more), the number of titles loaded so far at the right.
// Desktop: an opaque 72-pixel strip; any tab click reports its type. Mobile: a 60-pixel strip
// of the page colour at 85 % over the blurred page (opaque with reduced effects); a tap on the
// selected tab does nothing, the count cross-fades when it changes.
Item {
    id: bar

    property bool desktop: true
    property string selectedType: "movie"
    property int count: -1
    property var types: ["movie", "tv"]
    // What lies under the mobile strip, blurred behind it.
    property Item backdrop: null

    signal typeChosen(string type)

    readonly property real inset: desktop ? 42 : 16

    objectName: "gridFilterBar"
    height: desktop ? 72 : 60

    function _label(type) { return type === "tv" ? L10n.tvSeries : L10n.moviesLabel }
    function _tap(type) {
        if (bar.desktop) {
            Haptics.lightImpact()
            bar.typeChosen(type)
        } else if (type !== bar.selectedType) {
            Haptics.selectionClick()
            bar.typeChosen(type)
        }
    }

    AdaptiveGlass {
        anchors.fill: parent
        visible: !bar.desktop
        radius: 0
        showBorder: false
        backdrop: bar.backdrop
        blurStrength: 12
        fillColor: AppTheme.alpha(AppTheme.background, DevicePerf.reduceEffects ? 1 : 0.85)
    }

    Rectangle {
        anchors.fill: parent
        visible: bar.desktop
        color: AppTheme.background
    }

    Rectangle {
        id: pill
        objectName: "gridFilterPill"
        x: bar.inset
        anchors.verticalCenter: parent.verticalCenter
        width: tabs.implicitWidth + 8
        height: tabs.implicitHeight + 8
        radius: bar.desktop ? 16 : 14
        color: bar.desktop ? AppTheme.surfaceContainer : AppTheme.alpha(AppTheme.surfaceContainer, 0.6)
        border.width: 1
        border.color: AppTheme.alpha(AppTheme.outline, bar.desktop ? 0.4 : 0.3)

        Row {
            id: tabs
            anchors.centerIn: parent
            spacing: 2

            Repeater {
                model: bar.types

                Pressable {
                    id: tab
                    required property string modelData
                    readonly property bool selected: modelData === bar.selectedType
                    objectName: "gridFilterTab_" + modelData
                    width: label.implicitWidth + (bar.desktop ? 36 : 28)
                    height: bar.desktop ? 38 : 34
                    pressedScale: bar.desktop ? 1 : 0.94
                    haptics: false
                    Accessible.role: Accessible.PageTab
                    Accessible.name: label.text
                    Accessible.checked: selected
                    Accessible.onPressAction: bar._tap(modelData)

                    Rectangle {
                        anchors.fill: parent
                        radius: bar.desktop ? 12 : 10
                        color: tab.selected ? AppTheme.primary : "transparent"
                        Behavior on color {
                            ColorAnimation { duration: Motion.duration(bar.desktop ? 200 : 260) }
                        }
                    }

                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: bar._label(tab.modelData)
                        color: tab.selected ? (bar.desktop ? "#062218" : AppTheme.onPrimary) : AppTheme.textSecondary
                        font.pixelSize: bar.desktop ? 14 : 13
                        font.weight: tab.selected ? Font.Bold : Font.Medium
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: bar.desktop ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: bar._tap(tab.modelData)
                    }
                }
            }
        }
    }

    Text {
        id: countText
        objectName: "gridFilterCount"
        anchors.right: parent.right
        anchors.rightMargin: bar.inset
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.count >= 0
        text: bar.count < 0 ? "" : bar.desktop ? L10n.msg.titlesAvailableCount(bar.count) : L10n.msg.titlesCount(bar.count)
        color: bar.desktop ? AppTheme.textSecondary : AppTheme.alpha(AppTheme.textSecondary, 0.8)
        font.pixelSize: bar.desktop ? 14 : 13
        font.weight: Font.DemiBold

        // Mobile: each new count fades in.
        onTextChanged: {
            if (!bar.desktop && visible)
                countFade.restart()
        }
        NumberAnimation on opacity {
            id: countFade
            running: false
            from: 0
            to: 1
            duration: Motion.duration(300)
        }
    }
}
