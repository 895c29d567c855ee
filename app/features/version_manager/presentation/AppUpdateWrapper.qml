import QtQuick
import Velmora.VersionManager

// Around the navigator: owns the update check (started at once) and its dialog, so every
// screen, dialog and sheet lies below it.
Item {
    id: wrapper
    objectName: "appUpdateWrapper"

    default property alias content: body.data
    readonly property alias controller: controller
    readonly property VersionBloc versionBloc: controller.bloc
    readonly property alias dialog: dialog

    AppUpdateController {
        id: controller
        onPromptRequested: dialog.open()
    }

    Item {
        id: body
        anchors.fill: parent
    }

    UpdateDialog {
        id: dialog
        controller: controller
    }
}
