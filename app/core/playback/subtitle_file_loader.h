#pragma once

// Gets the text of a subtitle track: from the file cache, from a downloaded file, or over
// HTTP with the player's request headers. The text is cached under the track's address.

#include "core/playback/subtitle_cache_service.h"
#include "core/playback/subtitle_source.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace velmora {

class SubtitleFileLoader {
public:
    using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

    explicit SubtitleFileLoader(SubtitleFileCacheService &cache = SubtitleFileCacheService::instance());
    ~SubtitleFileLoader();

    // None when the file cannot be had (failed request, error status, unreadable file) or
    // yields no cue: a failure to report, not an empty track to show.
    QCoro::Task<std::optional<QString>> load(SubtitleSource track, Headers headers = {});
    QCoro::Task<std::optional<QString>> fetch(QString address, Headers headers = {});

private:
    SubtitleFileCacheService &m_cache;
    QNetworkAccessManager *m_network;
};

} // namespace velmora
