pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import Velmora.Core

// Minimise and maximise when the desktop offers them, then close.
Row {
    id: buttons

    property bool showMinMax: false
    signal toggleMaximized()

    objectName: "customWindowButtons"

    readonly property var glyphs: ({ "minimize": "remove", "maximize": "crop_square", "close": "close" })

    Repeater {
        model: WindowControlsService.buttonsFor(buttons.showMinMax)
        WindowButton {
            required property string modelData
            objectName: "windowButton_" + modelData
            height: buttons.height
            icon: buttons.glyphs[modelData]
            isClose: modelData === "close"
            onPressed: {
                const w = buttons.Window.window
                if (modelData === "minimize") {
                    if (w)
                        w.showMinimized()
                } else if (modelData === "maximize") {
                    buttons.toggleMaximized()
                } else if (w) {
                    w.close()
                }
            }
        }
    }
}
