import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.L10n
import Velmora.Core

// A text cut to `maxLines` lines with a "Read more" / "Show less" link under it; the height
// change animates. The link shows only when the text needs more lines, unless
// `alwaysOfferToggle`. In a TV session either the whole block is one focusable card (`card`:
// select unfolds it, a bright border while focused) or the link alone is focusable (underlined
// while focused).
Item {
    id: bio

    property string text: ""
    property int maxLines: 4
    property bool alwaysOfferToggle: false
    property color textColor: AppTheme.textSecondary
    property color toggleColor: AppTheme.primary
    property real pixelSize: 15
    property real toggleSpacing: 6
    property int duration: 380
    property bool card: true
    property bool expanded: false
    readonly property bool tv: CouchMode.isTv()
    readonly property bool needsToggle: alwaysOfferToggle || measure.lineCount > maxLines
    readonly property bool _card: tv && card
    readonly property real _padding: _card ? 16 : 0

    signal focusGained()

    objectName: "expandableText"
    implicitHeight: body.height + (toggle.visible ? toggle.height + toggleSpacing : 0) + 2 * _padding
    Accessible.role: _card ? Accessible.Button : Accessible.StaticText
    Accessible.name: bio.text
    RemoteFocus.focusable: _card
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: bio.flip()
    onActiveFocusChanged: if (activeFocus) bio.focusGained()

    function flip() {
        if (!tv)
            Haptics.selectionClick()
        expanded = !expanded
    }

    Rectangle {
        anchors.fill: parent
        visible: bio._card
        radius: 12
        color: bio.activeFocus ? AppTheme.surfaceContainer : AppTheme.surface
        border.width: bio.activeFocus ? 2 : 1
        border.color: bio.activeFocus ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.24)
    }

    // The whole text at this width, to learn how many lines it needs.
    Text {
        id: measure
        visible: false
        width: body.width
        text: bio.text
        font: body.font
        wrapMode: Text.WordWrap
        lineHeight: body.lineHeight
    }

    Item {
        id: body
        objectName: "expandableTextBody"
        x: bio._padding
        y: bio._padding
        width: bio.width - 2 * bio._padding
        height: bio.expanded ? full.implicitHeight : cut.implicitHeight
        clip: true
        property alias font: full.font
        property alias lineHeight: full.lineHeight
        Behavior on height {
            NumberAnimation { duration: Motion.duration(bio.duration); easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
        }

        Text {
            id: full
            width: parent.width
            visible: bio.expanded
            text: bio.text
            color: bio.textColor
            font.pixelSize: bio.pixelSize
            lineHeight: 1.35
            wrapMode: Text.WordWrap
        }

        Text {
            id: cut
            objectName: "expandableTextCut"
            width: parent.width
            visible: !bio.expanded
            text: bio.text
            color: bio.textColor
            font: full.font
            lineHeight: full.lineHeight
            wrapMode: Text.WordWrap
            maximumLineCount: bio.maxLines
            elide: Text.ElideRight
        }
    }

    Text {
        id: toggle
        objectName: "expandableTextToggle"
        x: bio._padding
        anchors.top: body.bottom
        anchors.topMargin: bio.toggleSpacing
        visible: bio.needsToggle
        text: bio.expanded ? L10n.showLess : L10n.readMore
        color: bio.toggleColor
        font.pixelSize: 14
        font.weight: Font.DemiBold
        font.underline: activeFocus
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: bio.flip()
        RemoteFocus.focusable: bio.tv && !bio.card && visible
        RemoteFocus.highlight: false
        RemoteFocus.onActivated: bio.flip()

        MouseArea {
            anchors.fill: parent
            anchors.margins: -6
            enabled: !bio.tv
            cursorShape: Qt.PointingHandCursor
            onClicked: bio.flip()
        }
    }
}
