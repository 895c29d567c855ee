#include "core/widgets/effects.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>

namespace velmora {

namespace {
// The standard ease-out (cubic 0, 0, 0.58, 1).
double easeOut(double u)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve.valueForProgress(u);
}
} // namespace

double Effects::collapseFadeAmount(double minExtent, double maxExtent, double currentExtent)
{
    if (maxExtent <= minExtent)
        return 0;
    const double t = std::clamp((currentExtent - minExtent) / (maxExtent - minExtent), 0.0, 1.0);
    const double u = std::clamp(t / 0.7, 0.0, 1.0);
    return 1 - easeOut(u);
}

} // namespace velmora
