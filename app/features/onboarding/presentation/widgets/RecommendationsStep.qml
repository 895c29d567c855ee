import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Onboarding

// The last step: AI recommendations on or off.
StepScroll {
    id: step
    objectName: "recommendationsStep"

    property OnboardingFlow flow: null
    readonly property bool aiOn: step.flow ? step.flow.cubit.aiRecommendationsEnabled : true

    Column {
        width: parent.width
        spacing: 12

        Reveal {
            width: parent.width
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            StepHeading { width: parent.width; title: L10n.onboardingRecommendationsTitle; subtitle: L10n.onboardingRecommendationsSubtitle }
        }
        Reveal {
            width: parent.width
            delay: 70
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            OnboardingChoiceCard {
                objectName: "aiYesCard"
                icon: "wand_stars"
                title: L10n.onboardingRecommendationsYesTitle
                subtitle: L10n.onboardingRecommendationsYesSubtitle
                selected: step.aiOn
                onTapped: step.flow.selectAi(true)
            }
        }
        Reveal {
            width: parent.width
            delay: 130
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            OnboardingChoiceCard {
                objectName: "aiNoCard"
                icon: "explore"
                title: L10n.onboardingRecommendationsNoTitle
                subtitle: L10n.onboardingRecommendationsNoSubtitle
                selected: !step.aiOn
                onTapped: step.flow.selectAi(false)
            }
        }
        Reveal {
            width: parent.width
            delay: 190
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            OnboardingNote { width: parent.width; text: L10n.onboardingRecommendationsNote }
        }
    }
}
