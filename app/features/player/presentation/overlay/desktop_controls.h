#pragma once

// What the desktop controls decide besides the player core: the pointer and the controls hide
// 3 s after the last input while the picture plays and come back with any input or a pause;
// a single click toggles the controls once a double click (full screen) is ruled out; the
// volume level shows for 1.4 s when the volume changes without the pointer on its slider.
// Runs only while the desktop layout is on screen (`active`).

#include "features/player/presentation/overlay/layout_controls.h"

#include <QPointF>
#include <qqmlregistration.h>

#include <optional>

namespace velmora {

class PlayerTimer;

// The base named in full: QML type registration finds it by that name.
class DesktopControls : public velmora::LayoutControls {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of the player overlay")
    Q_PROPERTY(bool cursorVisible READ cursorVisible NOTIFY cursorVisibleChanged)
    Q_PROPERTY(bool volumeHovered READ volumeHovered WRITE setVolumeHovered NOTIFY levelChanged)
    Q_PROPERTY(bool levelShown READ levelShown NOTIFY levelChanged)
public:
    static constexpr int inactivityMs = 3000;
    static constexpr int levelShownMs = 1400;

    explicit DesktopControls(PlayerCore &core, QObject *parent = nullptr);

    bool cursorVisible() const { return m_cursorVisible; }
    bool volumeHovered() const { return m_volumeHovered; }
    void setVolumeHovered(bool hovered);
    bool levelShown() const { return m_levelShown; }

    // A key went up, or the pointer moved over the player (the scene's own re-sent hover at
    // the same point is no move): the pointer and the controls come back and the idle time
    // starts again.
    Q_INVOKABLE void userActivity();
    Q_INVOKABLE void pointerMoved(const QPointF &point);
    // A key went down or repeats: activity, then its action; false when the key has none.
    Q_INVOKABLE bool keyPressed(int key);
    // A click on the picture, and a double click (full screen).
    Q_INVOKABLE void clicked();
    Q_INVOKABLE void doubleClicked();

Q_SIGNALS:
    void cursorVisibleChanged();
    void levelChanged();

private:
    void activated() override;
    void deactivated() override;
    void noteActivity(bool revealControls);
    void restartInactivity();
    void onIdle();
    void onCoreChanged();
    void onVolumeChanged();
    void setCursorVisible(bool visible);
    bool controlsVisible() const;

    PlayerTimer *m_inactivity = nullptr;
    PlayerTimer *m_singleClick = nullptr;
    PlayerTimer *m_level = nullptr;
    bool m_cursorVisible = true;
    bool m_volumeHovered = false;
    bool m_levelShown = false;
    double m_volume = 0;
    std::optional<QPointF> m_pointer;
};

} // namespace velmora
