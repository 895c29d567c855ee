import QtQml

// What sets one grid page apart from its twin: the filter's order and a few glyphs and looks.
// The defaults are the genre grid's.
QtObject {
    // The filter's types, left to right: the same on the genre and the platform grids.
    readonly property var types: ["movie", "tv"]
    // The glyph of the empty page: desktop, mobile, and a poster that failed on TV.
    property string emptyIcon: "theaters"
    property string mobileEmptyIcon: "theaters"
    property string tvFailedPosterIcon: "movie"
    // TV: the poster grid's key prefix, the focused poster's scale and whether the header's
    // looks change with an animation.
    property string tvGridKeyPrefix: "tv_grid_"
    property real tvFocusedScale: 1
    property bool tvAnimatedLooks: false
}
