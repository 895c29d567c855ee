pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Router
import Velmora.Settings
import Velmora.SettingsScreens

// "/library/settings/language": the interface language and the language of catalogue texts,
// each picked from the language sheet. The tiles show what SettingsBloc holds, so they change
// once it has stored a choice.
FocusScope {
    id: screen
    objectName: "languageSettingsScreen"

    property RoutePage page: null
    property LanguageController language: null
    property SettingsBloc settingsBloc: null
    property QtObject versionBloc: null
    property QtObject libraryBloc: null
    property QtObject watchlistBloc: null

    readonly property string appLocale: settingsBloc ? settingsBloc.appLocale : "en"
    readonly property string metadataLocale: settingsBloc ? settingsBloc.metadataLocale : "en"
    readonly property real contentWidth: Math.min(width - (width > 1000 ? 48 : 32), 720)

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    SettingsTopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        title: L10n.language_
        backdrop: scroller
        onBackRequested: Router.pop()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: topBar.height
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        Column {
            id: column
            x: (scroller.width - width) / 2
            y: 8
            width: screen.contentWidth
            spacing: 28

            Reveal {
                width: parent.width
                delay: 0
                distance: 0.05
                honoursReduceEffects: true
                Column {
                    width: parent.width
                    spacing: 10
                    SettingsSectionHeader { width: parent.width; leftPadding: 4; text: L10n.appLanguage }
                    SettingsCard {
                        width: parent.width
                        SettingsTile {
                            objectName: "appLanguageTile"
                            icon: "translate"
                            title: L10n.appLanguage
                            subtitle: screen.language ? screen.language.nativeName(screen.appLocale) : ""
                            onTapped: screen.openSheet(L10n.appLanguage, "", screen.appLocale,
                                                       code => screen.language.chooseAppLanguage(code))
                        }
                    }
                }
            }

            Reveal {
                width: parent.width
                delay: 80
                distance: 0.05
                honoursReduceEffects: true
                Column {
                    width: parent.width
                    spacing: 10
                    SettingsSectionHeader { width: parent.width; leftPadding: 4; text: L10n.metadataLanguage }
                    SettingsCard {
                        width: parent.width
                        SettingsTile {
                            objectName: "metadataLanguageTile"
                            icon: "language"
                            title: L10n.metadataLanguage
                            subtitle: screen.language ? screen.language.nativeName(screen.metadataLocale) : ""
                            onTapped: screen.openSheet(L10n.metadataLanguage, L10n.metadataLanguageCaption,
                                                       screen.metadataLocale,
                                                       code => screen.language.chooseMetadataLanguage(code))
                        }
                    }
                    Text {
                        width: parent.width
                        leftPadding: 4
                        rightPadding: 4
                        text: L10n.metadataFallbackNote
                        color: AppTheme.alpha(AppTheme.textSecondary, 0.85)
                        font.pixelSize: 12
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }

    function openSheet(title, caption, current, chosen) {
        const sheet = languageSheet.createObject(screen, {
            title: title, caption: caption, current: current, locales: screen.language ? screen.language.locales : []
        })
        sheet.chosen.connect(chosen)
        sheet.closed.connect(() => sheet.destroy())
        sheet.open()
        return sheet
    }

    Component { id: languageSheet; LanguageSheet {} }
}
