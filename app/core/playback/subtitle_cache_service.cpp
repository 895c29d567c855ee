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
        remove(found);
        return std::nullopt;
    }
    return found->text;
}

void SubtitleFileCacheService::remove(QHash<QString, Entry>::iterator entry)
{
    m_totalChars -= entry->text.size();
    m_entries.erase(entry);
}

void SubtitleFileCacheService::put(const QString &address, const QString &text)
{
    if (const auto old = m_entries.find(address); old != m_entries.end())
        remove(old);
    if (text.size() > maxTotalChars)
        return;
    const qint64 now = m_clock();
    // Expired texts go first, then the oldest (the earliest expiry) until the new one fits.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (now < it->expiresAt) {
            ++it;
            continue;
        }
        m_totalChars -= it->text.size();
        it = m_entries.erase(it);
    }
    while (m_totalChars + text.size() > maxTotalChars && !m_entries.isEmpty()) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->expiresAt < oldest->expiresAt)
                oldest = it;
        remove(oldest);
    }
    m_entries.insert(address, Entry{text, now + lifetimeMs});
    m_totalChars += text.size();
}

} // namespace velmora
