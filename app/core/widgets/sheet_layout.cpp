#include "core/widgets/sheet_layout.h"

#include <algorithm>

namespace velmora {

double SheetLayout::openSheetTop() const
{
    if (m_tops.isEmpty())
        return -1;
    return *std::min_element(m_tops.cbegin(), m_tops.cend());
}

void SheetLayout::sheetPlaced(QObject *sheet, double top)
{
    if (!sheet)
        return;
    if (!m_tops.contains(sheet))
        connect(sheet, &QObject::destroyed, this, [this, sheet] { sheetClosed(sheet); });
    m_tops.insert(sheet, top);
    Q_EMIT openSheetTopChanged();
}

void SheetLayout::sheetClosed(QObject *sheet)
{
    if (m_tops.remove(sheet) > 0) {
        disconnect(sheet, &QObject::destroyed, this, nullptr);
        Q_EMIT openSheetTopChanged();
    }
}

double SheetLayout::messageY(double restingY, double height, double sheetTop, double minimumY)
{
    if (sheetTop < 0 || restingY + height + 12 <= sheetTop)
        return restingY;
    return std::max(minimumY, sheetTop - height - 12);
}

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
