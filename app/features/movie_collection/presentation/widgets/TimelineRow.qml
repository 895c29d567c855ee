pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// One film of the watch-order timeline: the rail with its numbered node (a check once
// watched; the rail turns to the accent along watched films) and the card with the poster,
// title, year and rating, and the status chips. Outside TV a tap opens the film; on TV the row
// is a focusable item (select opens it) with a bright border while focused.
Item {
    id: row

    // Roles of the timeline model.
    required property int movieId
    required property string title
    required property string posterUrl
    required property string meta
    required property int number
    required property bool isFirst
    required property bool isLast
    required property bool isHighlighted
    required property bool isWatched
    required property bool isNextUp
    required property bool previousWatched
    required property var chips
    required property var record

    // "mobile", "desktop" or "tv".
    property string form: "mobile"
    property bool reduceEffects: false
    // The entrance's delay in ms, or -1: shown in place at once.
    property int entranceDelay: -1
    readonly property bool tv: form === "tv"
    readonly property bool focusedLook: tv && activeFocus
    readonly property real railWidth: tv ? 56 : form === "desktop" ? 46 : 40
    readonly property real nodeSize: tv ? 36 : form === "desktop" ? 32 : 30
    readonly property real posterWidth: tv ? 80 : form === "desktop" ? 66 : 56
    readonly property real posterHeight: tv ? 116 : form === "desktop" ? 96 : 82
    readonly property real gap: tv || form === "desktop" ? 8 : 6
    readonly property real padding: tv ? 16 : form === "desktop" ? 12 : 10
    readonly property int colourMs: reduceEffects ? 0 : 280

    signal opened(var record)

    objectName: "timelineRow_" + movieId
    implicitHeight: tv ? 166 : card.implicitHeight + 2 * gap
    Accessible.role: Accessible.Button
    Accessible.name: title.length > 0 ? title : L10n.untitled
    Accessible.onPressAction: row.opened(row.record)
    RemoteFocus.focusable: tv
    RemoteFocus.highlight: false
    RemoteFocus.onActivated: row.opened(row.record)

    Reveal {
    width: row.width
    height: row.height
    delay: Math.max(0, row.entranceDelay)
    allowMotion: row.entranceDelay >= 0

    Item {
    width: row.width
    height: row.height

    // The rail: the segment above the node, the node, the segment below.
    Item {
        id: rail
        width: row.railWidth
        height: row.height

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 2
            height: node.y
            visible: !row.isFirst
            color: row.previousWatched ? AppTheme.alpha(AppTheme.primary, 0.55) : AppTheme.alpha(AppTheme.outline, 0.6)
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: node.y + node.height
            width: 2
            height: row.height - y
            visible: !row.isLast
            color: row.isWatched ? AppTheme.alpha(AppTheme.primary, 0.55) : AppTheme.alpha(AppTheme.outline, 0.6)
        }

        Rectangle {
            id: node
            objectName: "timelineNode"
            anchors.centerIn: parent
            width: row.nodeSize
            height: width
            radius: width / 2
            readonly property bool accent: row.isHighlighted || row.isWatched
            color: accent ? AppTheme.primary : AppTheme.surfaceElevated
            border.width: 1.3
            border.color: accent ? AppTheme.primary : AppTheme.alpha(AppTheme.outline, 0.8)
            Behavior on color { ColorAnimation { duration: Motion.duration(row.colourMs) } }

            SymbolIcon {
                anchors.centerIn: parent
                width: row.nodeSize * 0.53
                height: width
                visible: row.isWatched && !row.isHighlighted
                name: "check"
                color: AppTheme.onPrimary
            }
            Text {
                anchors.centerIn: parent
                visible: !(row.isWatched && !row.isHighlighted)
                text: row.number
                color: row.isHighlighted ? AppTheme.onPrimary : AppTheme.textPrimary
                font.pixelSize: row.nodeSize * 0.42
                font.weight: Font.ExtraBold
            }
        }
    }

    Pressable {
        id: press
        x: row.railWidth + 6
        y: row.gap
        width: row.width - x
        height: row.height - 2 * row.gap
        pressedScale: row.tv || row.reduceEffects ? 1 : 0.98
        haptics: !row.tv

        Rectangle {
            id: card
            objectName: "timelineCard"
            anchors.fill: parent
            implicitHeight: Math.max(row.posterHeight, texts.implicitHeight) + 2 * row.padding
            radius: row.tv ? 22 : 18
            color: row.focusedLook ? AppTheme.surfaceElevated
                 : row.isHighlighted ? AppTheme.alpha(AppTheme.primary, 0.1) : AppTheme.surfaceContainer
            border.width: row.focusedLook ? 2 : row.isHighlighted ? 1.3 : 0.8
            border.color: row.focusedLook ? AppTheme.textPrimary
                        : row.isHighlighted ? AppTheme.alpha(AppTheme.primary, 0.7) : AppTheme.alpha(AppTheme.outline, 0.32)

            CachedImage {
                id: poster
                x: row.padding
                anchors.verticalCenter: parent.verticalCenter
                width: row.posterWidth
                height: row.posterHeight
                radius: row.tv ? 14 : 11
                source: row.posterUrl
                decodeWidth: row.form === "mobile" ? 170 : 200
                fade: !row.reduceEffects
                fallbackIcon: "movie"
            }

            Column {
                id: texts
                anchors.left: poster.right
                anchors.leftMargin: row.tv ? 18 : 12
                anchors.right: chevron.visible ? chevron.left : parent.right
                anchors.rightMargin: chevron.visible ? 4 : row.padding
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    objectName: "timelineTitle"
                    width: parent.width
                    text: row.title.length > 0 ? row.title : L10n.untitled
                    color: AppTheme.textPrimary
                    font.pixelSize: row.tv ? 19 : 15
                    font.weight: Font.Bold
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Item { width: 1; height: row.meta.length > 0 ? 5 : 0 }
                Text {
                    objectName: "timelineMeta"
                    visible: row.meta.length > 0
                    text: row.meta
                    color: AppTheme.textSecondary
                    font.pixelSize: row.tv ? 14 : 12.5
                }
                Item { width: 1; height: 8 }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: row.chips
                        StatusChip {
                            required property string modelData
                            objectName: "chip_" + modelData
                            tv: row.tv
                            text: modelData === "youAreHere" ? L10n.collectionYouAreHere
                                : modelData === "watched" ? L10n.collectionWatched
                                : modelData === "upNext" ? L10n.collectionUpNext : L10n.collectionNotWatched
                            icon: modelData === "watched" ? "check" : modelData === "upNext" ? "play_arrow" : ""
                            look: modelData === "youAreHere" ? "solid" : modelData === "upNext" ? "outlined"
                                : modelData === "notWatched" ? "muted" : "plain"
                        }
                    }
                }
            }

            SymbolIcon {
                id: chevron
                anchors.right: parent.right
                anchors.rightMargin: row.padding
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                visible: !row.tv
                name: "chevron_right"
                color: AppTheme.textSecondary
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: !row.tv
            cursorShape: Qt.PointingHandCursor
            onClicked: row.opened(row.record)
        }
    }
    }
    }
}
