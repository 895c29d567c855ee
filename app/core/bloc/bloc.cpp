#include "core/bloc/bloc.h"

#include <QtGlobal>

#include <exception>

namespace velmora {

BlocBase::BlocBase(QObject *parent) : QObject(parent), m_requestContext(new QObject(this)) {}

BlocBase::~BlocBase() = default;

void BlocBase::close()
{
    if (!m_closed) {
        m_closed = true;
        // Aborts the requests bound to it once control is back in the event loop, so their
        // handlers do not run on inside the caller of close().
        m_requestContext->deleteLater();
        m_requestContext = nullptr;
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
