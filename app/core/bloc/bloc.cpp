#include "core/bloc/bloc.h"

#include <QtGlobal>

#include <exception>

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
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        // A handler that fails ends without a state; the bloc stays usable and still closes.
        qWarning("state machine handler failed: %s", error.what());
    } catch (...) {
        qWarning("state machine handler failed");
    }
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
