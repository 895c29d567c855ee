#include "core/playback/subtitle_fetch_retry.h"

#include "core/api/api_error.h"

#include <QCoroTimer>
#include <QTimer>

namespace velmora {

namespace {

QCoro::Task<> defaultSleep(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace

QCoro::Task<SubtitleSourceList> SubtitleFetchRetry::run(Fetch fetch, std::optional<CancelToken> cancelToken,
                                                        StopTest shouldStop, Sleeper sleep)
{
    const auto stopped = [&] {
        return (cancelToken && cancelToken->isCancelled()) || (shouldStop && shouldStop());
    };
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        if (stopped())
            co_return {};
        try {
            SubtitleSourceList result = co_await fetch();
            if (stopped())
                co_return {};
            if (!result.isEmpty())
                co_return result;
        } catch (const ApiError &error) {
            if (error.kind() == ApiError::Kind::Cancelled || stopped())
                co_return {};
        } catch (const std::exception &) {
            if (stopped())
                co_return {};
        }
        if (attempt < maxAttempts) {
            const auto pause = pauseStep * attempt;
            if (sleep)
                co_await sleep(pause);
            else
                co_await defaultSleep(pause);
        }
    }
    co_return {};
}

} // namespace velmora
