pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Router
import Velmora.Services
import Velmora.Settings
import Velmora.VersionManager
import Velmora.LibraryStore
import Velmora.WatchlistStore
import Velmora.SettingsScreens

// "/library/settings": every preference in eight sections. Each change goes to SettingsBloc,
// and the tiles show what it holds; the page is also the door to the language and home
// pages, the backup and storage sheets, the update check, the community and the site.
FocusScope {
    id: screen
    objectName: "settingsScreen"

    property RoutePage page: null
    property SettingsBloc settingsBloc: null
    property VersionBloc versionBloc: null
    property OfflineTitles downloads: null
    property LibraryBloc libraryBloc: null
    property WatchlistBloc watchlistBloc: null

    readonly property bool wide: width > 1000
    readonly property real contentWidth: Math.min(width - (wide ? 48 : 32), 720)
    readonly property alias snackBar: snack

    SettingsScreenModel {
        id: model
        settingsBloc: screen.settingsBloc
        versionBloc: screen.versionBloc
        onUpdateFeedback: (message, icon) => snack.show(message, icon)
    }

    Component.onCompleted: model.measureStorage()

    Rectangle {
        id: background
        anchors.fill: parent
        color: AppTheme.background
    }

    SettingsTopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        title: L10n.settingsTitle
        backdrop: scroller
        onBackRequested: Router.pop()
    }

    Flickable {
        id: scroller
        objectName: "settingsList"
        anchors.fill: parent
        anchors.topMargin: topBar.height
        contentWidth: width
        contentHeight: sections.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        Column {
            id: sections
            x: (scroller.width - width) / 2
            y: 8
            width: screen.contentWidth
            spacing: 28

            SettingsSection {
                order: 0
                title: L10n.appearanceSection
                SettingsTile {
                    objectName: "themeTile"
                    icon: "palette"
                    title: L10n.theme
                    subtitle: model.themeLabel
                    onTapped: screen.openChoice(L10n.theme, "theme", screen.settingsBloc.theme,
                                                value => screen.settingsBloc.changeTheme(value))
                }
                SettingsTile {
                    objectName: "accentTile"
                    divider: true
                    icon: "colorize"
                    title: L10n.accentColor
                    subtitle: model.accentLabel
                    onTapped: screen.openSheet(choiceSheet, {
                        title: L10n.accentColor, options: model.accentOptions(),
                        current: screen.settingsBloc.accentColorName
                    }, value => screen.settingsBloc.changeAccentColor(value))
                }
                SettingsTile {
                    objectName: "languageTile"
                    divider: true
                    icon: "translate"
                    title: L10n.language_
                    subtitle: model.languageSubtitle
                    onTapped: Router.pushNamed("Language Settings")
                }
            }

            SettingsSection {
                order: 1
                title: L10n.playbackServersSection
                SettingsTile {
                    objectName: "serverTile"
                    icon: "play_circle"
                    title: L10n.preferredServer
                    subtitle: model.preferredServerLabel
                    onTapped: screen.openChoice(L10n.preferredServer, "server", screen.settingsBloc.preferredServer,
                                                value => screen.settingsBloc.changePreferredServer(value))
                }
                SettingsTile {
                    objectName: "audioTile"
                    divider: true
                    icon: "language"
                    title: L10n.preferredAudioLanguage
                    subtitle: model.audioLanguageLabel
                    onTapped: screen.openChoice(L10n.preferredAudioLanguage, "audio",
                                                screen.settingsBloc.preferredAudioLanguage,
                                                value => screen.settingsBloc.changePreferredAudioLanguage(value))
                }
                SettingsSwitchTile {
                    objectName: "pauseOnFocusLossTile"
                    divider: true
                    icon: "pause_presentation"
                    title: L10n.pauseOnFocusLoss
                    subtitle: L10n.pauseOnFocusLossSubtitle
                    checked: screen.settingsBloc ? screen.settingsBloc.pauseOnFocusLossEnabled : true
                    onToggled: value => screen.settingsBloc.togglePauseOnFocusLoss(value)
                }
            }

            SettingsSection {
                order: 2
                title: L10n.downloadsSection
                SettingsSwitchTile {
                    objectName: "mobileDataTile"
                    icon: "signal_cellular_alt"
                    title: L10n.useMobileDataForDownloads
                    subtitle: L10n.useMobileDataForDownloadsSubtitle
                    checked: screen.settingsBloc ? screen.settingsBloc.mobileDataForDownloadsEnabled : true
                    onToggled: value => screen.settingsBloc.toggleMobileDataForDownloads(value)
                }
                SettingsSwitchTile {
                    objectName: "downloadSubtitlesTile"
                    divider: true
                    icon: "subtitles"
                    title: L10n.downloadSubtitles
                    subtitle: L10n.downloadSubtitlesSubtitle
                    checked: screen.settingsBloc ? screen.settingsBloc.downloadSubtitlesEnabled : false
                    onToggled: value => screen.settingsBloc.toggleDownloadSubtitles(value)
                }
            }

            SettingsSection {
                order: 3
                title: L10n.contentDiscoverySection
                SettingsSwitchTile {
                    objectName: "externalServersTile"
                    icon: "web"
                    title: L10n.externalWebServers
                    subtitle: L10n.externalWebServersSubtitle
                    checked: screen.settingsBloc ? screen.settingsBloc.externalServersEnabled : false
                    onToggled: value => screen.settingsBloc.toggleExternalServers(value)
                }
                SettingsTile {
                    objectName: "homeCustomizationTile"
                    divider: true
                    icon: "dashboard_customize"
                    title: L10n.homeCustomization
                    subtitle: L10n.homeCustomizationDescription
                    onTapped: Router.pushNamed("Home Customization")
                }
                SettingsSwitchTile {
                    objectName: "aiRecommendationsTile"
                    divider: true
                    icon: "wand_stars"
                    title: L10n.aiRecommendations
                    subtitle: L10n.aiRecommendationsSubtitle
                    checked: screen.settingsBloc ? screen.settingsBloc.aiRecommendationsEnabled : true
                    onToggled: value => screen.settingsBloc.toggleAiRecommendations(value)
                }
            }

            SettingsSection {
                order: 4
                title: L10n.storagePrivacySection
                SettingsTile {
                    objectName: "storageTile"
                    icon: "folder"
                    title: L10n.manageStorage
                    subtitle: model.storageSubtitle
                    onTapped: screen.openSheet(storageSheet, { downloads: screen.downloads, snackBar: snack },
                                               null, () => { if (model) model.measureStorage() })
                }
                SettingsTile {
                    objectName: "autoDeleteTile"
                    divider: true
                    icon: "auto_delete"
                    title: L10n.autoDeleteHistory
                    subtitle: model.autoDeleteLabel
                    onTapped: screen.openChoice(L10n.autoDeleteWatchHistory, "autoDelete", screen.settingsBloc.autoDelete,
                                                value => screen.settingsBloc.changeAutoDelete(value))
                }
                SettingsTile {
                    objectName: "backupTile"
                    divider: true
                    icon: "backup"
                    title: L10n.backupRestore
                    subtitle: L10n.backupRestoreSubtitle
                    onTapped: screen.openSheet(backupSheet, {
                        snackBar: snack, libraryBloc: screen.libraryBloc, watchlistBloc: screen.watchlistBloc,
                        settingsBloc: screen.settingsBloc
                    })
                }
            }

            SettingsSection {
                order: 5
                title: L10n.communitySupportSection
                SettingsTile {
                    objectName: "communityTile"
                    icon: "send"
                    title: L10n.joinCommunity
                    subtitle: L10n.joinCommunitySubtitle
                    onTapped: {
                        Haptics.mediumImpact()
                        CommunitySheet.showTelegramBottomSheet(screen)
                    }
                }
                SettingsTile {
                    objectName: "websiteTile"
                    divider: true
                    icon: "public"
                    title: L10n.officialWebsite
                    subtitle: L10n.officialWebsiteSubtitle
                    onTapped: model.openWebsite()
                }
                SettingsTile {
                    objectName: "shareTile"
                    divider: true
                    icon: "share"
                    title: L10n.shareVelmora
                    subtitle: L10n.shareVelmoraSubtitle
                    onTapped: AppShareService.app()
                }
            }

            SettingsSection {
                order: 6
                title: L10n.appUpdatesSection
                SettingsSwitchTile {
                    objectName: "automaticUpdatesTile"
                    icon: "sync"
                    title: L10n.automaticUpdates
                    subtitle: L10n.automaticUpdatesSubtitle
                    checked: screen.settingsBloc ? screen.settingsBloc.automaticUpdateChecksEnabled : true
                    onToggled: value => screen.settingsBloc.toggleAutomaticUpdateChecks(value)
                }
                SettingsTile {
                    objectName: "updateTile"
                    divider: true
                    icon: model.checkingForUpdates ? "hourglass_empty" : "system_update_alt"
                    title: model.updateTitle
                    subtitle: model.updateSubtitle
                    showChevron: !model.checkingForUpdates
                    actionable: !model.checkingForUpdates
                    onTapped: model.checkForUpdates()
                }
            }

            SettingsSection {
                order: 7
                title: L10n.aboutSection
                SettingsTile {
                    objectName: "versionTile"
                    icon: "info"
                    title: L10n.version
                    subtitle: model.appVersionText
                    showChevron: false
                    actionable: false
                }
            }
        }
    }

    // Opens a sheet; `chosen` receives its choice, `closed` runs when it has closed.
    function openSheet(component, properties, chosen, closed) {
        const sheet = component.createObject(screen, properties)
        if (chosen)
            sheet.chosen.connect(chosen)
        sheet.closed.connect(() => {
            if (closed)
                closed()
            // Also closed while the screen itself goes: then the sheet goes with it.
            if (sheet && sheet.destroy)
                sheet.destroy()
        })
        sheet.open()
        return sheet
    }
    // The choice sheet of one option list, with the value current when the tile was tapped.
    function openChoice(title, options, current, chosen) {
        return openSheet(choiceSheet, { title: title, options: model.options(options), current: current }, chosen)
    }

    Component { id: choiceSheet; ChoiceSheet {} }
    Component { id: storageSheet; StorageManagerSheet {} }
    Component { id: backupSheet; BackupRestoreSheet {} }

    SnackBar { id: snack }
}
