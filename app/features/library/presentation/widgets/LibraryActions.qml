pragma Singleton
import QtQuick
import Velmora.Core
import Velmora.Player

// What the library's pages do beyond their state machine: resume a title through the player
// chooser and open the pages they lead to.
QtObject {
    // The player chooser resumes the record at its own season and episode (and its own
    // resume point, else the history's).
    function resume(context, record) {
        if (record)
            ServerSelector.show(context, record, record.season_number, record.episode_number, false)
    }

    function openDetails(record) {
        Haptics.lightImpact()
        ShellNavigation.push(MediaTiles.detailsLocation(record), record)
    }

    function openHistory() { ShellNavigation.push("/library/history") }
    function openDownloads() { ShellNavigation.push("/downloads") }
    function openSettings() { ShellNavigation.push("/library/settings") }
    function openPlaylist(playlist) { ShellNavigation.push("/playlist-details", playlist) }
}
