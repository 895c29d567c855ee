#pragma once

// What the desktop and TV controls share: each runs only while its layout is on screen
// (`active`), and notes on becoming active whether the picture plays.

#include <QObject>
#include <qqmlregistration.h>

namespace velmora {

class PlayerCore;

class LayoutControls : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    bool active() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void activeChanged();

protected:
    explicit LayoutControls(PlayerCore &core, QObject *parent = nullptr);

    // The layout came on screen (whether the picture plays is noted), or went.
    virtual void activated() = 0;
    virtual void deactivated() = 0;

    PlayerCore &m_core;
    bool m_active = false;
    bool m_wasPlaying = false;
};

} // namespace velmora
