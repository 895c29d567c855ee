#pragma once

// Shared by the source players' tests: the stand-in backend (its MovieBox and Varavir
// services, controls and request log) and a recorder of every state a bloc emits.

#include "features/discovery_test_env.h"
#include "core/bloc/bloc.h"
#include "core/di/service_locator.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"

#include <QObject>

#include <vector>

namespace velmora::test {

class SourcePlayerTest : public DiscoveryTest {
protected:
    void SetUp() override
    {
        DiscoveryTest::SetUp();
        MovieBoxStreamingRepository::resetBaseUrl();
        control("POST", QStringLiteral("/varavir-control/reset"));
        backend->clearRequests();
    }

    // A fault for the next `times` requests to the path.
    static void faultFor(const QString &path, int status, int delayMs, int times = 1)
    {
        control("POST", QStringLiteral("/__control/faults"),
                QJsonObject{{"path", path}, {"status", status}, {"delayMs", delayMs}, {"times", times}});
    }
};

// Every state the bloc emits, in order, from the moment it is made.
template <typename BlocType>
class StateLog {
public:
    using State = std::decay_t<decltype(std::declval<BlocType>().state())>;

    explicit StateLog(BlocType &bloc) : m_bloc(bloc)
    {
        QObject::connect(&bloc, &BlocBase::stateChanged, &m_guard, [this] { m_states.push_back(m_bloc.state()); });
    }
    const std::vector<State> &states() const { return m_states; }
    template <typename S>
    std::vector<S> all() const
    {
        std::vector<S> out;
        for (const State &state : m_states)
            if (const auto *s = std::get_if<S>(&state))
                out.push_back(*s);
        return out;
    }
    // Waits for the n-th state (counting from 1) and returns it.
    bool waitForCount(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const
    {
        return waitUntil([&] { return m_states.size() >= n; }, timeout);
    }

private:
    BlocType &m_bloc;
    QObject m_guard;
    std::vector<State> m_states;
};

} // namespace velmora::test
