#pragma once

// The rules of a horizontal row with arrow buttons: which arrows show for a scroll offset, and
// where an arrow press takes the row.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class RowPaging : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // An arrow shows while the row is more than this far from its end.
    static constexpr double arrowMargin = 20;
    // One arrow press moves the row by this much.
    static constexpr double pageStep = 500;

    using QObject::QObject;

    Q_INVOKABLE static bool showLeftArrow(double offset) { return offset > arrowMargin; }
    Q_INVOKABLE static bool showRightArrow(double offset, double maxOffset) { return offset < maxOffset - arrowMargin; }
    // The offset an arrow press animates to: one step on, never past either end.
    Q_INVOKABLE static double pageTarget(double offset, double maxOffset, bool forward);
};

} // namespace velmora
