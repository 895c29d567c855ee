pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Router
import Velmora.Downloads
import Velmora.DownloadsScreens

// "/downloads": the running downloads with their progress, then the finished ones grouped per
// title and season, with the filter chips, the sort toggle, offline playback, subtitles and
// deletion. One layout for desktop and mobile widths; the bodies (error, empty, list)
// cross-fade. Everything it shows comes from DownloadsView over the app-wide state machine.
FocusScope {
    id: screen
    objectName: "downloadsScreen"

    property RoutePage page: null
    property DownloadsBloc downloadsBloc: null

    readonly property real contentWidth: Math.min(width - (width > 1000 ? 48 : 24), 760)
    readonly property alias view: view
    readonly property alias snackBar: snack

    focus: true
    Keys.onEscapePressed: Router.pop()
    Keys.onBackPressed: Router.pop()

    DownloadsView {
        id: view
        bloc: screen.downloadsBloc
        onNotice: (text, icon) => snack.show(text, icon)
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Item {
        id: topBar
        objectName: "downloadsTopBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64
        z: 1

        GlassCircle {
            id: back
            objectName: "backButton"
            x: 11
            anchors.verticalCenter: parent.verticalCenter
            diameter: 38
            iconSize: 16
            accessibleName: L10n.backLabel
            backdrop: list
            onTapped: {
                Haptics.lightImpact()
                Router.pop()
            }
        }
        Text {
            objectName: "pageTitle"
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.right: storageChip.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.downloadsTitle
            color: AppTheme.textPrimary
            font.pixelSize: 21
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Reveal {
            id: storageChip
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: view.storageText.length > 0
            width: visible ? implicitWidth : 0

            Rectangle {
                objectName: "storageChip"
                implicitWidth: storageLabel.implicitWidth + 24
                implicitHeight: 30
                radius: 15
                color: AppTheme.alpha(AppTheme.primary, 0.14)
                border.width: 1
                border.color: AppTheme.alpha(AppTheme.primary, 0.4)
                Accessible.role: Accessible.StaticText
                Accessible.name: storageLabel.text

                Text {
                    id: storageLabel
                    objectName: "storageChipText"
                    anchors.centerIn: parent
                    text: view.storageText
                    color: AppTheme.primary
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    Item {
        id: bodies
        anchors.fill: parent
        anchors.topMargin: topBar.height

        StateFade {
            shown: view.body === "error"
            Text {
                objectName: "downloadsError"
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: L10n.failedToLoadDownloads
                color: AppTheme.textSecondary
                font.pixelSize: 15
            }
        }

        StateFade {
            shown: view.body === "empty"
            DownloadsEmptyView {
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 420)
            }
        }

        StateFade {
            shown: view.body === "loaded"

            Flickable {
                id: list
                objectName: "downloadsList"
                anchors.fill: parent
                contentWidth: width
                contentHeight: sections.implicitHeight + 48
                boundsBehavior: Flickable.DragOverBounds
                clip: true

                Column {
                    id: sections
                    x: (list.width - width) / 2
                    y: 4
                    width: screen.contentWidth
                    spacing: 12

                    Text {
                        objectName: "runningHeader"
                        visible: text.length > 0
                        text: view.runningHeader
                        color: AppTheme.textPrimary
                        font.pixelSize: 17
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    Repeater {
                        model: view.activeDownloads
                        delegate: Reveal {
                            id: active
                            required property string storageKey
                            required property string title
                            required property string posterUrl
                            required property string quality
                            required property string seasonEpisode
                            required property string speedText
                            required property string percentText
                            required property string progressLabel
                            required property real progress
                            required property bool animate
                            required property int index
                            width: sections.width
                            delay: index * 35
                            allowMotion: animate
                            honoursReduceEffects: true

                            ActiveDownloadCard {
                                width: active.width
                                title: active.title
                                posterUrl: active.posterUrl
                                quality: active.quality
                                seasonEpisode: active.seasonEpisode
                                speedText: active.speedText
                                percentText: active.percentText
                                progressLabel: active.progressLabel
                                progress: active.progress
                                onCancelRequested: {
                                    Haptics.mediumImpact()
                                    view.cancel(active.storageKey)
                                }
                            }
                        }
                    }

                    Item {
                        visible: view.hasFinished
                        width: parent.width
                        height: 44

                        FilterChipRow {
                            objectName: "downloadFilters"
                            anchors.left: parent.left
                            anchors.right: sortButton.left
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            chips: view.filters
                            current: view.filter
                            onChosen: key => view.filter = key
                        }
                        RoundIconButton {
                            id: sortButton
                            objectName: "sortButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            icon: view.sort === "date" ? "schedule" : "sort_by_alpha"
                            accessibleName: view.sort === "date" ? L10n.sortByDate : L10n.sortByTitle
                            onTapped: {
                                Haptics.lightImpact()
                                view.toggleSort()
                            }
                        }
                    }

                    Repeater {
                        model: view.groups
                        delegate: Reveal {
                            id: group
                            required property string groupKey
                            required property string title
                            required property string posterUrl
                            required property string badge
                            required property string summary
                            required property string sizeText
                            required property int subtitleCount
                            required property bool expanded
                            required property bool animate
                            required property var episodes
                            required property int index
                            width: sections.width
                            delay: index * 35
                            allowMotion: animate
                            honoursReduceEffects: true

                            height: groupCard.height

                            DownloadGroupCard {
                                id: groupCard
                                width: group.width
                                title: group.title
                                posterUrl: group.posterUrl
                                badge: group.badge
                                summary: group.summary
                                sizeText: group.sizeText
                                subtitleCount: group.subtitleCount
                                expanded: group.expanded
                                episodes: group.episodes
                                onToggleRequested: view.toggleGroup(group.groupKey)
                                onPlayRequested: storageKey => {
                                    Haptics.lightImpact()
                                    view.playOffline(storageKey)
                                }
                                onDeleteRequested: storageKey => screen.confirmDelete(storageKey)
                                onSubtitlesRequested: storageKey => view.downloadSubtitles(storageKey)
                            }
                        }
                    }

                    Text {
                        objectName: "noMatchesText"
                        visible: view.noMatches
                        width: parent.width
                        topPadding: 32
                        horizontalAlignment: Text.AlignHCenter
                        text: L10n.noDownloadedMedia
                        color: AppTheme.textSecondary
                        font.pixelSize: 15
                    }
                }
            }
        }
    }

    DeleteDownloadDialog {
        id: deleteDialog
        property string storageKey: ""
        onConfirmed: view.deleteDownload(storageKey)
    }

    SnackBar { id: snack }

    function confirmDelete(storageKey) {
        if (!view.hasRecord(storageKey))
            return
        Haptics.heavyImpact()
        deleteDialog.storageKey = storageKey
        deleteDialog.title = view.recordTitle(storageKey)
        deleteDialog.open()
    }
}
