#include "core/bloc/bloc.h"

namespace velmora {

BlocBase::BlocBase(QObject *parent) : QObject(parent) {}

BlocBase::~BlocBase() = default;

void BlocBase::close()
{
    if (!m_closed) {
        m_closed = true;
        Q_EMIT closedChanged();
    }
    deleteWhenIdle();
}

QCoro::Task<> BlocBase::track(QCoro::Task<> task)
{
    ++m_running;
    co_await std::move(task);
    --m_running;
    if (m_closed)
        deleteWhenIdle();
}

void BlocBase::deleteWhenIdle()
{
    if (m_closed && m_running == 0)
        deleteLater();
}

} // namespace velmora
