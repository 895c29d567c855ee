#include "features/media_details/presentation/tv_header_gate.h"

namespace velmora {

TvHeaderGate::TvHeaderGate(QObject *parent) : QObject(parent)
{
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(scrollCheckDelaysMs[i]);
        connect(timer, &QTimer::timeout, this, [this] {
            if (m_scrollTopPending)
                Q_EMIT scrollTopCheck();
        });
        m_checks[i] = timer;
    }
    m_closing = new QTimer(this);
    m_closing->setSingleShot(true);
    m_closing->setInterval(0);
    connect(m_closing, &QTimer::timeout, this, &TvHeaderGate::sync);
}

void TvHeaderGate::setActionsFocused(bool inside)
{
    if (inside == m_actions && inside == m_scrollTopPending)
        return;
    m_actions = inside;
    m_scrollTopPending = inside;
    sync();
    Q_EMIT changed();
    if (inside) {
        for (QTimer *check : m_checks)
            check->start();
    }
}

void TvHeaderGate::setHeaderFocused(bool inside)
{
    if (inside == m_header)
        return;
    m_header = inside;
    sync();
    Q_EMIT changed();
}

void TvHeaderGate::sync()
{
    const bool open = m_actions || m_header;
    if (!open && m_open && sender() != m_closing) {
        m_closing->start(); // once the other side has heard of the focus too
        return;
    }
    if (open == m_open)
        return;
    m_open = open;
    Q_EMIT openChanged();
}

} // namespace velmora
