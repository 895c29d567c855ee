#pragma once

// Where the players differ in behaviour that the shared core carries. Each player's page
// builder fills the values its own rules give; the defaults are the MovieBox player's.

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace velmora {

struct PlayerRules {
    // Pause when the window loses focus (when the setting allows it) and start the stream
    // afresh after a pause of 15 minutes or more.
    bool followsFocusLoss = true;
    // Quiet time before a chosen target goes to the engine: scrub bar, and step keys.
    int sliderSeekDebounceMs = 300;
    int stepSeekDebounceMs = 400;
    // Awaited before a next episode starts (the advertising gate); its answer changes nothing.
    std::function<QCoro::Task<>()> beforeNextEpisode;

    // A stream that cannot be opened: the error view, or a notice and the next source.
    enum class LoadFailure { ShowError, TryNext };
    LoadFailure onLoadFailure = LoadFailure::ShowError;
    // The text of that notice.
    std::function<QString()> loadFailureNotice;
    // An opening that has not initialised after this long counts as failed.
    std::optional<int> loadWatchdogMs;
    // An engine error while playing shows the error view; otherwise it only stops the
    // loading indicator.
    bool engineErrorShowsError = true;
    // An engine error while playing is taken as a failed opening (onLoadFailure), once per
    // stream; this comes before engineErrorShowsError.
    bool engineErrorIsLoadFailure = false;
    // Seeking back out of the last ten seconds hides the next-episode card for the episode.
    bool seekBackCancelsCountdown = true;
    // The skip prompt and the end-segment skip seek the engine at once (once it knows the
    // duration) instead of through the debounced seeks of the scrub bar.
    bool skipSeeksDirectly = false;
};

} // namespace velmora
