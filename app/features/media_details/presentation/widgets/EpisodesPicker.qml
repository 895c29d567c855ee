pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.MediaDetails

// The episodes picker of a series page: a row of season chips and the episodes of the selected
// season, newest or oldest first (the choice is remembered). It shows the page's own state
// machine and drives it with season choices; it keeps no episodes of its own. A bottom sheet on
// views up to 900 pixels wide, an 850 × 600 dialog reached with the remote on wider ones (first
// chip focused). Picking an episode closes it and hands the episode's own numbers on.
ModalSheet {
    id: picker
    objectName: "episodesPicker"

    property MediaDetailsBloc bloc: null
    property MediaDetailsView view: null
    property int seriesId: 0
    property string heading: ""
    // The dialog form (set by the opener from the view's width).
    property bool dialog: false
    // Episode rows carry a download button (never on TV).
    property bool offersDownloads: false
    // Newest first; the opener reads the remembered order.
    property bool descending: false
    // The episodes shown are the ones fetched for this opening: until the state machine has
    // answered the season choice sent on opening (it always answers by starting a fetch, at
    // once or later), the spinner shows.
    property bool _answered: false
    readonly property bool _fetching: bloc !== null && bloc.isLoadingEpisodes
    on_FetchingChanged: if (_fetching) _answered = true
    Component.onCompleted: if (_fetching) _answered = true
    readonly property bool loadingEpisodes: !_answered || _fetching
    // The season the state machine shows; season 1 before a series is loaded.
    readonly property int selectedSeason: bloc && bloc.isSeries ? bloc.selectedSeason : 1
    readonly property alias episodes: ordered

    signal episodePicked(int seasonNumber, int episodeNumber)
    signal downloadPicked(int seasonNumber, int episodeNumber)

    tv: dialog
    tvWidth: 850
    maxWidth: 720
    showHandle: !dialog
    panelSidePadding: dialog ? 28 : 20
    panelTopPadding: dialog ? 24 : 6
    panelBottomPadding: dialog ? 20 : 12
    contentSpacing: 0

    readonly property real _targetHeight: dialog ? 600 : (parent ? parent.height * 0.75 : 540)
    readonly property real _chrome: panelTopPadding + panelBottomPadding + (showHandle ? 16 : 0)

    function toggleOrder() {
        Haptics.selectionClick()
        picker.descending = !picker.descending
        if (picker.view)
            picker.view.saveEpisodesOrder(picker.descending)
    }
    function chooseSeason(seasonNumber) {
        if (seasonNumber === picker.selectedSeason || !picker.bloc)
            return
        Haptics.lightImpact()
        picker.bloc.selectSeason(picker.seriesId, seasonNumber)
    }
    function pick(episode) {
        const season = episode.seasonNumber
        const number = episode.episodeNumber
        picker.close()
        picker.episodePicked(season, number)
    }

    // After the sheet's own opening focus, which takes the top-left item.
    onOpened: firstChipFocus.start()
    Timer {
        id: firstChipFocus
        interval: 0
        onTriggered: {
            const first = chips.itemAtIndex(0)
            if (picker.dialog && first)
                (picker.focusRoot as RemoteFocusScope).focusItem(first)
        }
    }

    EpisodeOrderModel {
        id: ordered
        source: picker.bloc ? picker.bloc.episodes : null
        descending: picker.descending
    }

    component RoundButton: Item {
        id: round
        property string icon: ""
        property string label: ""
        property bool focusable: false
        readonly property bool focused: focusable && activeFocus
        signal tapped()
        width: 40
        height: 40
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: round.tapped()
        RemoteFocus.focusable: focusable
        RemoteFocus.highlight: false
        RemoteFocus.onActivated: round.tapped()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: round.focused ? "white" : AppTheme.alpha(AppTheme.surfaceElevated, 0.9)
            border.width: 1
            border.color: AppTheme.alpha(AppTheme.outline, 0.42)
        }
        SymbolIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: round.icon
            color: round.focused ? "black" : AppTheme.textPrimary
        }
        MouseArea {
            id: roundMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: round.tapped()
        }
        ToolTip.visible: !round.focusable && roundMouse.containsMouse && round.label.length > 0
        ToolTip.text: round.label
        ToolTip.delay: 500
    }

    Item {
        id: header
        width: parent.width
        height: 48

        Text {
            objectName: "episodesPickerTitle"
            anchors.left: parent.left
            anchors.right: buttons.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: picker.heading
            color: AppTheme.textPrimary
            font.pixelSize: picker.dialog ? 24 : 20
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            RoundButton {
                objectName: "episodesOrderButton"
                icon: "sort"
                // Names the order a press switches to.
                label: picker.descending ? L10n.oldestFirst : L10n.newestFirst
                focusable: picker.dialog
                onTapped: picker.toggleOrder()
            }
            RoundButton {
                objectName: "episodesCloseButton"
                icon: "close"
                label: L10n.closeLabel
                focusable: picker.dialog
                onTapped: picker.close()
            }
        }
    }

    Item { width: 1; height: 10 }

    ListView {
        id: chips
        objectName: "seasonChips"
        width: parent.width
        height: picker.dialog ? 48 : 38
        orientation: ListView.Horizontal
        spacing: picker.dialog ? 12 : 8
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: picker.view ? picker.view.seasons : null

        delegate: Item {
            id: chip
            required property int index
            required property int seasonNumber
            required property string name
            readonly property bool selected: seasonNumber === picker.selectedSeason
            readonly property bool focused: picker.dialog && activeFocus

            objectName: "seasonChip_" + seasonNumber
            width: chipLabel.implicitWidth + 32
            height: chips.height
            Accessible.role: Accessible.RadioButton
            Accessible.name: name
            Accessible.checked: selected
            Accessible.onPressAction: picker.chooseSeason(seasonNumber)
            RemoteFocus.focusable: picker.dialog
            RemoteFocus.highlight: false
            RemoteFocus.onActivated: picker.chooseSeason(seasonNumber)

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: chip.selected ? AppTheme.primary
                                     : chip.focused ? Qt.rgba(1, 1, 1, 0.2) : AppTheme.alpha(AppTheme.surfaceElevated, 0.9)
                border.width: chip.focused ? 2 : 1
                border.color: chip.focused ? "white" : AppTheme.alpha(AppTheme.outline, 0.4)
                Behavior on color {
                    enabled: !picker.dialog
                    ColorAnimation { duration: Motion.duration(200) }
                }
            }
            Text {
                id: chipLabel
                anchors.centerIn: parent
                text: chip.name
                color: chip.selected ? AppTheme.onPrimary : AppTheme.textPrimary
                font.pixelSize: picker.dialog ? 16 : 14
                font.weight: chip.selected ? Font.Bold : Font.Medium
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: picker.chooseSeason(chip.seasonNumber)
            }
        }
    }

    Item { width: 1; height: 12 }

    Rectangle {
        width: parent.width
        height: 1
        color: AppTheme.alpha(AppTheme.outline, 0.4)
    }

    Item {
        id: area
        objectName: "episodesArea"
        width: parent.width
        height: Math.max(120, picker._targetHeight - picker._chrome - header.height - 10 - chips.height - 12 - 1)
        readonly property bool seriesShown: picker.bloc !== null && picker.bloc.isSeries

        BusyIndicator {
            objectName: "episodesSpinner"
            anchors.centerIn: parent
            visible: area.seriesShown && picker.loadingEpisodes
            running: visible
        }

        Text {
            objectName: "noEpisodes"
            anchors.centerIn: parent
            width: parent.width - 32
            visible: area.seriesShown && !picker.loadingEpisodes && ordered.count === 0
            text: L10n.noEpisodesForSeason
            color: AppTheme.textSecondary
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        RemoteFocusRegion {
            id: listRegion
            regionId: "tv_episodes_list_region"
            enterRule: RemoteFocusRegion.Restore
            horizontalEdge: RemoteFocusRegion.Leave
            verticalEdge: RemoteFocusRegion.Leave
            flickable: list
            anchors.fill: parent
            visible: area.seriesShown && !picker.loadingEpisodes && ordered.count > 0

            ListView {
                id: list
                objectName: "episodesList"
                anchors.fill: parent
                anchors.topMargin: 12
                clip: true
                spacing: picker.dialog ? 14 : 12
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                model: ordered
                reuseItems: false

                delegate: EpisodeRow {
                    required property var model
                    width: list.width
                    dialog: picker.dialog
                    offersDownload: picker.offersDownloads
                    episode: model
                    onPicked: picker.pick(model)
                    onDownloadPicked: picker.downloadPicked(model.seasonNumber, model.episodeNumber)
                }
            }
        }
    }
}
