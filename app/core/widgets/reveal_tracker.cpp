#include "core/widgets/reveal_tracker.h"

#include <algorithm>

namespace velmora {

RevealTracker::RevealTracker(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(800);
    connect(&m_timer, &QTimer::timeout, this, &RevealTracker::settle);
}

void RevealTracker::setStep(int value)
{
    if (value == m_step)
        return;
    m_step = value;
    Q_EMIT rulesChanged();
}

void RevealTracker::setCycle(int value)
{
    value = std::max(1, value);
    if (value == m_cycle)
        return;
    m_cycle = value;
    Q_EMIT rulesChanged();
}

void RevealTracker::setSettleMs(int value)
{
    if (value == m_timer.interval())
        return;
    m_timer.setInterval(value);
    Q_EMIT rulesChanged();
}

void RevealTracker::setLimit(int value)
{
    value = std::max(0, value);
    if (value == m_limit)
        return;
    m_limit = value;
    Q_EMIT rulesChanged();
}

int RevealTracker::entranceDelay(const QString &key, int position)
{
    if (m_revealed.contains(key) || (m_limit > 0 && position >= m_limit))
        return -1;
    m_burst.insert(key);
    m_timer.start();
    return m_step * (std::max(0, position) % m_cycle);
}

void RevealTracker::settle()
{
    m_revealed.unite(m_burst);
    m_burst.clear();
}

} // namespace velmora
