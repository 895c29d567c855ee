import QtQuick
import Velmora.Core

// One titled section of the settings page: its header, a 10 px gap and its card of tiles. It
// enters by fading in while rising, later the further down it is (`order`).
Reveal {
    id: section

    property int order: 0
    property string title: ""
    default property alias tiles: card.tiles

    width: parent ? parent.width : 360
    delay: order < 3 ? [120, 200, 280][order] : 360
    duration: 720
    distance: 0.05
    honoursReduceEffects: true

    content: Column {
        width: section.width
        spacing: 10

        SettingsSectionHeader {
            width: parent.width
            leftPadding: 4
            text: section.title
        }

        SettingsCard {
            id: card
            width: parent.width
        }
    }
}
