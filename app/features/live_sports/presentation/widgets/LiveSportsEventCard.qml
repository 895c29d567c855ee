import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.LiveSports

// One event as a card (the whole card is one button): its poster with the live badge or start
// time, the number of feeds and the two teams' badges when both are known, then its title and
// league. A live event's card is outlined in the accent colour. As a delegate it takes the
// event list's roles.
Item {
    id: card

    required property string displayTitle
    required property bool isLive
    required property var startTime
    required property string league
    required property bool hasLeague
    required property string sport
    required property var homeTeam
    required property var homeTeamLogo
    required property var awayTeam
    required property var awayTeamLogo
    required property bool hasBothTeams
    required property var poster
    required property int streamCount
    required property var streams

    readonly property string shownTitle: displayTitle.length > 0 ? displayTitle : L10n.unknownEvent
    readonly property string sportLabel: sport.toUpperCase()

    signal tapped()

    // The event as it is now, for the feeds sheet.
    function snapshot() {
        return { displayTitle: card.shownTitle, league: card.league, hasLeague: card.hasLeague,
                 streams: card.streams }
    }

    objectName: "liveEventCard"
    Accessible.role: Accessible.Button
    Accessible.name: shownTitle
    Accessible.onPressAction: card.tapped()

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 18
        color: AppTheme.surfaceContainer
        border.width: card.isLive ? 1.5 : 1
        border.color: card.isLive ? AppTheme.primary : AppTheme.alpha(AppTheme.outline, area.containsMouse ? 0.8 : 0.35)
    }

    Item {
        id: upper
        x: 1
        y: 1
        width: parent.width - 2
        height: parent.height - lower.height - 2
        // Rounded at the top only: the image and its gradient reach under the lower area, cut here.
        clip: true

        CachedImage {
            width: parent.width
            height: parent.height + 18
            radius: 17
            source: card.poster ? card.poster : ""
            placeholderIcon: "sports"
            fallbackIcon: "sports"
            iconColor: AppTheme.alpha(AppTheme.textSecondary, 0.35)
        }

        Rectangle {
            width: parent.width
            height: parent.height + 18
            radius: 17
            gradient: Gradient {
                GradientStop { position: 0.0; color: AppTheme.alpha("black", 0.35) }
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1.0; color: AppTheme.alpha("black", 0.6) }
            }
        }

        Rectangle {
            objectName: "liveStatusBadge"
            x: 10
            y: 10
            width: status.implicitWidth + (card.isLive ? 26 : 16)
            height: 22
            radius: 11
            color: card.isLive ? "#E53935" : AppTheme.alpha("black", 0.55)
            Rectangle {
                visible: card.isLive
                x: 9
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: "white"
            }
            Text {
                id: status
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: LiveSportsText.statusLabel(card.isLive, card.startTime, L10n.language)
                color: "white"
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }

        Rectangle {
            objectName: "liveStreamCount"
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 10
            width: streamsRow.implicitWidth + 14
            height: 22
            radius: 11
            color: AppTheme.alpha("black", 0.55)
            Row {
                id: streamsRow
                anchors.centerIn: parent
                spacing: 3
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "play_arrow"
                    fill: 1
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.streamCount
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
        }

        Row {
            visible: card.hasBothTeams
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            spacing: 12
            TeamLogoBadge {
                name: card.homeTeam ? card.homeTeam : ""
                logo: card.homeTeamLogo ? card.homeTeamLogo : ""
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.versusLabel
                color: "white"
                font.pixelSize: 13
                font.weight: Font.Black
            }
            TeamLogoBadge {
                name: card.awayTeam ? card.awayTeam : ""
                logo: card.awayTeamLogo ? card.awayTeamLogo : ""
            }
        }
    }

    Item {
        id: lower
        anchors.bottom: parent.bottom
        width: parent.width
        height: 84

        Text {
            x: 12
            y: 8
            width: parent.width - 24
            text: card.shownTitle
            color: AppTheme.textPrimary
            font.pixelSize: 14
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Text {
            x: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            width: parent.width - 36 - sportText.implicitWidth
            text: card.hasLeague ? card.league : card.sportLabel
            color: AppTheme.textSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: sportText
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            text: card.sportLabel
            color: AppTheme.primary
            font.pixelSize: 11
            font.weight: Font.Bold
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
