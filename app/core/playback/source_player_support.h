#pragma once

// What the two source players' repositories share: reading answer values as text, and the
// episode counts of a series' seasons from the TMDB series record; and what the players'
// start events and ready states carry about the title.

#include "core/api/api_client.h"
#include "core/playback/audio_language_utils.h"
#include "core/playback/subtitle_source.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

namespace velmora {

// The text form of an answer value: strings as they are, whole numbers without a fraction,
// booleans as "true"/"false", objects and lists as compact JSON; "" for null or missing.
QString sourceJsonText(const QJsonValue &value);

// A whole number of a route's argument map; absent when missing, null or not a number.
std::optional<int> sourceArgumentInt(const QVariantMap &arguments, const QString &key);

// What the start event of either source player carries about the title and the audio choice.
struct SourcePlayerStartArguments {
    int mediaId = 0;
    QString mediaType = QStringLiteral("movie");
    QString title;
    std::optional<QString> subtitle; // the episode line under the title
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    std::optional<qint64> startPositionMs;
    bool isContinuation = false;
    QString preferredAudioLanguage = QString::fromLatin1(AudioLanguageUtils::originalLanguage);
    QString lastSelectedAudioLanguage;

    // The same keys from a route's argument map; absent ones keep their defaults.
    void readFrom(const QVariantMap &arguments);
};

// What the ready state of the main and MovieBox players says of the title whose stream opens.
struct PlayerReadyTitle {
    QString title;
    std::optional<QString> subtitle;
    int mediaId = 0;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    std::optional<qint64> startPositionMs;
    SubtitleSourceList subtitles;
    // Grows with every ready state that asks for the stream to be (re)opened, even at the
    // same address; ready states that only bring subtitles, counts or lists keep it.
    int reloadCount = 0;

    // The title of a start, opened at `startPosition`, with these tracks.
    void takeTitle(const SourcePlayerStartArguments &start, std::optional<qint64> startPosition,
                   const SubtitleSourceList &tracks);
};

// Records as the screens read them: each item's toVariantMap().
template <typename Item>
QVariantList sourceVariantList(const QList<Item> &items)
{
    QVariantList list;
    for (const Item &item : items)
        list << item.toVariantMap();
    return list;
}

struct SeasonEpisodeCounts {
    static constexpr std::chrono::seconds staleness{86400};
    static constexpr std::chrono::milliseconds receiveTimeout{5000};

    // Season number (1 and up) to its episode count (above 0); a later entry for a season
    // replaces an earlier one. Empty on any failure; never throws.
    static QCoro::Task<QMap<int, int>> fetch(std::shared_ptr<ApiClient> client, int tmdbId);
    // The counts of a series record's "seasons" list, by the same rules.
    static QMap<int, int> fromSeries(const QJsonValue &body);
    // For the screens: season number (as text) to count.
    static QVariantMap toVariantMap(const QMap<int, int> &counts);
};

} // namespace velmora
