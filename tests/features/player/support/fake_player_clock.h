/*
 * Simulates time for timers without waiting. makeTimer() hands out timers that hold a reference to
 * this clock and compute their due moment from its current time, while the clock keeps guarded
 * pointers back to them. advance() repeatedly asks nextDue() for the earliest timer and fires it,
 * so the clock must outlive its timers' use.
 */
#pragma once

// A clock the tests move by hand: advance() fires every timer that falls due, in time order,
// with the clock set to each timer's moment.

#include "features/player/presentation/core/player_clock.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace velmora::test {

class FakePlayerClock : public PlayerClock {
public:
    class Timer : public PlayerTimer {
    public:
        Timer(FakePlayerClock &clock, QObject *parent) : PlayerTimer(parent), m_clock(clock) {}
        void start(int intervalMs, bool repeating) override
        {
            m_interval = std::max(0, intervalMs);
            m_repeating = repeating;
            m_due = m_clock.m_now + m_interval;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

    private:
        friend class FakePlayerClock;
        FakePlayerClock &m_clock;
        qint64 m_due = 0;
        int m_interval = 0;
        bool m_repeating = false;
        bool m_active = false;
    };

    explicit FakePlayerClock(qint64 start = 1'700'000'000'000) : m_now(start) {}

    qint64 nowMs() const override { return m_now; }
    PlayerTimer *makeTimer(QObject *parent) override
    {
        auto *timer = new Timer(*this, parent);
        m_timers.emplace_back(timer);
        return timer;
    }

    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        // The search runs afresh after each firing, so timers started or stopped by a slot count
        // within the same advance. A repeating 100 ms timer advanced by 250 fires at 100 and 200;
        // its next due moment, 300, lies past the target.
        while (Timer *next = nextDue(target)) {
            m_now = next->m_due;
            if (next->m_repeating)
                next->m_due = m_now + std::max(1, next->m_interval);
            else
                next->m_active = false;
            // Emitted after the timer's state is updated, so a slot that stops or restarts it has
            // the last word.
            Q_EMIT next->fired();
        }
        m_now = target;
    }

private:
    Timer *nextDue(qint64 target)
    {
        Timer *best = nullptr;
        for (const QPointer<PlayerTimer> &entry : m_timers) {
            auto *timer = static_cast<Timer *>(entry.data());
            // Entries of destroyed timers read as null and are skipped. The strict comparison lets
            // the timer made first win a tie.
            if (timer && timer->m_active && timer->m_due <= target && (!best || timer->m_due < best->m_due))
                best = timer;
        }
        return best;
    }

    qint64 m_now;
    std::vector<QPointer<PlayerTimer>> m_timers;
};

} // namespace velmora::test
