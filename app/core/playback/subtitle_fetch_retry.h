#pragma once

// The subtitle list retry loop: up to ten attempts, pausing attempt x 200 ms after an empty
// answer or a failure, stopping at once when the token is cancelled or the stop test says so.

#include "core/api/api_options.h"
#include "core/playback/subtitle_source.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace velmora {

class SubtitleFetchRetry {
public:
    static constexpr int maxAttempts = 10;
    static constexpr std::chrono::milliseconds pauseStep{200};

    using Fetch = std::function<QCoro::Task<SubtitleSourceList>()>;
    using StopTest = std::function<bool()>;
    // Waits the given time; tests replace it to record the pauses without waiting.
    using Sleeper = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    static QCoro::Task<SubtitleSourceList> run(Fetch fetch, std::optional<CancelToken> cancelToken = std::nullopt,
                                               StopTest shouldStop = {}, Sleeper sleep = {});
};

using SubtitleFetchRetrySleeper = SubtitleFetchRetry::Sleeper;

} // namespace velmora
