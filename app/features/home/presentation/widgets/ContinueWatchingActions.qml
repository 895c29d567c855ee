pragma Singleton
import QtQuick
import Velmora.Core
import Velmora.Router
import Velmora.Player
import Velmora.Home

// What the continue-watching cards of every layout do with their title: play it from where
// it was left (through the player chooser), play it from its beginning without taking the
// library's resume point, open its details, take it out of the watch history, and open the
// whole history. `context` is the screen that plays: the chooser lives as long as it does.
QtObject {
    function play(context, record) {
        _show(context, record, false)
    }

    function startOver(context, record) {
        _show(context, HomeViews.fromStart(record), true)
    }

    function openDetails(record) {
        Router.push(MediaTiles.detailsLocation(record), record)
    }

    function remove(libraryBloc, record) {
        if (libraryBloc && record && record.id !== undefined)
            libraryBloc.removeItem(record.id)
    }

    function openHistory() {
        Haptics.lightImpact()
        Router.pushNamed("History")
    }

    function _show(context, record, startOver) {
        ServerSelector.show(context, record, record.season_number, record.episode_number, startOver)
    }
}
