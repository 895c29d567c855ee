#pragma once

// What a player's stream lookup hands the shared player core: the title being played, a
// stream ready to open, a failure, and a fresh lookup the core asks for.

#include "core/playback/source_player_support.h"
#include "core/playback/subtitle_source.h"
#include "core/router/route_arguments.h"
#include "core/video/player_engine.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

// The title a player page was opened for (the route's values).
struct PlayerTitle {
    int mediaId = 0;
    QString mediaType = QStringLiteral("movie");
    QString title;
    QString year;
    std::optional<QString> subtitle; // the line under the title
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    std::optional<qint64> startPositionMs;
    QList<int> genreIds;

    // From a player route's screen arguments (the same keys).
    static PlayerTitle fromArguments(const QVariantMap &arguments);
    bool isEpisode() const { return mediaType == QLatin1String("tv"); }
};

struct PlayableStream {
    QString url;
    HttpHeaders headers;   // the source's own, sent after the player's defaults
    bool onlyOwnHeaders = false; // `headers` are the whole set: none of the player's defaults
    bool hls = false;      // open with the HLS format hint
    bool localFile = false; // `url` is the path of a file the application downloaded
    std::optional<qint64> startPositionMs;
    // The source's subtitle tracks, taken as they are; absent when the source brings none
    // (the page then keeps the tracks it loads itself, from subtitleListUrl).
    std::optional<SubtitleSourceList> subtitles;
    QString subtitleListUrl;
    // Grows whenever the lookup wants the stream opened again, even at the same address.
    int reloadCount = 0;
    QString title;
    std::optional<QString> subtitle;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    QMap<int, int> seasonEpisodeCounts; // season to its episode count
};

struct StreamFailure {
    enum class Shown { ErrorView, Notice };
    QString statusText;            // for a notice; the error view has its own text
    Shown shown = Shown::ErrorView;
};

// A fresh lookup: the next episode, or a new start after a long pause.
struct StreamRequest {
    PlayerTitle title;             // the episode, line and start position to play
    bool isContinuation = true;
    AudioPreferences audio;

    // As the start event of a source player's state machine carries it.
    SourcePlayerStartArguments startArguments() const;
};

// What a source player's ready state says of the title (its fields of these names): the
// start position, the title and line, the episode and the season counts.
template <typename Ready>
void copyTitleFields(PlayableStream &stream, const Ready &ready)
{
    stream.startPositionMs = ready.startPositionMs;
    stream.title = ready.title;
    stream.subtitle = ready.subtitle;
    stream.seasonNumber = ready.seasonNumber;
    stream.episodeNumber = ready.episodeNumber;
    stream.seasonEpisodeCounts = ready.seasonEpisodeCounts;
}

} // namespace velmora
