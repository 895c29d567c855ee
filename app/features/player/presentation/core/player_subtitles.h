#pragma once

// The subtitles a player draws itself: the tracks offered, the one shown (remembered across
// titles), the cues of its file fetched when it changes, the cue of a position, and the
// appearance with its debounced save. Players whose sources bring their tracks hand them in
// per stream; players whose sources point at track lists have them loaded here, kept for the
// episode and numbered by language.

#include "core/playback/subtitle_parser.h"
#include "core/playback/subtitle_selection_service.h"
#include "core/playback/subtitle_source.h"
#include "core/playback/subtitle_style_settings.h"
#include "core/video/player_engine.h"
#include "features/player/presentation/core/player_choice_model.h"
#include "features/player/presentation/core/player_clock.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class PlayerSubtitles : public QObject {
    Q_OBJECT
public:
    // The request headers of a track's file.
    using FileHeaders = std::function<HttpHeaders(const QString &fileUrl)>;
    // The label of a track in the list the controls offer.
    using TrackLabel = std::function<QString(const SubtitleSource &track)>;
    // After a failed fetch the same file is asked for again no sooner than this.
    static constexpr int refetchAfterMs = 2000;
    static constexpr int styleSaveDelayMs = 400;

    PlayerSubtitles(std::shared_ptr<PlayerClock> clock, std::shared_ptr<SubtitleSelectionService> selection,
                    PlaybackBoxOpener styleBox, FileHeaders fileHeaders, QObject *parent = nullptr);
    ~PlayerSubtitles() override;

    PlayerChoiceModel *model() { return &m_model; }
    // The player's own labels for its tracks (the language name, else the name, without one).
    void setTrackLabel(TrackLabel label) { m_trackLabel = std::move(label); }
    static QString defaultTrackLabel(const SubtitleSource &track);
    const SubtitleSourceList &tracks() const { return m_tracks; }
    const std::optional<SubtitleSource> &selected() const { return m_selected; }
    int selectedIndex() const;
    const QList<SubtitleCue> &cues() const { return m_cues; }
    const std::optional<QString> &loadedUrl() const { return m_loadedUrl; }
    // The text to draw at the position shown (the style's offset applied), or "".
    QString textAt(qint64 positionMs) const;
    const SubtitleStyleSettings &style() const { return m_style; }

    // Reads the remembered choice once; the tracks offered meanwhile are resolved again.
    void start();
    // The tracks a stream brought, offered as they are; the remembered choice is shown.
    void setTracks(const SubtitleSourceList &tracks);
    // A new stream of a player that loads track lists: the kept tracks stay within the episode.
    void beginStream(bool sameEpisode);
    // Loads a track list; its new tracks join the kept ones. Stale once a newer stream or
    // list load began, or the subtitles closed.
    void loadTrackList(const QString &url, HttpHeaders headers, const QString &origin, std::optional<int> season,
                       std::optional<int> episode);
    // The kept tracks offered again (numbered), the remembered choice shown.
    void offerKept();
    // A choice of the user: a track of tracks(), or -1 for none (off). Remembered.
    void select(int index);
    // Fetches the shown track's file when it changed (or clears the cues when none is shown).
    void sync();
    // A new appearance: drawn at once, saved 400 ms after the last change.
    void updateStyle(const SubtitleStyleSettings &style);
    // Loads the stored appearance (the TV values when none is stored).
    void loadStyle();
    // Ends the subtitles: a pending save is written now; results still on their way are dropped.
    void close();

    // Waits on the given clock (the list retry's pauses).
    static QCoro::Task<> sleep(std::shared_ptr<PlayerClock> clock, std::chrono::milliseconds duration);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> fetchFile(SubtitleSource track, HttpHeaders headers);
    QCoro::Task<> runListLoad(int generation, QString url, HttpHeaders headers, QString origin,
                              std::optional<int> season, std::optional<int> episode);
    bool isStale(int generation) const { return m_closed || generation != m_generation; }
    void offer(const SubtitleSourceList &tracks);
    void setCues(QList<SubtitleCue> cues, std::optional<QString> loadedUrl);

    std::shared_ptr<PlayerClock> m_clock;
    std::shared_ptr<SubtitleSelectionService> m_selection;
    PlaybackBoxOpener m_styleBox;
    FileHeaders m_fileHeaders;
    TrackLabel m_trackLabel;
    PlayerChoiceModel m_model;
    SubtitleSourceList m_tracks;
    SubtitleSourceList m_kept; // loaded from track lists for the current episode
    std::optional<SubtitleSource> m_selected;
    bool m_userChose = false;
    QList<SubtitleCue> m_cues;
    std::optional<QString> m_loadedUrl;
    QHash<QString, qint64> m_failedAt;
    int m_generation = 0;
    SubtitleStyleSettings m_style = SubtitleStyleSettings::platformDefault(false);
    bool m_styleChanged = false;
    PlayerTimer *m_saveTimer = nullptr;
    bool m_closed = false;
};

} // namespace velmora
