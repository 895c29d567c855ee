#pragma once

// The overlay of a player: every value its controls show and every action they take, over
// the player's core, the same for each player. Its parts:
//   - the shared fields (title, controls and spinner visibility, times, countdown, volume);
//   - the player's own lists (its profile's sections: sources, qualities, ...) and the engine
//     pills that hand the title over to another player;
//   - the actions, which end in the core's named actions;
//   - the track and style block (subtitle tracks, speed, the subtitle appearance);
//   - the settings drawer's open flag and page.
// The layout (TV or desktop) is chosen once per process; each layout's own rules are
// `desktop` and `tv`.

#include "features/player/presentation/core/player_choice_model.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/presentation/overlay/desktop_controls.h"
#include "features/player/presentation/overlay/overlay_profile.h"
#include "features/player/presentation/overlay/settings_row_model.h"
#include "features/player/presentation/overlay/tv_controls.h"

#include <QObject>
#include <QVariantList>
#include <qqmlregistration.h>

#include <functional>

namespace velmora {

class RoutePage;

class PlayerOverlayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a player route")
    Q_PROPERTY(velmora::PlayerCore *core READ core CONSTANT)
    Q_PROPERTY(bool tvLayout READ tvLayout CONSTANT)
    Q_PROPERTY(velmora::DesktopControls *desktop READ desktop CONSTANT)
    Q_PROPERTY(velmora::TvControls *tv READ tv CONSTANT)
    Q_PROPERTY(QString engineKey READ engineKey CONSTANT)
    Q_PROPERTY(bool dividerAfterEngines READ dividerAfterEngines CONSTANT)

