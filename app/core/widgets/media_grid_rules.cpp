#include "core/widgets/media_grid_rules.h"

#include <algorithm>
#include <cmath>

namespace velmora {

int MediaGridRules::fittingColumns(double width, double inset, double spacing, double maxTileWidth)
{
    const double available = width - 2 * inset;
    if (available <= 0 || maxTileWidth <= 0)
        return 1;
    // n tiles of at most maxTileWidth with n - 1 gaps: n >= (available + spacing) / (max + spacing).
    return std::max(1, int(std::ceil((available + spacing) / (maxTileWidth + spacing) - 1e-9)));
}

double MediaGridRules::tileWidth(double width, double inset, double spacing, int columns)
{
    const int n = std::max(1, columns);
    return std::max(0.0, (width - 2 * inset - (n - 1) * spacing) / n);
}

double MediaGridRules::tileOffset(int index, int columns, double width, double inset, double spacing)
{
    const int n = std::max(1, columns);
    const int column = std::max(0, index) % n;
    const double tile = tileWidth(width, inset, spacing, n);
    return inset + column * (tile + spacing) - column * (width / n);
}

} // namespace velmora
