#pragma once

// A stream lookup the tests drive: it records what the core asks (fresh starts, "try
// another source", choices) and reports the states the test gives it.

#include "features/player/presentation/core/stream_source.h"

#include <optional>
#include <vector>

namespace velmora::test {

class FakeStreamSource : public StreamSource {
public:
    void sync() override
    {
        ++syncs;
        if (last)
            Q_EMIT ready(*last);
    }
    void start(const StreamRequest &request) override { starts.push_back(request); }
    void tryNext() override { ++tryNexts; }
    std::optional<QString> choose(Choice choice, int index, qint64 positionMs) override
    {
        choices.push_back({choice, index, positionMs});
        return chosenLanguage;
    }

    // ---- what the test makes the lookup report ----
    void emitReady(const PlayableStream &stream)
    {
        last = stream;
        Q_EMIT ready(stream);
    }
    void emitResolving(const QString &text) { Q_EMIT resolving(text); }
    void emitFailed(StreamFailure::Shown shown = StreamFailure::Shown::ErrorView, const QString &text = {})
    {
        Q_EMIT failed(StreamFailure{text, shown});
    }

    struct Chosen {
        Choice choice;
        int index;
        qint64 positionMs;
    };
    std::optional<PlayableStream> last;
    std::vector<StreamRequest> starts;
    std::vector<Chosen> choices;
    std::optional<QString> chosenLanguage;
    int tryNexts = 0;
    int syncs = 0;
};

} // namespace velmora::test
