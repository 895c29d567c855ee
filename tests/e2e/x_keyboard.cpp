#include "x_keyboard.h"

#include <QList>
#include <QStringList>
#include <QWindow>

// Xlib's macros (KeyPress, None, Bool...) stay in this file.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace velmora::test {

namespace {
constexpr unsigned repeatDelayMs = 660;
constexpr unsigned repeatIntervalMs = 40; // 25 a second
// Longer than the application's repeat gap between a key's release and its next press.
constexpr unsigned long sameKeyGapMs = 200;

KeySym keySym(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    default: return NoSymbol;
    }
}

::Display *x(void *display) { return static_cast<::Display *>(display); }

// `delayMs`: the server waits that long before it takes the event, whatever the test is doing.
bool sendSym(::Display *display, KeySym sym, bool down, unsigned long delayMs = 0)
{
    const KeyCode code = XKeysymToKeycode(display, sym);
    return code != 0 && XTestFakeKeyEvent(display, code, down ? True : False, delayMs);
}
} // namespace

std::unique_ptr<XKeyboard> XKeyboard::open()
{
    ::Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    // As `xset r on` and `xset r rate 660 25`.
    XAutoRepeatOn(display);
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, repeatDelayMs, repeatIntervalMs);
    XSync(display, False);
    return std::unique_ptr<XKeyboard>(new XKeyboard(display));
}

XKeyboard::~XKeyboard() { XCloseDisplay(x(m_display)); }

bool XKeyboard::autoRepeats() const
{
    XKeyboardState state;
    XGetKeyboardControl(x(m_display), &state);
    unsigned delay = 0, interval = 0;
    XkbGetAutoRepeatRate(x(m_display), XkbUseCoreKbd, &delay, &interval);
    return state.global_auto_repeat == AutoRepeatModeOn && delay == repeatDelayMs && interval == repeatIntervalMs;
}

void XKeyboard::setAutoRepeat(bool on)
{
    if (on)
        XAutoRepeatOn(x(m_display));
    else
        XAutoRepeatOff(x(m_display));
    XSync(x(m_display), False);
}

void XKeyboard::focus(const QWindow &window)
{
    XSetInputFocus(x(m_display), ::Window(window.winId()), RevertToPointerRoot, CurrentTime);
    XSync(x(m_display), False);
}

void XKeyboard::send(Qt::Key key, bool down)
{
    sendSym(x(m_display), keySym(key), down);
    XFlush(x(m_display));
}

bool XKeyboard::tap(const QString &key)
{
    QStringList parts = key.split(QLatin1Char('+'));
    const KeySym sym = XStringToKeysym(parts.takeLast().toLatin1().constData());
    if (sym == NoSymbol)
        return false;
    QList<KeySym> modifiers;
    for (const QString &name : std::as_const(parts))
        modifiers.append(name == QLatin1String("ctrl") ? XK_Control_L : XK_Shift_L);
    bool sent = true;
    for (KeySym modifier : std::as_const(modifiers))
        sent = sendSym(x(m_display), modifier, true) && sent;
    // The same key again: the server takes the press well after the last release, which it may
    // have stamped late on a busy machine (the application reads a release and a press of one
    // key close together as the server's repeat of a held key).
    sent = sendSym(x(m_display), sym, true, sym == m_lastTapped ? sameKeyGapMs : 0) && sent;
    sent = sendSym(x(m_display), sym, false) && sent;
    m_lastTapped = sym;
    for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
        sent = sendSym(x(m_display), *it, false) && sent;
    XFlush(x(m_display));
    return sent;
}

bool XKeyboard::type(const QString &text)
{
    bool sent = true;
    for (const QChar c : text) {
        const QString name = c == QLatin1Char(' ') ? QStringLiteral("space") : QString(c);
        sent = tap(c.isUpper() ? QStringLiteral("shift+") + name : name) && sent;
    }
    return sent;
}

void XKeyboard::down(Qt::Key key) { send(key, true); }

void XKeyboard::releaseAndPress(Qt::Key key, unsigned gapMs)
{
    sendSym(x(m_display), keySym(key), false);
    sendSym(x(m_display), keySym(key), true, gapMs);
    XFlush(x(m_display));
}
void XKeyboard::up(Qt::Key key) { send(key, false); }

} // namespace velmora::test
