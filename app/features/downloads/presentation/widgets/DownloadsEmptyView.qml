import QtQuick
import Velmora.L10n
import Velmora.Core

// Neither running nor finished downloads: the download glyph in a large tinted disc, the
// title and the line that says what will appear here.
Reveal {
    objectName: "downloadsEmptyView"

    EmptyState {
        disc: true
        icon: "download"
        iconSize: 64
        title: L10n.noDownloadedMedia
        message: L10n.noDownloadedMediaMessage
    }
}
