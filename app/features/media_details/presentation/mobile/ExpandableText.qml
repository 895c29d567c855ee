import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n

// A storyline cut to `collapsedLines` lines with an ellipsis; only when it is longer, "Read
// more" below it opens it whole ("Show less" closes it again). The height change is animated.
Column {
    id: expandable
    objectName: "expandableText"

    property string text: ""
    property int collapsedLines: 4
    property int pixelSize: 15
    property color color: AppTheme.alpha(AppTheme.textSecondary, 0.9)
    property bool expanded: false
    readonly property bool overflows: measure.truncated

    function toggle() {
        Haptics.selectionClick()
        expandable.expanded = !expandable.expanded
    }

    spacing: 0

    // Laid out like the shown text but always cut, to learn whether the text is longer.
    Text {
        id: measure
        width: expandable.width
        visible: false
        text: expandable.text
        font.pixelSize: expandable.pixelSize
        lineHeight: 1.6
        wrapMode: Text.WordWrap
        maximumLineCount: expandable.collapsedLines
        elide: Text.ElideRight
    }

    Item {
        width: expandable.width
        height: shown.implicitHeight
        clip: true
        Behavior on height {
            NumberAnimation {
                duration: Motion.duration(380)
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.22, 1.0, 0.36, 1.0, 1.0, 1.0]
            }
        }

        Text {
            id: shown
            objectName: "storylineText"
            width: expandable.width
            text: expandable.text
            color: expandable.color
            font.pixelSize: expandable.pixelSize
            lineHeight: 1.6
            wrapMode: Text.WordWrap
            maximumLineCount: expandable.expanded ? 100000 : expandable.collapsedLines
            elide: Text.ElideRight
        }
    }

    Text {
        objectName: "readMoreToggle"
        visible: expandable.overflows
        topPadding: 8
        bottomPadding: 2
        text: expandable.expanded ? L10n.showLess : L10n.readMore
        color: AppTheme.primary
        font.pixelSize: 14
        font.weight: Font.Bold
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: expandable.toggle()

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: expandable.toggle()
        }
    }
}
