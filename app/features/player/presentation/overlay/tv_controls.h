#pragma once

// What the TV controls decide besides the player core. While the controls are hidden an idle
// key target takes the remote's keys: holding Left or Right seeks in growing steps every
// 250 ms (the badge shows the step), the media keys play, pause and skip 30 s, and select or
// up/down bring the controls. The focused seek bar holds to seek the same way. The settings
// dialog keeps the controls shown while it is open. Runs only while the TV layout is on
// screen (`active`).

#include "features/player/presentation/overlay/layout_controls.h"

#include <QObject>
#include <qqmlregistration.h>

namespace velmora {

class PlayerCore;
class PlayerTimer;

// A held arrow: one 10 s step at once, then a step every tick that grows with the hold.
class HoldSeek : public QObject {
    Q_OBJECT
public:
    static constexpr int tickMs = 250;
    // The step of the n-th tick of a hold, in seconds.
    static int stepSeconds(int ticks);

    // Each step seeks and keeps the controls alive; the first one too when `aliveAtStart`.
    HoldSeek(PlayerCore &core, bool aliveAtStart, QObject *parent = nullptr);
    // Starts a hold (nothing when one runs already).
    void start(bool forward);
    void stop();
    bool holding() const { return m_holding; }
    // The signed step last taken; 0 when none.
    int lastStep() const { return m_lastStep; }
    void clearLastStep();

Q_SIGNALS:
    void stepped();

private:
    void step(int seconds, bool keepAlive);

    PlayerCore &m_core;
    bool m_aliveAtStart;
    PlayerTimer *m_timer = nullptr;
    bool m_holding = false;
    bool m_forward = true;
    int m_ticks = 0;
    int m_lastStep = 0;
};

// The base named in full: QML type registration finds it by that name.
class TvControls : public velmora::LayoutControls {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of the player overlay")
    Q_PROPERTY(bool settingsDialogOpen READ settingsDialogOpen NOTIFY changed)
    // The controls show (also while only the dialog holds them). This and nextCardShown notify
    // only when they change: the layout moves the focus on them, and the core's other changes
    // (the countdown's every second) must not pull it back.
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    // The seek badges, left and right, with their labels ("" for the default step).
    Q_PROPERTY(bool backBadgeShown READ backBadgeShown NOTIFY changed)
    Q_PROPERTY(bool forwardBadgeShown READ forwardBadgeShown NOTIFY changed)
    Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY changed)
    Q_PROPERTY(bool nextCardShown READ nextCardShown NOTIFY nextCardShownChanged)
public:
    // `dialogHoldsControls`: the page's own hiding waits while the settings dialog is open
    // (else the dialog only keeps the controls drawn).
    TvControls(PlayerCore &core, bool dialogHoldsControls, QObject *parent = nullptr);

    bool settingsDialogOpen() const { return m_dialogOpen; }
    bool controlsVisible() const;
    bool backBadgeShown() const;
    bool forwardBadgeShown() const;
    QString badgeLabel() const;
    bool nextCardShown() const;
    int holdSeconds() const { return m_idleHold.lastStep(); }

    // A key reaching the idle target: down, repeat or up; true when handled.
    Q_INVOKABLE bool idleKey(int key, bool released, bool repeated);
    // A key the focused seek bar did not take itself; true when handled. Up asks the layout to
    // move focus upwards (`focusUpRequested`).
    Q_INVOKABLE bool seekBarKey(int key, bool released, bool repeated);
    // The idle target or the seek bar lost the focus (a card or the controls took it): the key
    // up that ends a hold there would never reach it, so the hold ends now.
    Q_INVOKABLE void seekTargetLeft();
    // The remote's Back (or Escape): the player's back action.
    Q_INVOKABLE bool backKey(int key);
    // A tap on the picture.
    Q_INVOKABLE void tapped();
    // Any key that reached the controls.
    Q_INVOKABLE void keepAlive();
    // The play and pause button (nothing while busy) and the settings dialog.
    Q_INVOKABLE void playPausePressed();
    Q_INVOKABLE void dialogOpened();
    Q_INVOKABLE void dialogClosed();

Q_SIGNALS:
    void changed();
    void controlsVisibleChanged();
    void nextCardShownChanged();
    void focusUpRequested();
    // The controls or the card went: the idle target takes focus again.
    void idleFocusRequested();

private:
    void activated() override;
    void deactivated() override;
    void onCoreControlsChanged();
    void notifyShown();
    void wake();

    HoldSeek m_idleHold;
    HoldSeek m_barHold;
    bool m_dialogHoldsControls;
    bool m_dialogOpen = false;
    bool m_hadControls = false;
    bool m_hadCard = false;
    // What controlsVisible and nextCardShown last notified.
    bool m_controlsShown = false;
    bool m_cardShown = false;
};

} // namespace velmora
