#pragma once

// One line of writes per box: a turn starts only after every turn taken before it for the
// same box has ended, so a read-change-write of a record never interleaves with another
// writer's turn on that box (a progress tick, a final report, a restore).
//
//     BoxWriteQueue::Turn turn(boxName);
//     co_await turn.ready();
//     ... read, change, put ...        // the turn ends with its scope

#include "core/storage/async_gate.h"
#include "core/storage/box.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <exception>
#include <memory>
#include <set>
#include <utility>

namespace velmora {

class BoxWriteQueue {
public:
    class Turn {
    public:
        explicit Turn(const QString &boxName) : m_name(boxName.toLower()), m_gate(std::make_shared<AsyncGate>())
        {
            m_previous = tails().value(m_name);
            tails().insert(m_name, m_gate);
        }
        ~Turn()
        {
            if (tails().value(m_name) == m_gate)
                tails().remove(m_name);
            if (std::uncaught_exceptions() == 0) {
                m_gate->open();
            } else {
                // Never resume the next writer from inside an unwinding stack.
                QMetaObject::invokeMethod(m_gate.get(), [gate = m_gate] { gate->open(); }, Qt::QueuedConnection);
            }
        }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

        // Completes once every earlier turn of the box has ended.
        QCoro::Task<> ready()
        {
            std::shared_ptr<AsyncGate> previous = std::move(m_previous);
            if (previous)
                co_await previous->wait();
        }

    private:
        QString m_name;
        std::shared_ptr<AsyncGate> m_gate;
        std::shared_ptr<AsyncGate> m_previous;
    };

    // No turn of the box is taken (tests).
    static bool isIdle(const QString &boxName) { return !tails().contains(boxName.toLower()); }

private:
    static QHash<QString, std::shared_ptr<AsyncGate>> &tails()
    {
        static QHash<QString, std::shared_ptr<AsyncGate>> queue;
        return queue;
    }
};

// Whole records from a backup, in file order: merge adds those whose key is absent; overwrite
// makes the box hold exactly these. A key met twice is written and counted once, with its
// first record. The records go in one write (an overwrite then deletes the rest in a second);
// a failed write changes nothing. Returns how many were written. Run it inside the box's turn.
inline QCoro::Task<int> restoreEntries(BoxPtr box, QList<std::pair<BoxKey, BoxValue>> entries, bool overwrite)
{
    QList<std::pair<BoxKey, BoxValue>> writes;
    std::set<BoxKey> written;
    for (auto &entry : entries) {
        if (written.count(entry.first) > 0 || (!overwrite && box->containsKey(entry.first)))
            continue;
        written.insert(entry.first);
        writes.append(std::move(entry));
    }
    if (!writes.isEmpty())
        co_await box->putAll(writes);
    if (overwrite) {
        QList<BoxKey> stale;
        for (const BoxKey &key : box->keys())
            if (written.count(key) == 0)
                stale.append(key);
        co_await box->deleteAll(stale);
    }
    co_return int(writes.size());
}

} // namespace velmora
