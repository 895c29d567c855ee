#pragma once

// Numbers behind the shared visual effects, apart from the QML that draws them.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class Effects : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Opacity of the page-coloured veil over a collapsing header's background: none from fully
    // open down to 70 % open, then rising on an ease-out curve to 1 when fully collapsed.
    // Extents in pixels; 0 without a usable range.
    Q_INVOKABLE static double collapseFadeAmount(double minExtent, double maxExtent, double currentExtent);
    // The highlight offset of a sliding shimmer at phase t (0..1) over a box of that width:
    // from one width left of the box to one width right of it.
    Q_INVOKABLE static double shimmerOffset(double t, double width) { return width * (2 * t - 1); }
};

} // namespace velmora
