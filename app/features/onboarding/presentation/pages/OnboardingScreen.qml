import QtQuick
import Velmora.Theme
import Velmora.Router
import Velmora.Settings
import Velmora.SettingsScreens
import Velmora.Onboarding

// The first-run guide: the flow fills narrow windows (the mobile layout); on windows wider
// than 1000 px it stands centred in a column of at most 560 px (the desktop layout).
FocusScope {
    id: screen
    objectName: "onboardingScreen"

    property RoutePage page: null
    property OnboardingFlow flow: null
    property LanguageController language: null
    property SettingsBloc settingsBloc: null
    readonly property bool desktop: width > 1000

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    MobileOnboardingScreen {
        objectName: screen.desktop ? "onboardingColumn" : "onboardingFull"
        anchors.horizontalCenter: parent.horizontalCenter
        width: screen.desktop ? Math.min(parent.width, 560) : parent.width
        height: parent.height
        focus: true
        flow: screen.flow
        language: screen.language
        settingsBloc: screen.settingsBloc
    }
}
