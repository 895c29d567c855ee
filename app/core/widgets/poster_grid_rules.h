#pragma once

// When a paged poster grid asks for its next page: scrolled near its end, or, on TV, focus on
// one of its last cells.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class PosterGridRules : public QObject {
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

    // A vertical scroll position within loadMoreDistance of the end of the content.
    Q_INVOKABLE static bool nearEnd(double position, double maxPosition) { return position >= maxPosition - loadMoreDistance; }
    // Focus reached cell `index` (-1: none) of `count`: time to ask for more unless a page is
    // on its way.
    Q_INVOKABLE static bool focusLoadsMore(int index, int count, bool loadingMore)
    {
        return !loadingMore && index >= 0 && count >= focusMinimum && index >= count - focusTail;
    }
};

} // namespace velmora
