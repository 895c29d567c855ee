pragma ComponentBehavior: Bound
import QtQuick
import Velmora.L10n
import Velmora.Core
import Velmora.Onboarding

// The home layout step: one card per preset with the first rows it shows.
StepScroll {
    id: step
    objectName: "layoutStep"

    property OnboardingFlow flow: null

    Column {
        width: parent.width
        spacing: 12

        Reveal {
            width: parent.width
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            StepHeading { width: parent.width; title: L10n.onboardingLayoutTitle; subtitle: L10n.onboardingLayoutSubtitle }
        }
        Repeater {
            model: step.flow ? step.flow.layoutChoices : []
            delegate: Reveal {
                id: choice
                required property var modelData
                required property int index
                width: parent ? parent.width : 0
                delay: 60 + 50 * index
                duration: 560
                distance: 0.05
                honoursReduceEffects: true
                OnboardingChoiceCard {
                    objectName: "layout_" + choice.modelData.id
                    width: parent.width
                    icon: choice.modelData.icon
                    title: choice.modelData.title
                    subtitle: choice.modelData.summary
                    selected: step.flow && step.flow.cubit.homePreset === choice.modelData.id
                    onTapped: step.flow.selectPreset(choice.modelData.id)
                }
            }
        }
        Reveal {
            width: parent.width
            delay: 400
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            OnboardingNote { width: parent.width; text: L10n.onboardingLaterNote }
        }
    }
}
