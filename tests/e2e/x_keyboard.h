#pragma once

// The X server's own keyboard, driven through XTest from a connection of the test's own: keys
// go down and up in the server, which repeats a held key itself (auto-repeat on at 660 ms and
// 25 a second), and come back to the application through Qt's real X path.

#include <QString>
#include <Qt>

#include <memory>

class QWindow;

namespace velmora::test {

class XKeyboard {
public:
    // Null when the display named in DISPLAY cannot be opened or has no XTest.
    static std::unique_ptr<XKeyboard> open();
    ~XKeyboard();

    // Gives the window the server's keyboard focus.
    void focus(const QWindow &window);
    void down(Qt::Key key);
    void up(Qt::Key key);
    // A held key's release and press again `gapMs` apart in the server's own time, as a
    // repeat that arrives as a pair: sent together, so a busy test cannot stretch the gap.
    void releaseAndPress(Qt::Key key, unsigned gapMs);
    // A press and release of a key named as X names it ("Tab", "Down", "Return", "slash", "f"),
    // with "ctrl+" or "shift+" before it for a held modifier.
    bool tap(const QString &key);
    // Each character of plain ASCII text as its key (with Shift for capitals).
    bool type(const QString &text);
    // Whether the server repeats held keys, after `660 ms, 25 a second`.
    bool autoRepeats() const;
    // Turns the server's repeating of held keys on or off (`xset r on` / `xset r off`).
    void setAutoRepeat(bool on);

private:
    explicit XKeyboard(void *display) : m_display(display) {}
    void send(Qt::Key key, bool down);
    void *m_display; // Xlib's Display, kept out of the test's own files
    unsigned long m_lastTapped = 0; // the KeySym of the last tap
};

} // namespace velmora::test
