#pragma once

// Keeps the screen from blanking while a player shows a picture: one inhibition of the
// desktop's screen saver (org.freedesktop.ScreenSaver on the session bus) for as long as any
// holder wants it. The calls never wait; without a bus or a screen-saver service the holds
// are only counted.

#include <QObject>
#include <QString>

#include <optional>

namespace velmora {

class ScreenKeepAwake : public QObject {
    Q_OBJECT
public:
    static constexpr const char *service = "org.freedesktop.ScreenSaver";
    static constexpr const char *path = "/org/freedesktop/ScreenSaver";
    static constexpr const char *interface = "org.freedesktop.ScreenSaver";

    // The one of the process (the players share it).
    static ScreenKeepAwake &instance();

    explicit ScreenKeepAwake(QObject *parent = nullptr);
    ~ScreenKeepAwake() override;

    void acquire();
    void release();
    int holders() const { return m_holders; }
    // The desktop has granted the inhibition and it is still held.
    bool isInhibited() const { return m_cookie.has_value(); }

Q_SIGNALS:
    void inhibitedChanged();

private:
    void inhibit();
    void uninhibit(uint cookie);

    int m_holders = 0;
    bool m_asking = false;
    std::optional<uint> m_cookie;
};

} // namespace velmora
