import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n

// The card a recommendation row shows while its titles are on their way: a sparkle badge,
// "Personalizing your feed…" and a bar whose accent highlight sweeps across once every
// 1.8 seconds (standing still with reduced effects). `desktop` takes the larger measures.
Item {
    id: card

    property bool desktop: false
    property real sideMargin: desktop ? 48 : 0

    readonly property real _padX: desktop ? 24 : 20
    readonly property real _padY: desktop ? 20 : 16
    readonly property real _icon: desktop ? 24 : 20
    readonly property real _badgePadding: desktop ? 10 : 8
    readonly property real _gap: desktop ? 18 : 16
    readonly property real _textSize: desktop ? 16 : 14.5
    readonly property real _barGap: desktop ? 12 : 10
    readonly property real _barHeight: desktop ? 7 : 6

    objectName: "recommendationPlaceholder"
    implicitHeight: panel.height
    Accessible.role: Accessible.StaticText
    Accessible.name: L10n.personalizingYourFeed

    ShimmerClock {
        id: clock
        period: 1800
    }

    Rectangle {
        id: panel
        x: card.sideMargin
        width: card.width - 2 * card.sideMargin
        height: Math.max(badge.height, text.implicitHeight + card._barGap + card._barHeight) + 2 * card._padY
        radius: 16
        color: AppTheme.surfaceContainer
        border.width: 1
        border.color: AppTheme.alpha(AppTheme.outline, 0.4)

        Rectangle {
            id: badge
            x: card._padX
            anchors.verticalCenter: parent.verticalCenter
            width: card._icon + 2 * card._badgePadding
            height: width
            radius: width / 2
            color: AppTheme.alpha(AppTheme.primary, 0.15)

            SymbolIcon {
                anchors.centerIn: parent
                width: card._icon
                height: width
                name: "flare"
                color: AppTheme.primary
            }
        }

        Column {
            anchors.left: badge.right
            anchors.leftMargin: card._gap
            anchors.right: parent.right
            anchors.rightMargin: card._padX
            anchors.verticalCenter: parent.verticalCenter
            spacing: card._barGap

            Text {
                id: text
                width: parent.width
                text: L10n.personalizingYourFeed
                color: AppTheme.textPrimary
                font.pixelSize: card._textSize
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }

            Item {
                id: bar
                objectName: "sweepBar"
                width: parent.width
                height: card._barHeight
                clip: true
                readonly property bool sweeping: clock.running

                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: AppTheme.surfaceElevated
                }
                // The highlight: elevated, accent, elevated across one bar width, moving from
                // one width left of the bar to one width right of it.
                Rectangle {
                    x: Effects.shimmerOffset(clock.t, bar.width)
                    width: bar.width
                    height: bar.height
                    radius: 4
                    visible: bar.sweeping
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: AppTheme.surfaceElevated }
                        GradientStop { position: 0.5; color: AppTheme.alpha(AppTheme.primary, 0.8) }
                        GradientStop { position: 1; color: AppTheme.surfaceElevated }
                    }
                }
            }
        }
    }
}
