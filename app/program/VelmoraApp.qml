import QtQuick
import Velmora.Theme
import Velmora.App
import Velmora.Router
import Velmora.L10n
import Velmora.Settings

// The root of desktop and mobile sessions: theme and interface language follow the settings
// (their initial values until the settings state machine is built: dark, Neon Green, English).
FocusScope {
    id: app
    objectName: "velmoraApp"

    readonly property string title: "Velmora"
    readonly property alias providers: providers
    // The settings state machine, made with the root (it gets LoadSettings at creation).
    readonly property SettingsBloc settings: providers.read("SettingsBloc") as SettingsBloc
    readonly property string language: settings ? settings.appLocale : "en"
    function _applyLanguage() {
        L10n.language = language
        Qt.uiLanguage = language
    }
    onLanguageChanged: _applyLanguage()
    readonly property string themeSetting: settings ? settings.theme : "Dark"
    SystemPalette { id: systemPalette }
    // "System Default" follows the platform's brightness; anything but "Dark" is light.
    readonly property bool dark: themeSetting === "Dark"
                                 || (themeSetting === "System Default" && systemPalette.window.hslLightness < 0.5)
    readonly property string accentName: settings ? settings.accentColorName : "Neon Green"
    readonly property color accentColor: settings ? settings.accentColorValue : AppTheme.accentColor(accentName)
    function _applyTheme() { AppTheme.update(dark, accentColor) }
    onDarkChanged: _applyTheme()
    onAccentColorChanged: _applyTheme()
    Component.onCompleted: {
        _applyTheme()
        _applyLanguage()
    }

    AppProviders {
        id: providers
        tv: false
    }

    AppPageChain {
        anchors.fill: parent
        focus: true
        providers: providers
    }
}
