#include "core/widgets/collapsing_header.h"

#include <algorithm>

namespace velmora {

void CollapsingHeader::assign(double &field, double value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void CollapsingHeader::setStretch(bool value)
{
    if (m_stretch == value)
        return;
    m_stretch = value;
    Q_EMIT changed();
}

double CollapsingHeader::extent() const
{
    const double open = m_expanded - m_scroll;
    const double collapsed = std::min(m_collapsed, m_expanded);
    return m_stretch ? std::max(collapsed, open) : std::clamp(open, collapsed, std::max(collapsed, m_expanded));
}

double CollapsingHeader::top() const
{
    return m_stretch ? 0 : std::max(0.0, -m_scroll);
}

double CollapsingHeader::pictureOffset() const
{
    return -std::max(0.0, m_expanded - extent()) * m_parallax;
}

double CollapsingHeader::pictureScale() const
{
    return m_expanded > 0 ? std::max(1.0, extent() / m_expanded) : 1.0;
}

} // namespace velmora
