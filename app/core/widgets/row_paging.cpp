#include "core/widgets/row_paging.h"

#include <algorithm>

namespace velmora {

double RowPaging::pageTarget(double offset, double maxOffset, bool forward)
{
    const double target = offset + (forward ? pageStep : -pageStep);
    return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}

} // namespace velmora
