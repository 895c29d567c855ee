pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Player

// The player chooser: a bottom sheet on desktop and mobile, a centred dialog reached with the
// remote in a TV session. The players its flags allow come first, then the web players whose
// embed pages the backend lists. A pick closes it; the choice starts for the page that opened
// it. Opened by ServerSelectorHelper.
ModalSheet {
    id: sheet
    objectName: "serverSelectorSheet"

    required property ServerChoice choice

    tv: choice.tv

    Connections {
        target: sheet.choice
        function onCloseRequested() { sheet.close() }
    }

    Text {
        objectName: "serverSelectorHeading"
        // The TV dialog is named for screen readers by its own title.
        Accessible.role: Accessible.Heading
        Accessible.name: sheet.tv ? L10n.serverSelector : text
        width: parent.width
        text: L10n.selectStreamingSource
        color: AppTheme.textPrimary
        font.pixelSize: sheet.tv ? 24 : 20
        font.weight: Font.Bold
        horizontalAlignment: sheet.tv ? Text.AlignHCenter : Text.AlignLeft
        wrapMode: Text.WordWrap
    }

    Text {
        visible: sheet.tv
        width: parent.width
        text: L10n.chooseAlternativeWebSource
        color: AppTheme.textSecondary
        font.pixelSize: 15
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    RemoteFocusRegion {
        objectName: "serverSelectorPlayers"
        regionId: "server_selector_players"
        width: parent.width
        height: players.implicitHeight
        verticalEdge: RemoteFocusRegion.Leave

        Column {
            id: players
            width: parent.width
            spacing: 10

            Repeater {
                model: sheet.choice.players
                delegate: ServerOptionTile {
                    required property var modelData
                    required property int index
                    objectName: "serverOption_" + modelData.kind
                    tv: sheet.tv
                    icon: "play_circle"
                    name: modelData.name
                    description: modelData.description
                    badge: modelData.beta ? L10n.beta : ""
                    onActivated: sheet.choice.pickPlayer(index)
                }
            }
        }
    }

    Text {
        visible: sheet.choice.webPlayers.length > 0
        width: parent.width
        topPadding: 6
        text: L10n.externalWebServers
        color: AppTheme.textSecondary
        font.pixelSize: 13
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
    }

    RemoteFocusRegion {
        objectName: "serverSelectorWebPlayers"
        regionId: "server_selector_web"
        visible: sheet.choice.webPlayers.length > 0
        width: parent.width
        height: webPlayers.implicitHeight
        verticalEdge: RemoteFocusRegion.Leave

        Column {
            id: webPlayers
            width: parent.width
            spacing: 10

            Repeater {
                model: sheet.choice.webPlayers
                delegate: ServerOptionTile {
                    required property var modelData
                    required property int index
                    objectName: "webPlayerOption_" + index
                    tv: sheet.tv
                    icon: "public"
                    name: modelData.name
                    description: L10n.externalWebServersSubtitle
                    onActivated: sheet.choice.pickWebPlayer(index)
                }
            }
        }
    }

    BusyIndicator {
        visible: running
        running: sheet.choice.webPlayersLoading
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        width: 32
        height: 32
    }
}
