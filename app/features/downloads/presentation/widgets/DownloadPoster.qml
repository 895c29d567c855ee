import QtQuick
import Velmora.Theme
import Velmora.Core

// A download's poster, decoded at twice its drawn width; the film glyph on a plain tile when
// there is none or it fails.
CachedImage {
    radius: 10
    decodeWidth: Math.round(width * 2)
    placeholderColor: AppTheme.surfaceElevated
    fallbackIcon: "movie"
    placeholderIcon: "movie"
}
