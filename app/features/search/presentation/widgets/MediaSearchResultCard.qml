pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Search

// One result of the typing screen: for a person the round-avatar card with the "Actor" badge,
// for a title a card with its poster, title, type badge, year, rating and overview. A tap
// anywhere on it reports it.
Pressable {
    id: card

    property var record: ({})
    readonly property bool person: record.media_type === "person"
    readonly property string cardTitle: MediaTiles.title(record)
    readonly property string overview: record.overview ? record.overview : ""
    // "" when no vote gave a rating.
    readonly property string rating: MediaTiles.rating(record)

    signal tapped()

    objectName: person ? "actorSearchResultCard" : "mediaSearchResultCard"
    implicitHeight: person ? 76 : 111
    pressedScale: 0.98
    Accessible.role: Accessible.Button
    Accessible.name: cardTitle.length > 0 ? cardTitle : (person ? L10n.unknownActor : L10n.untitled)
    Accessible.onPressAction: card.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppTheme.surfaceContainer
        border.width: 1
        border.color: area.containsMouse ? AppTheme.alpha(AppTheme.primary, 0.5) : AppTheme.alpha(AppTheme.outline, 0.3)
    }

    // A title: poster and text column.
    CachedImage {
        id: poster
        visible: !card.person
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 65
        height: 95
        radius: 11
        source: card.person ? "" : MediaTiles.imagePath(card.record, "poster_path")
        tmdbSize: "w500"
        decodeWidth: 200
        placeholderIcon: ""
        fallbackIcon: "movie"
    }

    Column {
        visible: !card.person
        anchors.left: poster.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            width: parent.width
            text: card.cardTitle.length > 0 ? card.cardTitle : L10n.untitled
            color: AppTheme.textPrimary
            font.pixelSize: 15
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Row {
            spacing: 6

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: typeLabel.implicitWidth + 12
                height: typeLabel.implicitHeight + 4
                radius: 6
                color: AppTheme.alpha(AppTheme.primary, 0.16)
                Text {
                    id: typeLabel
                    anchors.centerIn: parent
                    text: SearchExplore.mediaTypeLabel(card.record.media_type || "movie", L10n.language)
                    color: AppTheme.primary
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: year.visible
                text: "•"
                color: AppTheme.textSecondary
                font.pixelSize: 12
            }
            Text {
                id: year
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: MediaTiles.year(card.record)
                color: AppTheme.textSecondary
                font.pixelSize: 12
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: card.rating.length > 0
                text: "•"
                color: AppTheme.textSecondary
                font.pixelSize: 12
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: card.rating.length > 0
                width: 13
                height: 13
                name: "star"
                fill: 1
                color: "#F5C518"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: card.rating.length > 0
                text: card.rating
                color: AppTheme.textSecondary
                font.pixelSize: 12
            }
        }

        Text {
            width: parent.width
            text: card.overview.length > 0 ? card.overview : L10n.noSynopsisAvailable
            color: AppTheme.alpha(AppTheme.textSecondary, 0.9)
            font.pixelSize: 13
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    // A person: round avatar, name, badge and chevron.
    CachedImage {
        id: avatar
        visible: card.person
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 56
        radius: 28
        source: card.person ? MediaTiles.imagePath(card.record, "poster_path") : ""
        tmdbSize: "w185"
        decodeWidth: 180
        placeholderIcon: ""
        fallbackIcon: "person"
    }

    Column {
        visible: card.person
        anchors.left: avatar.right
        anchors.leftMargin: 14
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            width: parent.width
            text: card.cardTitle.length > 0 ? card.cardTitle : L10n.unknownActor
            color: AppTheme.textPrimary
            font.pixelSize: 15
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            width: actor.implicitWidth + 12
            height: actor.implicitHeight + 4
            radius: 6
            color: AppTheme.alpha(AppTheme.primary, 0.16)
            Text {
                id: actor
                anchors.centerIn: parent
                text: L10n.actorLabel
                color: AppTheme.primary
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }
    }

    SymbolIcon {
        id: chevron
        visible: card.person
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        name: "chevron_right"
        color: AppTheme.textSecondary
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
