import QtQuick
import Velmora.Core
import Velmora.L10n

// "Couldn't load Home": the failure's message, Try again, on touch layouts a way to the
// downloads, and when the failure looks like refused authentication the hint about the clock.
Item {
    id: view

    property string message: ""
    property bool isAuthError: false
    property bool offersDownloads: true

    signal retryRequested()
    signal downloadsRequested()

    objectName: "homeErrorView"

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, state.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds

        ErrorState {
            id: state
            anchors.centerIn: parent
            width: parent.width
            icon: "cloud_off"
            title: L10n.couldNotLoadHome
            message: view.message
            hint: view.isAuthError ? L10n.homeClockHint : ""
            secondaryText: view.offersDownloads ? L10n.goToDownloads : ""
            secondaryIcon: "download_done"
            onRetryRequested: view.retryRequested()
            onSecondaryRequested: {
                Haptics.lightImpact()
                view.downloadsRequested()
            }
        }
    }
}
