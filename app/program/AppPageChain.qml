import QtQuick
import Velmora.Core
import Velmora.CouchMode
import Velmora.Router
import Velmora.Network
import Velmora.VersionManager

// The chain around every page, outside in: remote-control focus root, connectivity frame
// (given the router), update wrapper, then the router's navigator.
RemoteFocusRoot {
    id: chain
    focus: true
    keepsFocus: CouchMode.isTv()
    onBackRequested: Router.back()

    // The root's providers (AppProviders); the frame reads the app-wide NetworkBloc from them.
    property var providers: null

    NetworkStatusOverlay {
        anchors.fill: parent
        router: Router
        networkBloc: chain.providers ? chain.providers.read("NetworkBloc") : null

        AppUpdateWrapper {
            anchors.fill: parent

            RouterView {
                anchors.fill: parent
            }
        }
    }
}
