import QtQuick
import Velmora.VersionManager

// Around the navigator: owns the update check (started at once) and its dialog, so every
// screen, dialog and sheet lies below it. The dialog is built at its first prompt and kept:
// most starts show none, and built at start it would load the controls before the first frame.
Item {
    id: wrapper
    objectName: "appUpdateWrapper"

    default property alias content: body.data
    readonly property alias controller: controller
    readonly property VersionBloc versionBloc: controller.bloc
    // null until the first prompt
    readonly property QtObject dialog: _dialog
    property QtObject _dialog: null

    function _openDialog() {
        if (!_dialog) {
            const component = Qt.createComponent(Qt.resolvedUrl("UpdateDialog.qml"), Component.PreferSynchronous, wrapper)
            _dialog = component.createObject(wrapper, { controller: controller })
        }
        _dialog.open()
    }

    AppUpdateController {
        id: controller
        onPromptRequested: wrapper._openDialog()
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
