pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.LibraryStore

// Saving one title or collection: the watchlist switch (the opener's callback does the
// change; the sheet only follows its own taps from the opener's starting value), one row per
// folder that adds the item to it or takes it out (PlaylistMediaToggled), and "New Folder".
// Opened through FolderSheets.showWatchlistAndFolders.
ModalSheet {
    id: sheet
    objectName: "watchlistAndFoldersSheet"

    // The title's record in its JSON form.
    property var item: ({})
    property bool isInWatchlist: false
    // Called without arguments on every watchlist toggle.
    property LibraryBloc libraryBloc: null
    property bool currentInWatchlist: false

    signal newFolderRequested()
    signal watchlistToggleRequested()

    // Bumped whenever the folders change, so the rows ask again whether they hold the item.
    // (The model, not the state machine's stateChanged: QML hears that signal before the
    // state machine has brought its models up to date.)
    property int _revision: 0
    Connections {
        target: sheet.libraryBloc ? sheet.libraryBloc.playlists : null
        function onDataChanged() { sheet._revision++ }
        function onRowsInserted() { sheet._revision++ }
        function onRowsRemoved() { sheet._revision++ }
        function onModelReset() { sheet._revision++ }
    }
    Component.onCompleted: currentInWatchlist = isInWatchlist

    function toggleWatchlist() {
        Haptics.mediumImpact()
        sheet.watchlistToggleRequested()
        sheet.currentInWatchlist = !sheet.currentInWatchlist
    }
    function toggleFolder(playlistId) {
        Haptics.lightImpact()
        if (sheet.libraryBloc)
            sheet.libraryBloc.togglePlaylistMedia(playlistId, sheet.item)
    }

    Rectangle {
        id: watchlistCard
        objectName: "watchlistRow"
        width: parent.width
        height: 76
        radius: 18
        color: AppTheme.alpha(AppTheme.surfaceElevated, 0.7)
        border.width: 1
        border.color: sheet.currentInWatchlist ? AppTheme.alpha(AppTheme.primary, 0.6) : AppTheme.alpha(AppTheme.outline, 0.3)
        Behavior on border.color { ColorAnimation { duration: Motion.duration(200) } }
        Accessible.role: Accessible.CheckBox
        Accessible.name: L10n.watchlist
        Accessible.checkable: true
        Accessible.checked: sheet.currentInWatchlist
        Accessible.onToggleAction: sheet.toggleWatchlist()
        Accessible.onPressAction: sheet.toggleWatchlist()
        RemoteFocus.focusable: sheet.tv
        RemoteFocus.onActivated: sheet.toggleWatchlist()

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: sheet.toggleWatchlist()
        }

        SymbolIcon {
            id: bookmark
            anchors.left: parent.left
            anchors.leftMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            name: "bookmark"
            fill: sheet.currentInWatchlist ? 1 : 0
            color: sheet.currentInWatchlist ? AppTheme.primary : AppTheme.textPrimary
        }

        Column {
            anchors.left: bookmark.right
            anchors.leftMargin: 14
            anchors.right: watchSwitch.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: parent.width
                text: L10n.watchlist
                color: AppTheme.textPrimary
                font.pixelSize: 16
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }

            Text {
                objectName: "watchlistSubtitle"
                width: parent.width
                text: sheet.currentInWatchlist ? L10n.savedToWatchlist : L10n.addToMainWatchlist
                color: AppTheme.textSecondary
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }

        // The switch only shows the state; a tap anywhere on the card toggles it.
        Rectangle {
            id: watchSwitch
            objectName: "watchlistSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 28
            radius: 14
            color: sheet.currentInWatchlist ? AppTheme.primary : AppTheme.alpha(AppTheme.textSecondary, 0.3)
            Behavior on color { ColorAnimation { duration: Motion.duration(160) } }

            Rectangle {
                width: 22
                height: 22
                radius: 11
                y: 3
                x: sheet.currentInWatchlist ? parent.width - width - 3 : 3
                color: sheet.currentInWatchlist ? AppTheme.onPrimary : AppTheme.textPrimary
                Behavior on x { NumberAnimation { duration: Motion.duration(160); easing.type: Easing.OutCubic } }
            }
        }
    }

    Item {
        width: parent.width
        height: newFolder.height

        Text {
            anchors.left: parent.left
            anchors.right: newFolder.left
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.addToCustomFolders
            color: AppTheme.textPrimary
            font.pixelSize: 16
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }

        ActionButton {
            id: newFolder
            objectName: "newFolderButton"
            anchors.right: parent.right
            kind: ActionButton.Plain
            icon: "add"
            text: L10n.newFolder
            onClicked: sheet.newFolderRequested()
        }
    }

    BusyIndicator {
        objectName: "foldersLoading"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: sheet.libraryBloc !== null && sheet.libraryBloc.loading
        running: visible
        height: visible ? 72 : 0
        topPadding: 24
        bottomPadding: 24
    }

    Text {
        objectName: "noFoldersText"
        width: parent.width
        visible: sheet.libraryBloc !== null && sheet.libraryBloc.loaded
                 && sheet._revision >= 0 && sheet.libraryBloc.playlists.rowCount() === 0
        text: L10n.noCustomFoldersYet
        color: AppTheme.textSecondary
        font.pixelSize: 14
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Column {
        width: parent.width
        spacing: 8
        visible: sheet.libraryBloc !== null && sheet.libraryBloc.loaded

        Repeater {
            model: sheet.libraryBloc ? sheet.libraryBloc.playlists : null

            delegate: Rectangle {
                id: folder
                required property string playlistId
                required property string title
                required property string iconSymbol
                required property int itemCount
                // Read again on every library state (the revision is part of the expression).
                readonly property bool holds: sheet._revision >= 0 && sheet.libraryBloc !== null
                                              && sheet.libraryBloc.isInPlaylist(folder.playlistId, sheet.item)

                objectName: "folderRow_" + playlistId
                width: parent ? parent.width : 0
                height: 64
                radius: 16
                color: holds ? AppTheme.alpha(AppTheme.primary, 0.1) : AppTheme.alpha(AppTheme.surfaceElevated, 0.5)
                border.width: 1
                border.color: holds ? AppTheme.alpha(AppTheme.primary, 0.6) : AppTheme.alpha(AppTheme.outline, 0.3)
                Behavior on color { ColorAnimation { duration: Motion.duration(200) } }
                Behavior on border.color { ColorAnimation { duration: Motion.duration(200) } }
                Accessible.role: Accessible.CheckBox
                Accessible.name: title
                Accessible.checkable: true
                Accessible.checked: holds
                Accessible.onPressAction: sheet.toggleFolder(folder.playlistId)
                RemoteFocus.focusable: sheet.tv
                RemoteFocus.onActivated: sheet.toggleFolder(folder.playlistId)

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: sheet.toggleFolder(folder.playlistId)
                }

                Rectangle {
                    id: iconTile
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    radius: 12
                    color: AppTheme.alpha(AppTheme.primary, folder.holds ? 0.2 : 0.12)

                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        name: folder.iconSymbol
                        fill: 1
                        color: AppTheme.primary
                    }
                }

                Column {
                    anchors.left: iconTile.right
                    anchors.leftMargin: 12
                    anchors.right: mark.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        width: parent.width
                        text: folder.title
                        color: AppTheme.textPrimary
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }

                    Text {
                        width: parent.width
                        text: L10n.msg.itemsCount(folder.itemCount)
                        color: AppTheme.textSecondary
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                }

                Rectangle {
                    id: mark
                    objectName: "folderMark"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    radius: 11
                    color: folder.holds ? AppTheme.primary : "transparent"
                    border.width: folder.holds ? 0 : 1.5
                    border.color: AppTheme.alpha(AppTheme.textSecondary, 0.6)
                    Behavior on color { ColorAnimation { duration: Motion.duration(200) } }

                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        visible: folder.holds
                        name: "check"
                        color: AppTheme.onPrimary
                    }
                }
            }
        }
    }
}
