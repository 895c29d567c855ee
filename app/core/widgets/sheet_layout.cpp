#include "core/widgets/sheet_layout.h"

namespace velmora {

double SheetLayout::keyboardAwareBottom(double keyboardInset, double rememberedHeight, double currentHeight,
                                        bool bottomPadding, double safeAreaBottom)
{
    if (keyboardInset <= 0)
        return bottomPadding ? 100 : safeAreaBottom + 24;
    if (rememberedHeight > 0 && currentHeight < rememberedHeight - keyboardInset / 2)
        return 0; // the window made room itself; adding the inset again would count it twice
    return keyboardInset;
}

} // namespace velmora
