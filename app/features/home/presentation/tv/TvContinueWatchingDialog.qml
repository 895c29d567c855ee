pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Home

// The menu of a title in progress on TV: a centred panel over a dark scrim with the title and
// Start Over, Details and Remove, the first taking focus. Each action closes the panel first,
// then runs with the home screen (`playContext`) as its context.
ModalSheet {
    id: dialog

    property var item: ({})
    property Item playContext: null
    property var libraryBloc: null

    objectName: "tvContinueWatchingDialog"
    tvWidth: 480
    contentSpacing: 10
    Accessible.name: L10n.continueWatching

    function _run(action) {
        close()
        Qt.callLater(action) // qmllint disable
    }

    Text {
        width: parent.width
        text: L10n.continueWatching
        color: AppTheme.textSecondary
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }

    Text {
        width: parent.width
        bottomPadding: 8
        text: MediaTiles.title(dialog.item) || L10n.untitled
        color: AppTheme.textPrimary
        font.pixelSize: 24
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    component ActionTile: Rectangle {
        id: tile
        required property string icon
        required property string label
        property bool destructive: false
        readonly property color _tint: activeFocus ? AppTheme.background
                                     : destructive ? "#FF5A5F" : AppTheme.textPrimary
        signal chosen()

        width: parent ? parent.width : 0
        height: 56
        radius: 14
        color: activeFocus ? "white" : AppTheme.alpha("white", 0.06)
        border.width: activeFocus ? 2 : 0
        border.color: "white"
        scale: activeFocus ? 1.05 : 1
        Behavior on scale { NumberAnimation { duration: Motion.duration(200) } }
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: tile.chosen()
        RemoteFocus.focusable: true
        RemoteFocus.highlight: false
        RemoteFocus.onActivated: tile.chosen()

        SymbolIcon {
            id: glyph
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            name: tile.icon
            color: tile._tint
        }
        Text {
            anchors.left: glyph.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: tile.label
            color: tile._tint
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        MouseArea {
            anchors.fill: parent
            onClicked: tile.chosen()
        }
    }

    ActionTile {
        objectName: "menuStartOver"
        icon: "restart_alt"
        label: L10n.startOver
        onChosen: {
            const record = dialog.item
            const context = dialog.playContext
            dialog._run(() => ContinueWatchingActions.startOver(context, record))
        }
    }
    ActionTile {
        objectName: "menuDetails"
        icon: "info"
        label: L10n.details
        onChosen: {
            const record = dialog.item
            dialog._run(() => ContinueWatchingActions.openDetails(record))
        }
    }
    ActionTile {
        objectName: "menuRemove"
        icon: "delete"
        label: L10n.remove
        destructive: true
        onChosen: {
            const record = dialog.item
            const bloc = dialog.libraryBloc
            dialog._run(() => ContinueWatchingActions.remove(bloc, record))
        }
    }
}
