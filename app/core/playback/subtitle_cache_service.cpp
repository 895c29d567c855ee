#include "core/playback/subtitle_cache_service.h"

#include <QDateTime>

namespace velmora {

PlaybackClock systemPlaybackClock()
{
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}

SubtitleCacheService::SubtitleCacheService(PlaybackClock clock) : m_clock(std::move(clock)) {}

QString SubtitleCacheService::key(int mediaId, const QString &mediaType, std::optional<int> season,
                                  std::optional<int> episode)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(mediaType)
        .arg(mediaId)
        .arg(season ? QString::number(*season) : QString())
        .arg(episode ? QString::number(*episode) : QString());
}

std::optional<SubtitleSourceList> SubtitleCacheService::get(int mediaId, const QString &mediaType,
                                                            std::optional<int> season, std::optional<int> episode)
{
    const auto found = m_entries.find(key(mediaId, mediaType, season, episode));
    if (found == m_entries.end())
        return std::nullopt;
    if (m_clock() >= found->expiresAt) {
        m_entries.erase(found);
        return std::nullopt;
    }
    return found->list;
}

void SubtitleCacheService::put(int mediaId, const QString &mediaType, std::optional<int> season,
                               std::optional<int> episode, const SubtitleSourceList &list)
{
    m_entries.insert(key(mediaId, mediaType, season, episode), Entry{list, m_clock() + lifetimeMs});
}

SubtitleFileCacheService &SubtitleFileCacheService::instance()
{
    static SubtitleFileCacheService cache;
    return cache;
}

SubtitleFileCacheService::SubtitleFileCacheService(PlaybackClock clock) : m_clock(std::move(clock)) {}

std::optional<QString> SubtitleFileCacheService::get(const QString &address)
{
    const auto found = m_entries.find(address);
    if (found == m_entries.end())
        return std::nullopt;
    if (m_clock() >= found->expiresAt) {
        m_entries.erase(found);
        return std::nullopt;
    }
    return found->text;
}

void SubtitleFileCacheService::put(const QString &address, const QString &text)
{
    m_entries.insert(address, Entry{text, m_clock() + lifetimeMs});
}

} // namespace velmora
