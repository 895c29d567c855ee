import QtQuick
import Velmora.Core
import Velmora.LibraryStore

// Tells the user, for a few seconds, that a removal or playlist change could not be saved;
// the screen keeps showing the lists as the stores hold them.
StatusToast {
    id: notice

    property LibraryBloc libraryBloc: null
    readonly property int failures: libraryBloc ? libraryBloc.failedChanges : 0

    objectName: "libraryChangeNotice"
    onFailuresChanged: {
        if (libraryBloc && libraryBloc.changeFailed)
            show(CatalogueText.byKey(libraryBloc.errorKey, libraryBloc.errorMessage))
    }
}
