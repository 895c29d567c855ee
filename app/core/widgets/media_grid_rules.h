#pragma once

// The rules of the paged poster grids: how many columns fit, where a tile sits in its cell, and
// when the grid asks for its next page (scrolled near its end, or, on TV, focus near its end).

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class MediaGridRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The next page is asked for once the scroll position is this close to the end.
    static constexpr double loadMoreDistance = 400;
    // On TV: focus on one of the last this-many cells asks for more...
    static constexpr int focusTail = 8;
    // ...of a grid holding at least this many.
    static constexpr int focusMinimum = 10;

    using QObject::QObject;

    // As many columns as fit tiles at most `maxTileWidth` wide, `spacing` apart, between two
    // side insets; at least one.
    Q_INVOKABLE static int fittingColumns(double width, double inset, double spacing, double maxTileWidth);
    // The width of one tile when `columns` share the width between the insets.
    Q_INVOKABLE static double tileWidth(double width, double inset, double spacing, int columns);
    // The tile's left edge inside its cell: the grid's cells split the whole width evenly,
    // while tiles keep the insets at the sides and the spacing between them.
    Q_INVOKABLE static double tileOffset(int index, int columns, double width, double inset, double spacing);
    // A vertical scroll position within loadMoreDistance of the end of the content.
    Q_INVOKABLE static bool nearEnd(double position, double maxPosition) { return position >= maxPosition - loadMoreDistance; }
    // Focus reached cell `index` of `count`: time to ask for more unless a page is on its way.
    Q_INVOKABLE static bool focusLoadsMore(int index, int count, bool loadingMore)
    {
        return !loadingMore && count >= focusMinimum && index >= count - focusTail;
    }
};

} // namespace velmora
