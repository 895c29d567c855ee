pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Router
import Velmora.SettingsScreens
import Velmora.Home

// "/library/settings/home-customization": presets, the featured row, the genre chips and the
// eighteen rows (switched on and off, reordered by dragging), with a summary and a preview on
// top. Every edit takes effect at once: the controller stores it and tells the home feed.
FocusScope {
    id: screen
    objectName: "homeCustomizationScreen"

    property RoutePage page: null
    property HomeCustomizationController controller: null
    property QtObject settingsBloc: null

    readonly property real contentWidth: Math.min(width - (width > 1000 ? 48 : 0), 720)

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    SettingsTopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        title: L10n.homeCustomization
        backdrop: scroller
        onBackRequested: {
            if (!Router.pop())
                Router.go("/")
        }
    }

    Flickable {
        id: scroller
        objectName: "homeCustomizationList"
        anchors.fill: parent
        anchors.topMargin: topBar.height
        contentWidth: width
        contentHeight: body.implicitHeight + 40
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        Column {
            id: body
            x: (scroller.width - width) / 2
            y: 8
            width: screen.contentWidth
            spacing: 16

            Reveal {
                x: 20
                width: parent.width - 40
                delay: 50
                duration: 600
                curve: Motion.panel
                honoursReduceEffects: true
                HomeOverviewCard {
                    objectName: "overviewCard"
                    width: parent.width
                    enabledCount: screen.controller.enabledCount
                    rowCount: screen.controller.rowCount
                    presetTitle: screen.controller.presetTitle
                    featuredTitle: screen.controller.featuredTitle
                    showGenreChips: screen.controller.showGenreChips
                    previewRows: screen.controller.previewRows
                    previewKey: screen.controller.previewKey
                }
            }

            Reveal {
                x: 20
                width: parent.width - 40
                delay: 100
                duration: 600
                curve: Motion.panel
                honoursReduceEffects: true
                SettingsSectionHeader { width: parent.width; text: L10n.homePreset; note: L10n.presetReadOnlyNote }
            }

            Reveal {
                width: parent.width
                height: 44
                delay: 130
                duration: 600
                curve: Motion.panel
                honoursReduceEffects: true
                ListView {
                    objectName: "presetChips"
                    width: parent.width
                    height: 44
                    orientation: ListView.Horizontal
                    spacing: 8
                    leftMargin: 20
                    rightMargin: 20
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: screen.controller.presets
                    delegate: PresetChip {
                        required property var modelData
                        objectName: "preset_" + modelData.id
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        text: modelData.title
                        selected: modelData.id === screen.controller.preset
                        onTapped: screen.controller.selectPreset(modelData.id)
                    }
                }
            }

            Reveal {
                x: 20
                width: parent.width - 40
                delay: 160
                duration: 600
                curve: Motion.panel
                honoursReduceEffects: true
                SettingsCard {
                    width: parent.width
                    SettingsTile {
                        objectName: "featuredTile"
                        icon: "view_carousel"
                        title: L10n.featuredList
                        subtitle: screen.controller.featuredTitle
                        showChevron: false
                        onTapped: screen.openFeaturedSheet()
                        SymbolIcon {
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            name: "keyboard_arrow_down"
                            color: AppTheme.textSecondary
                        }
                    }
                }
            }

            Reveal {
                x: 20
                width: parent.width - 40
                delay: 190
                duration: 600
                curve: Motion.panel
                honoursReduceEffects: true
                SettingsCard {
                    width: parent.width
                    Item {
                        objectName: "genreChipsTile"
                        width: parent.width
                        height: 66
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: L10n.genreChips
                        Accessible.checkable: true
                        Accessible.checked: screen.controller.showGenreChips
                        Accessible.onToggleAction: screen.controller.setShowGenreChips(!screen.controller.showGenreChips)
                        Accessible.onPressAction: screen.controller.setShowGenreChips(!screen.controller.showGenreChips)

                        Pressable {
                            anchors.fill: parent
                            pressedScale: 0.99
                            haptics: false
                            honoursReduceEffects: true
                            IconBadge { id: chipsBadge; x: 16; anchors.verticalCenter: parent.verticalCenter; icon: "category" }
                            Text {
                                anchors.left: chipsBadge.right
                                anchors.leftMargin: 14
                                anchors.right: chipsSwitch.left
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                text: L10n.genreChips
                                color: AppTheme.textPrimary
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }
                            SettingsSwitch {
                                id: chipsSwitch
                                anchors.right: parent.right
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                interactive: false
                                checked: screen.controller.showGenreChips
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: screen.controller.setShowGenreChips(!screen.controller.showGenreChips)
                            }
                        }
                    }
                }
            }

            Reveal {
                x: 20
                width: parent.width - 40
                delay: 220
                duration: 600
                curve: Motion.panel
                honoursReduceEffects: true
                SettingsSectionHeader { width: parent.width; text: L10n.reorderLists; note: L10n.reorderListsDescription }
            }

            HomeRowList {
                x: 20
                width: parent.width - 40
                model: screen.controller.rows
                flickable: scroller
                onToggleRequested: (rowId, enabled) => screen.controller.toggle(rowId, enabled)
                onDropped: (from, dropIndex) => screen.controller.reorder(from, dropIndex)
            }

            SettingsCard {
                x: 20
                width: parent.width - 40
                SettingsTile {
                    objectName: "resetTile"
                    icon: "restart_alt"
                    title: L10n.resetToDefaults
                    showChevron: false
                    haptics: false
                    onTapped: screen.controller.reset()
                }
            }
        }
    }

    function openFeaturedSheet() {
        const sheet = featuredSheet.createObject(screen, {
            choices: screen.controller.featuredChoices(), featured: screen.controller.featured
        })
        sheet.chosen.connect(rowId => screen.controller.selectFeatured(rowId))
        sheet.closed.connect(() => sheet.destroy())
        sheet.open()
    }

    Component { id: featuredSheet; FeaturedSelectorSheet {} }
}
