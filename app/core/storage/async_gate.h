#pragma once

// A one-shot gate that coroutines on the UI loop wait on: a shared opening, the shared key
// request, a running compaction.

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

namespace velmora {

class AsyncGate : public QObject {
    Q_OBJECT
public:
    bool isOpen() const { return m_open; }
    void open()
    {
        if (m_open)
            return;
        m_open = true;
        Q_EMIT opened();
    }
    // The caller keeps the gate alive (a shared_ptr) while it waits.
    QCoro::Task<> wait()
    {
        if (!m_open)
            co_await qCoro(this, &AsyncGate::opened);
    }

Q_SIGNALS:
    void opened();

private:
    bool m_open = false;
};

} // namespace velmora
