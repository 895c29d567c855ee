import QtQuick
import Velmora.Theme
import Velmora.App
import Velmora.Router

// The root of TV-like sessions: fixed dark theme with the Neon Green accent, the platform's
// language among the supported ones (English otherwise), and its own set of providers.
FocusScope {
    id: app
    objectName: "tvApp"

    readonly property string title: "Velmora"
    readonly property bool dark: true
    readonly property alias providers: providers
    readonly property string language: Qt.uiLanguage

    // The palette components read directly: dark with the Neon Green accent.
    Component.onCompleted: AppTheme.update(true, AppTheme.accentColor("Neon Green"))

    AppProviders {
        id: providers
        tv: true
    }

    AppPageChain {
        anchors.fill: parent
        focus: true
        providers: providers
    }
}
