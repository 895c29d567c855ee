/*
 * Gives the answers used when a player's source does not override them: no audio language from a
 * choice, the shared default track label, and the same headers for any subtitle file.
 */
#include "features/player/presentation/core/stream_source.h"

#include "features/player/presentation/core/player_subtitles.h"

namespace velmora {

std::optional<QString> StreamSource::choose(Choice, int, qint64)
{
    // No language is named, so there is none to remember.
    return std::nullopt;
}

QString StreamSource::subtitleLabel(const SubtitleSource &track) const
{
    return PlayerSubtitles::defaultTrackLabel(track);
}

HttpHeaders StreamSource::subtitleFileHeaders(const QString &, const QString &) const
{
    return {{"Accept", "*/*"}, {"User-Agent", browserUserAgent()}};
}

QByteArray StreamSource::browserUserAgent()
{
    return QByteArrayLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                             "Chrome/148.0.0.0 Safari/537.36");
}

} // namespace velmora
