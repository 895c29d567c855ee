import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The welcome: the picture, the greeting and the free-of-charge panel, centred.
StepScroll {
    id: step
    objectName: "welcomeStep"
    centred: true

    Column {
        width: parent.width
        spacing: 18

        Reveal {
            anchors.horizontalCenter: parent.horizontalCenter
            delay: 0
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            WelcomeHero {}
        }
        Reveal {
            width: parent.width
            delay: 120
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            Text {
                width: parent.width
                text: L10n.onboardingWelcomeTitle
                color: AppTheme.textPrimary
                font.pixelSize: 30
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Reveal {
            width: parent.width
            delay: 190
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            Text {
                width: parent.width
                text: L10n.onboardingWelcomeSubtitle
                color: AppTheme.textSecondary
                font.pixelSize: 15
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
        Reveal {
            width: parent.width
            delay: 270
            duration: 560
            distance: 0.05
            honoursReduceEffects: true
            Rectangle {
                width: parent.width
                implicitHeight: freeRow.implicitHeight + 28
                radius: 18
                color: AppTheme.surfaceContainer
                border.color: AppTheme.alpha(AppTheme.outline, 0.45)
                Row {
                    id: freeRow
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 32
                    spacing: 12
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 12
                        color: AppTheme.alpha(AppTheme.primary, 0.14)
                        SymbolIcon { anchors.centerIn: parent; width: 22; height: 22; name: "redeem"; color: AppTheme.primary }
                    }
                    Column {
                        width: parent.width - 52
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text { width: parent.width; text: L10n.freeOfCharge; color: AppTheme.textPrimary; font.pixelSize: 15; font.weight: Font.Bold; wrapMode: Text.WordWrap }
                        Text { width: parent.width; text: L10n.noSubscriptionNeeded; color: AppTheme.textSecondary; font.pixelSize: 13; wrapMode: Text.WordWrap }
                    }
                }
            }
        }
    }
}
