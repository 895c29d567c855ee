pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// A phone-sized drawing of the home page the arrangement gives: the hero with the featured
// row's name, the genre chips when they are on, and the first three visible rows. One element
// for screen readers.
Rectangle {
    id: phone

    property string featuredTitle: ""
    property bool showGenreChips: true
    // The first three visible rows, {id, title}, and the key naming them.
    property var rows: []
    property string rowsKey: ""

    width: 124
    height: 236
    radius: 22
    color: AppTheme.alpha(AppTheme.textPrimary, 0.16)

    Accessible.role: Accessible.Graphic
    Accessible.name: L10n.homePreview

    Rectangle {
        id: screen
        anchors.fill: parent
        anchors.margins: 3
        radius: 19
        color: AppTheme.background
        clip: true

        Column {
            width: parent.width
            spacing: 6

            Rectangle {
                id: hero
                width: parent.width
                height: 84
                gradient: Gradient {
                    GradientStop { position: 0; color: AppTheme.alpha(AppTheme.primary, 0.55) }
                    GradientStop { position: 1; color: AppTheme.alpha(AppTheme.primary, 0.08) }
                }
                Rectangle { x: 8; y: 8; width: 30; height: 9; radius: 4.5; color: AppTheme.alpha(AppTheme.textPrimary, 0.35) }
                Rectangle { x: parent.width - 18; y: 8; width: 10; height: 10; radius: 5; color: AppTheme.alpha(AppTheme.textPrimary, 0.35) }
                Row {
                    x: 8
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 8
                    width: parent.width - 16
                    spacing: 4
                    SymbolIcon { width: 10; height: 10; anchors.verticalCenter: parent.verticalCenter; name: "play_arrow"; fill: 1; color: AppTheme.textPrimary }
                    Text {
                        objectName: "previewFeatured"
                        width: parent.width - 14
                        text: phone.featuredTitle
                        color: AppTheme.textPrimary
                        font.pixelSize: 8
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        Accessible.ignored: true
                        onTextChanged: featuredFade.restart()
                        NumberAnimation on opacity { id: featuredFade; running: false; from: 0; to: 1; duration: Motion.duration(220) }
                    }
                }
            }

            Item {
                objectName: "previewChips"
                x: 8
                width: parent.width - 16
                height: phone.showGenreChips ? 11 : 0
                clip: true
                visible: height > 0
                Behavior on height {
                    NumberAnimation { duration: Motion.duration(260); easing.type: Easing.Bezier; easing.bezierCurve: Motion.panel }
                }
                Row {
                    spacing: 4
                    Rectangle { width: 22; height: 11; radius: 5.5; color: AppTheme.alpha(AppTheme.primary, 0.75) }
                    Rectangle { width: 28; height: 11; radius: 5.5; color: AppTheme.alpha(AppTheme.textPrimary, 0.14) }
                    Rectangle { width: 28; height: 11; radius: 5.5; color: AppTheme.alpha(AppTheme.textPrimary, 0.14) }
                }
            }

            Column {
                id: rowBlocks
                objectName: "previewRows"
                x: 8
                width: parent.width - 8
                spacing: 6
                property string shownKey: phone.rowsKey
                onShownKeyChanged: rowsFade.restart()
                NumberAnimation { id: rowsFade; target: rowBlocks; property: "opacity"; from: 0.3; to: 1; duration: Motion.duration(260) }

                Repeater {
                    model: phone.rows
                    delegate: Column {
                        id: block
                        required property var modelData
                        width: rowBlocks.width
                        spacing: 3
                        Text {
                            width: parent.width - 8
                            text: block.modelData.title
                            color: AppTheme.textPrimary
                            font.pixelSize: 7
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        Row {
                            spacing: 4
                            Repeater {
                                model: 5
                                Rectangle { width: 30; height: 44; radius: 4; color: AppTheme.alpha(AppTheme.textPrimary, 0.12) }
                            }
                        }
                    }
                }
            }
        }
    }
}
