import QtQuick
import Velmora.Theme
import Velmora.Core

// One fact of the person header ("Born: 1970-01-01"): an optional glyph, the label and its
// value on one line; a long value is cut, the label is not.
Rectangle {
    id: badge

    property string icon: ""
    property string label: ""
    property string value: ""
    property bool tv: false
    property real maxWidth: 400

    readonly property real _iconSpace: icon.length > 0 ? 20 : 0

    objectName: "infoBadge"
    implicitWidth: Math.min(maxWidth, labelText.implicitWidth + valueText.implicitWidth + _iconSpace + 20)
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    radius: tv ? 8 : 10
    color: tv ? AppTheme.surface : AppTheme.alpha(AppTheme.surfaceContainer, 0.5)
    border.width: 1
    border.color: tv ? Qt.rgba(1, 1, 1, 0.24) : AppTheme.alpha(AppTheme.outline, 0.4)
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    SymbolIcon {
        id: glyph
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        visible: badge.icon.length > 0
        name: badge.icon
        color: AppTheme.primary
    }

    Text {
        id: labelText
        x: 10 + badge._iconSpace
        anchors.verticalCenter: parent.verticalCenter
        text: badge.label + ": "
        color: badge.tv ? Qt.rgba(1, 1, 1, 0.7) : AppTheme.textSecondary
        font.pixelSize: 13
    }

    Text {
        id: valueText
        anchors.left: labelText.right
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: badge.value
        color: badge.tv ? "white" : AppTheme.textPrimary
        font.pixelSize: 13
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
