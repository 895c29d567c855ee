import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// One films / series tab of the TV grid header: filled white while focused, lightly filled
// while selected; select on an unselected tab chooses its type.
Item {
    id: tab

    required property string type
    property string selectedType: ""
    property bool animated: false
    readonly property bool selected: type === selectedType
    readonly property bool focusedLook: activeFocus

    signal chosen(string type)

    function _select() {
        if (tab.selected)
            return
        Haptics.lightImpact()
        tab.chosen(tab.type)
    }

    objectName: "tvFilterTab_" + type
    implicitWidth: label.implicitWidth + 44
    implicitHeight: 44
    Accessible.role: Accessible.PageTab
    Accessible.name: label.text
    Accessible.checked: selected
    Accessible.onPressAction: tab._select()
    RemoteFocus.focusable: true
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: tab._select()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: tab.focusedLook ? "white" : tab.selected ? AppTheme.alpha("white", 0.16) : "transparent"
        border.width: tab.focusedLook || tab.selected ? 0 : 1
        border.color: AppTheme.alpha("white", 0.25)
        Behavior on color {
            enabled: tab.animated
            ColorAnimation { duration: Motion.duration(150) }
        }
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: tab.type === "tv" ? L10n.tvSeries : L10n.moviesLabel
        color: tab.focusedLook ? "black" : "white"
        font.pixelSize: 18
        font.weight: tab.selected || tab.focusedLook ? Font.Bold : Font.Medium
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tab._select()
    }
}