    // ---- shared fields ------------------------------------------------------------------
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY titleChanged) // "" when none
    Q_PROPERTY(QString mediaType READ mediaType CONSTANT)
    Q_PROPERTY(int episodeNumber READ episodeNumber NOTIFY titleChanged)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY titleChanged)
    // The next-episode button of the bar: an episode with one after it.
    Q_PROPERTY(bool offersNextEpisode READ offersNextEpisode NOTIFY titleChanged)
    Q_PROPERTY(bool showControls READ showControls NOTIFY controlsChanged)
    Q_PROPERTY(bool isExiting READ isExiting NOTIFY controlsChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY controlsChanged)
    Q_PROPERTY(bool isSwitchingStream READ isSwitchingStream NOTIFY controlsChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsChanged)
    Q_PROPERTY(bool showSeekBackIndicator READ showSeekBackIndicator NOTIFY controlsChanged)
    Q_PROPERTY(bool showSeekForwardIndicator READ showSeekForwardIndicator NOTIFY controlsChanged)
    Q_PROPERTY(bool showNextEpisodeCountdown READ showNextEpisodeCountdown NOTIFY controlsChanged)
    Q_PROPERTY(int nextEpisodeCountdown READ nextEpisodeCountdown NOTIFY controlsChanged)
    Q_PROPERTY(bool nextCardVisible READ nextCardVisible NOTIFY controlsChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playbackChanged)
    Q_PROPERTY(bool isBuffering READ isBuffering NOTIFY playbackChanged)
    Q_PROPERTY(bool isResolvingStream READ isResolvingStream NOTIFY playbackChanged)
    Q_PROPERTY(QString resolvingStatusText READ resolvingStatusText NOTIFY playbackChanged)
    // The play and pause disc is busy, and the spinner shows while the controls are hidden.
    Q_PROPERTY(bool busy READ busy NOTIFY playbackChanged)
    Q_PROPERTY(bool spinnerVisible READ spinnerVisible NOTIFY playbackChanged)
    Q_PROPERTY(double position READ position NOTIFY playbackChanged)
    Q_PROPERTY(double duration READ duration NOTIFY playbackChanged)
    Q_PROPERTY(double bufferedPosition READ bufferedPosition NOTIFY playbackChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY playbackChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY playbackChanged)
    Q_PROPERTY(double volume READ volume NOTIFY preferencesChanged)
    Q_PROPERTY(double playbackSpeed READ playbackSpeed NOTIFY preferencesChanged)
    // "1.5x" while the speed is not normal, else "".
    Q_PROPERTY(QString speedBadge READ speedBadge NOTIFY preferencesChanged)
    Q_PROPERTY(double volumeBoost READ volumeBoost NOTIFY preferencesChanged)

    // ---- the player's lists and the engines ----------------------------------------------
    Q_PROPERTY(velmora::SettingsRowModel *settingsRows READ settingsRows CONSTANT)
    // [{key, label, selected}] in pill order.
    Q_PROPERTY(QVariantList engines READ engines NOTIFY languageChanged)

    // ---- track and style block -------------------------------------------------------------
    // Lists as plain item models (roles label, current), so the QML of other modules reads them.
    Q_PROPERTY(QAbstractItemModel *subtitleTracks READ subtitleTracksModel CONSTANT)
    Q_PROPERTY(int selectedSubtitleIndex READ selectedSubtitleIndex NOTIFY subtitlesChanged)
    Q_PROPERTY(double subtitleFontSize READ subtitleFontSize NOTIFY subtitlesChanged)
    Q_PROPERTY(double subtitleBottomOffset READ subtitleBottomOffset NOTIFY subtitlesChanged)
    Q_PROPERTY(double subtitleBackgroundOpacity READ subtitleBackgroundOpacity NOTIFY subtitlesChanged)
    Q_PROPERTY(double subtitleColorValue READ subtitleColorValue NOTIFY subtitlesChanged) // ARGB
    Q_PROPERTY(int subtitleOffsetMs READ subtitleOffsetMs NOTIFY subtitlesChanged)
    Q_PROPERTY(QString fontSizeText READ fontSizeText NOTIFY subtitlesChanged)
    Q_PROPERTY(QString bottomOffsetText READ bottomOffsetText NOTIFY subtitlesChanged)
    Q_PROPERTY(QString backgroundOpacityText READ backgroundOpacityText NOTIFY subtitlesChanged)
    Q_PROPERTY(QString offsetText READ offsetText NOTIFY subtitlesChanged)
    Q_PROPERTY(bool offsetCanDecrease READ offsetCanDecrease NOTIFY subtitlesChanged)
    Q_PROPERTY(bool offsetCanIncrease READ offsetCanIncrease NOTIFY subtitlesChanged)

    // ---- the settings drawer -------------------------------------------------------------
    Q_PROPERTY(bool settingsOpen READ settingsOpen NOTIFY controlsChanged)
    Q_PROPERTY(QString settingsPage READ settingsPage NOTIFY settingsPageChanged)

