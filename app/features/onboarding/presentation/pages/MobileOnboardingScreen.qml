pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Settings
import Velmora.SettingsScreens
import Velmora.Onboarding

// The flow: the top bar (progress dots, skip), the step, and the bottom bar (back, the main
// button). Steps slide in from the side they come from; the back key goes a step back.
FocusScope {
    id: screen
    objectName: "mobileOnboardingScreen"

    property OnboardingFlow flow: null
    property LanguageController language: null
    property SettingsBloc settingsBloc: null
    readonly property OnboardingCubit cubit: flow ? flow.cubit : null
    readonly property int step: cubit ? cubit.step : 0
    // The step the step area shows (it follows `step` with a transition).
    property int shownStep: -1

    focus: true
    Keys.onEscapePressed: event => { screen.flow.back(); event.accepted = true }
    Keys.onBackPressed: event => { screen.flow.back(); event.accepted = true }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    OnboardingTopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        step: screen.step
        completing: screen.cubit ? screen.cubit.isCompleting : false
        onSkipRequested: screen.flow.finish()
    }

    StackView {
        id: steps
        objectName: "onboardingSteps"
        anchors.top: topBar.bottom
        anchors.bottom: bottomBar.top
        anchors.left: parent.left
        anchors.right: parent.right
        clip: true

        readonly property real shift: width * 0.06 * (screen.flow && screen.flow.forward ? 1 : -1)
        replaceEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.duration(380); easing.type: Easing.OutCubic }
                NumberAnimation { property: "x"; from: steps.shift; to: 0; duration: Motion.duration(380); easing.type: Easing.OutCubic }
            }
        }
        replaceExit: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.duration(380); easing.type: Easing.OutCubic }
                NumberAnimation { property: "x"; from: 0; to: -steps.shift; duration: Motion.duration(380); easing.type: Easing.OutCubic }
            }
        }

        function stepComponent(index) {
            return [welcomeStep, languageStep, layoutStep, recommendationsStep][index]
        }
    }

    Component.onCompleted: {
        shownStep = step
        steps.push(steps.stepComponent(step), {}, StackView.Immediate)
    }

    // The flow tells of every new state of its state machine.
    Connections {
        target: screen.flow
        function onChoicesChanged() {
            if (screen.shownStep === screen.step)
                return
            screen.shownStep = screen.step
            steps.replace(steps.stepComponent(screen.step), {},
                          Motion.disableAnimations ? StackView.Immediate : StackView.Transition)
        }
    }

    OnboardingBottomBar {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        step: screen.step
        label: screen.flow ? screen.flow.mainButtonLabel : ""
        completing: screen.cubit ? screen.cubit.isCompleting : false
        onBackRequested: screen.flow.back()
        onNextRequested: screen.flow.next()
    }

    Component { id: welcomeStep; WelcomeStep {} }
    Component {
        id: languageStep
        LanguageStep {
            cubit: screen.cubit
            flow: screen.flow
            language: screen.language
            onLanguageSheetRequested: metadata => screen.openLanguageSheet(metadata)
            onAudioSheetRequested: screen.openAudioSheet()
        }
    }
    Component {
        id: layoutStep
        LayoutStep {
            flow: screen.flow
        }
    }
    Component {
        id: recommendationsStep
        RecommendationsStep {
            flow: screen.flow
        }
    }

    // The language sheet for one of the two languages; it sends the choice itself.
    function openLanguageSheet(metadata) {
        Haptics.lightImpact()
        const current = screen.settingsBloc ? (metadata ? screen.settingsBloc.metadataLocale : screen.settingsBloc.appLocale) : "en"
        const sheet = languageSheet.createObject(screen, {
            title: L10n.language_,
            header: metadata ? L10n.metadataLanguage : L10n.appLanguage,
            caption: metadata ? L10n.metadataLanguageCaption : "",
            note: metadata ? L10n.metadataFallbackNote : "",
            current: current,
            locales: screen.language ? screen.language.locales : []
        })
        sheet.chosen.connect(code => metadata ? screen.language.chooseMetadataLanguage(code)
                                              : screen.language.chooseAppLanguage(code))
        sheet.closed.connect(() => sheet.destroy())
        sheet.open()
    }
    function openAudioSheet() {
        Haptics.lightImpact()
        const sheet = audioSheet.createObject(screen, { settingsBloc: screen.settingsBloc, choices: screen.flow.audioChoices() })
        sheet.closed.connect(() => sheet.destroy())
        sheet.open()
    }

    Component { id: languageSheet; LanguageSheet {} }
    Component { id: audioSheet; AudioLanguageSheet {} }
}
