import QtQuick
import Velmora.Theme

// The controls' frosted panel: a black tint (0.78 and no blur while effects are reduced)
// over the picture blurred, a thin light border, the content inside `padding`.
Item {
    id: glass

    property Item backdrop: null
    property real radius: 16
    property real padding: 12
    property real blur: 12
    property real tint: 0.55
    default property alias content: inner.data

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    AdaptiveGlass {
        anchors.fill: parent
        radius: glass.radius
        backdrop: DevicePerf.reduceEffects ? null : glass.backdrop
        blurStrength: glass.blur
        fillColor: Qt.rgba(0, 0, 0, DevicePerf.reduceEffects ? 0.78 : glass.tint)
        borderColor: Qt.rgba(1, 1, 1, 0.12)
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: glass.padding
    }
}