public:
    static constexpr int offsetStepMs = 1000;
    static constexpr int offsetLimitMs = 60000;

    // `isTv` is asked once per process, by the first overlay made (an empty check: not TV).
    PlayerOverlayModel(PlayerCore &core, OverlayProfile profile, const std::function<bool()> &isTv = {},
                       QObject *parent = nullptr);

    // A player page's overlay over its core, handed to the screen as "overlay".
    static PlayerOverlayModel *addTo(RoutePage &page, PlayerCore &core, OverlayProfile profile);

    PlayerCore *core() const { return &m_core; }
    bool tvLayout() const { return m_tvLayout; }
    DesktopControls *desktop() { return &m_desktop; }
    TvControls *tv() { return &m_tv; }
    QString engineKey() const { return m_profile.engineKey; }
    bool dividerAfterEngines() const { return m_profile.dividerAfterEngines; }

    QString title() const;
    QString subtitle() const;
    QString mediaType() const;
    int episodeNumber() const;
    bool hasNextEpisode() const;
    bool offersNextEpisode() const;
    bool showControls() const;
    bool isExiting() const;
    bool fullScreen() const;
    bool isSwitchingStream() const;
    bool controlsVisible() const;
    bool showSeekBackIndicator() const;
    bool showSeekForwardIndicator() const;
    bool showNextEpisodeCountdown() const;
    int nextEpisodeCountdown() const;
    bool nextCardVisible() const;
    bool isPlaying() const;
    bool isBuffering() const;
    bool isResolvingStream() const;
    QString resolvingStatusText() const;
    bool busy() const;
    bool spinnerVisible() const;
    double position() const;
    double duration() const;
    double bufferedPosition() const;
    QString positionText() const;
    QString durationText() const;
    double volume() const;
    double playbackSpeed() const;
    QString speedBadge() const;
    double volumeBoost() const;

    SettingsRowModel *settingsRows() { return &m_rows; }
    QVariantList engines() const;

    PlayerChoiceModel *subtitleTracks() const;
    QAbstractItemModel *subtitleTracksModel() const { return subtitleTracks(); }
    int selectedSubtitleIndex() const;
    double subtitleFontSize() const;
    double subtitleBottomOffset() const;
    double subtitleBackgroundOpacity() const;
    double subtitleColorValue() const;
    int subtitleOffsetMs() const;
    QString fontSizeText() const;
    QString bottomOffsetText() const;
    QString backgroundOpacityText() const;
    QString offsetText() const;
    bool offsetCanDecrease() const;
    bool offsetCanIncrease() const;

    bool settingsOpen() const;
    QString settingsPage() const { return m_page; }

    // ---- actions ------------------------------------------------------------------------
    // One of the core's named actions.
    Q_INVOKABLE bool trigger(const QString &action, const QVariant &argument = {});
    // The drawer (outside TV sessions) opens on its main page; closing it, however, leads back
    // there.
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void closeSettings();
    // Another page of the drawer; a name it does not have shows the main page.
    Q_INVOKABLE void showSettingsPage(const QString &page);
    // The list and title of a page of the player's lists, or of "speed" (null / "" for others).
    Q_INVOKABLE QAbstractItemModel *pageOptions(const QString &page) { return pageChoices(page); }
    PlayerChoiceModel *pageChoices(const QString &page);
    Q_INVOKABLE QString pageTitle(const QString &page) const;
    // An entry of such a page: the drawer closes, then the player takes it.
    Q_INVOKABLE void choose(const QString &page, int index);
    // A subtitle track (-1: off): the drawer closes, then the track shows.
    Q_INVOKABLE void chooseSubtitle(int index);
    // A new subtitle appearance, applied at once while the drawer stays open: one value of
    // the style (fontSize, bottomOffset, backgroundOpacity; as a slider proposes it), a colour
    // of the swatches, the offset one step down or up, or the default appearance.
    Q_INVOKABLE void changeStyle(const QString &key, double value);
    Q_INVOKABLE void chooseColor(double argb);
    Q_INVOKABLE void stepOffset(int direction);
    Q_INVOKABLE void resetStyle();
    // An engine pill: another player's key hands the title over to that player's route at the
    // position reached; this player's own key (or an unknown one) does nothing.
    Q_INVOKABLE void selectEngine(const QString &engineKey);

    // The labels shown for the player's lists, for tests and the TV dialog.
    const OverlayProfile &profile() const { return m_profile; }

Q_SIGNALS:
    void titleChanged();
    void controlsChanged();
    void playbackChanged();
    void preferencesChanged();
    void subtitlesChanged();
    void settingsPageChanged();
    void languageChanged();

private:
    const OverlayChoiceSection *section(const QString &page) const;
    bool knowsPage(const QString &page) const;
    void setPage(const QString &page);
    void refreshRows();
    void refreshSpeeds();

    PlayerCore &m_core;
    OverlayProfile m_profile;
    bool m_tvLayout = false;
    DesktopControls m_desktop;
    TvControls m_tv;
    SettingsRowModel m_rows;
    PlayerChoiceModel m_speeds;
    QString m_page = QStringLiteral("main");
};

} // namespace velmora
