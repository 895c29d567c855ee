#pragma once

// What a new metadata language sets off, from the language page and the onboarding sheet
// alike: the home feed reloads in that language, the saved titles are re-localised in the
// background, and when that rewrote any, the continue-watching row, the library and the
// watchlist reload, in that order. It outlives the screen that started it, and a failed
// re-localisation is swallowed.

#include <QCoroTask>
#include <QString>

#include <functional>

namespace velmora {

struct MetadataLocaleTargets {
    std::function<void(const QString &code)> refreshHome;        // HomeRefreshRequested
    std::function<QCoro::Task<int>(QString code)> refreshTitles; // LocalizedTitleService
    std::function<void()> updateContinueWatching;                // HomeUpdateContinueWatchingRequested
    std::function<void()> reloadLibrary;                         // LibraryLoadRequested
    std::function<void()> reloadWatchlist;                       // WatchlistLoadRequested
};

class MetadataLocaleFanOut {
public:
    explicit MetadataLocaleFanOut(MetadataLocaleTargets targets) : m_targets(std::move(targets)) {}

    // Starts the fan-out and returns at once; the re-localisation is not awaited.
    void start(const QString &code) const;
    // The same, for a caller that wants to know when it ended; yields the rewritten count.
    QCoro::Task<int> run(QString code) const;

private:
    MetadataLocaleTargets m_targets;
};

} // namespace velmora
