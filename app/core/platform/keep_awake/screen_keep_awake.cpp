#include "core/platform/keep_awake/screen_keep_awake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace velmora {

namespace {

QDBusMessage call(const char *method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(ScreenKeepAwake::service),
                                          QString::fromLatin1(ScreenKeepAwake::path),
                                          QString::fromLatin1(ScreenKeepAwake::interface), QString::fromLatin1(method));
}

} // namespace

ScreenKeepAwake &ScreenKeepAwake::instance()
{
    static ScreenKeepAwake *keepAwake = new ScreenKeepAwake; // lives for the process
    return *keepAwake;
}

ScreenKeepAwake::ScreenKeepAwake(QObject *parent) : QObject(parent) {}

ScreenKeepAwake::~ScreenKeepAwake()
{
    if (m_cookie)
        uninhibit(*m_cookie);
}

void ScreenKeepAwake::acquire()
{
    if (++m_holders == 1 && !m_cookie && !m_asking)
        inhibit();
}

void ScreenKeepAwake::release()
{
    if (m_holders == 0)
        return;
    if (--m_holders > 0 || !m_cookie)
        return;
    const uint cookie = *m_cookie;
    m_cookie.reset();
    uninhibit(cookie);
    Q_EMIT inhibitedChanged();
}

void ScreenKeepAwake::inhibit()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage message = call("Inhibit");
    message << QStringLiteral("Velmora") << QStringLiteral("Playing video");
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        m_asking = false;
        const QDBusPendingReply<uint> reply = *done;
        if (reply.isError())
            return;
        if (m_holders == 0) {
            // Every holder let go while the answer was on its way.
            uninhibit(reply.value());
            return;
        }
        m_cookie = reply.value();
        Q_EMIT inhibitedChanged();
    });
}

void ScreenKeepAwake::uninhibit(uint cookie)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage message = call("UnInhibit");
    message << cookie;
    bus.asyncCall(message);
}

} // namespace velmora
