#pragma once

// Saves the subtitle tracks the subtitle service offers for one downloaded title as files in
// a folder of their own under <documents>/subtitles, and returns them as DownloadedSubtitle
// records for the caller to store. Each file is written under a temporary name and renamed
// once whole (at most maxTrackBytes), so a file with the final name is always complete and
// may be reused. Never fails: an error ends in a shorter or empty list.

#include "core/playback/subtitle_source.h"
#include "features/downloads/data/models/download_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class StreamingRepository;

class SubtitleDownloadService {
public:
    static constexpr int maxTracks = 120;
    static constexpr qint64 maxTrackBytes = 8 * 1024 * 1024;
    using ProgressCallback = std::function<void(int done, int total)>;

    struct _SubtitleCandidate {
        SubtitleSource source;
        QString url;        // trimmed
        QString extension;  // "srt" or "vtt"
    };

    explicit SubtitleDownloadService(std::shared_ptr<StreamingRepository> streaming);

    QCoro::Task<QList<DownloadedSubtitle>> downloadAll(int mediaId, QString mediaType, std::optional<int> season,
                                                       std::optional<int> episode, QString quality,
                                                       ProgressCallback onProgress = {}) const;

    // The steps, public for their own tests.
    // Up to maxTracks tracks with a fresh, non-empty address and a supported extension.
    static QList<_SubtitleCandidate> chooseCandidates(const SubtitleSourceList &tracks);
    // Saves the candidates one after another into the folder (created when missing).
    static QCoro::Task<QList<DownloadedSubtitle>> saveCandidates(QList<_SubtitleCandidate> candidates, QString folder,
                                                                 ProgressCallback onProgress);
    // <documents>/subtitles/<type>_<id>[_S<season>][_E<episode>][_<quality slug>]; empty for a
    // media type other than "movie" and "tv".
    static QString directoryFor(const QString &mediaType, int mediaId, std::optional<int> season,
                                 std::optional<int> episode, const QString &quality);
    static QString sanitize(const QString &text);
    // "<index>_<language slug or "track">.<extension>"
    static QString fileNameFor(int index, const SubtitleSource &source, const QString &extension);

private:
    static std::optional<QString> _supportedExtension(const QString &format, const QString &address);
    std::shared_ptr<StreamingRepository> m_streaming;
};

} // namespace velmora
