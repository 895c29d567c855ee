import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Settings
import Velmora.Onboarding

// The language step: the interface and metadata languages and the preferred audio language,
// each changed in its sheet.
StepScroll {
    id: step
    objectName: "languageStep"

    property OnboardingCubit cubit: null
    property OnboardingFlow flow: null
    property LanguageController language: null
    // Which language the sheet is for: true for the metadata language.
    signal languageSheetRequested(bool metadata)
    signal audioSheetRequested()

    readonly property string appLocale: cubit ? cubit.appLocale : "en"
    readonly property string metadataLocale: cubit ? cubit.metadataLocale : "en"

    Column {
        width: parent.width
        spacing: 14

        Reveal {
            width: parent.width
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            StepHeading { width: parent.width; title: L10n.onboardingLanguageTitle; subtitle: L10n.onboardingLanguageSubtitle }
        }
        Reveal {
            width: parent.width
            delay: 70
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            OnboardingLanguageCard {
                objectName: "appLanguageCard"
                icon: "translate"
                title: L10n.appLanguage
                value: step.language ? step.language.nativeName(step.appLocale) : ""
                caption: step.language ? step.language.englishName(step.appLocale) : ""
                accessibleLabel: L10n.onboardingChangeLanguage + ": " + L10n.appLanguage + ", " + value
                onTapped: step.languageSheetRequested(false)
            }
        }
        Reveal {
            width: parent.width
            delay: 130
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            OnboardingLanguageCard {
                objectName: "metadataLanguageCard"
                icon: "menu_book"
                title: L10n.metadataLanguage
                value: step.language ? step.language.nativeName(step.metadataLocale) : ""
                caption: L10n.metadataLanguageCaption
                accessibleLabel: L10n.onboardingChangeLanguage + ": " + L10n.metadataLanguage + ", " + value
                onTapped: step.languageSheetRequested(true)
            }
        }
        Reveal {
            width: parent.width
            delay: 190
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            Column {
                width: parent.width
                spacing: 8
                Text {
                    text: L10n.playbackAudioSection.toUpperCase()
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    font.letterSpacing: 1.4
                }
                OnboardingLanguageCard {
                    objectName: "audioLanguageCard"
                    audio: true
                    icon: "music_note"
                    title: L10n.preferredAudioLanguage
                    value: step.flow ? step.flow.audioLanguageLabel : ""
                    caption: L10n.onboardingAudioLanguageCaption
                    accessibleLabel: L10n.onboardingChangeLanguage + ": " + L10n.preferredAudioLanguage + ", " + value
                    onTapped: step.audioSheetRequested()
                }
            }
        }
        Reveal {
            width: parent.width
            delay: 240
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            OnboardingNote { width: parent.width; text: L10n.onboardingLaterNote }
        }
    }
}
