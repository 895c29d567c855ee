#pragma once

// In-memory caches of the subtitle service: track lists per title (one hour) and file texts
// per address (30 minutes). Expired entries are dropped when read; the file texts are bounded
// in size, the oldest going first.

#include "core/playback/subtitle_source.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace velmora {

// Milliseconds since the epoch; replaceable in tests.
using PlaybackClock = std::function<qint64()>;
PlaybackClock systemPlaybackClock();

class SubtitleCacheService {
public:
    static constexpr qint64 lifetimeMs = 60 * 60 * 1000;

    explicit SubtitleCacheService(PlaybackClock clock = systemPlaybackClock());

    std::optional<SubtitleSourceList> get(int mediaId, const QString &mediaType, std::optional<int> season,
                                          std::optional<int> episode);
    void put(int mediaId, const QString &mediaType, std::optional<int> season, std::optional<int> episode,
             const SubtitleSourceList &list);

    static QString key(int mediaId, const QString &mediaType, std::optional<int> season, std::optional<int> episode);

private:
    struct Entry {
        SubtitleSourceList list;
        qint64 expiresAt = 0;
    };
    PlaybackClock m_clock;
    QHash<QString, Entry> m_entries;
};

class SubtitleFileCacheService {
public:
    static constexpr qint64 lifetimeMs = 1800 * 1000;
    // Characters kept in all; a text longer than this is not kept at all.
    static constexpr qsizetype maxTotalChars = 8 * 1024 * 1024;

    // The one process-wide cache, made on first use.
    static SubtitleFileCacheService &instance();

    explicit SubtitleFileCacheService(PlaybackClock clock = systemPlaybackClock());

    std::optional<QString> get(const QString &address);
    void put(const QString &address, const QString &text);
    void clear()
    {
        m_entries.clear();
        m_totalChars = 0;
    }
    qsizetype totalChars() const { return m_totalChars; }

private:
    struct Entry {
        QString text;
        qint64 expiresAt = 0;
    };
    void remove(QHash<QString, Entry>::iterator entry);

    PlaybackClock m_clock;
    QHash<QString, Entry> m_entries;
    qsizetype m_totalChars = 0;
};

} // namespace velmora
