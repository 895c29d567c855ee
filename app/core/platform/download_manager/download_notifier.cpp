#include "core/platform/download_manager/download_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

namespace velmora {

DownloadNotifier::DownloadNotifier(QObject *parent) : QObject(parent) {}

bool DownloadNotifier::available()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (!bus.interface()->isServiceRegistered(QString::fromLatin1(service)).value())
        return false;
    if (!m_connected) {
        m_connected = true;
        bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(service),
                    QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint,QString)));
        bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(service),
                    QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint,uint)));
    }
    return true;
}

void DownloadNotifier::show(const QString &taskId, const QString &summary, const QString &body,
                            const QString &actionLabel)
{
    if (!available())
        return;
    if (m_pending.value(taskId)) {
        // Replace, not add: wait for the id of the notification on its way.
        m_queued.insert(taskId, {summary, body, actionLabel});
        return;
    }
    m_pending.insert(taskId, true);
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(service), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("category"), QStringLiteral("transfer")},
                            {QStringLiteral("desktop-entry"), QStringLiteral("velmora")}};
    call << QStringLiteral("Velmora") << m_ids.value(taskId, 0u) << QString() << summary << body
         << QStringList{QStringLiteral("default"), actionLabel} << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, taskId](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        m_pending.remove(taskId);
        const QDBusPendingReply<uint> reply = *done;
        if (!reply.isError()) {
            const uint id = reply.value();
            m_ids.insert(taskId, id);
            m_tasks.insert(id, taskId);
        }
        if (m_queued.contains(taskId)) {
            const Content next = m_queued.take(taskId);
            show(taskId, next.summary, next.body, next.actionLabel);
        }
    });
}

void DownloadNotifier::close(const QString &taskId)
{
    m_queued.remove(taskId);
    const uint id = m_ids.take(taskId);
    if (id == 0 || !available())
        return;
    m_tasks.remove(id);
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(service),
                                                       QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call);
}

void DownloadNotifier::onActionInvoked(uint id, const QString &actionKey)
{
    const QString taskId = m_tasks.value(id);
    if (!taskId.isEmpty() && actionKey == QLatin1String("default"))
        Q_EMIT tapped(taskId);
}

void DownloadNotifier::onClosed(uint id, uint)
{
    const QString taskId = m_tasks.take(id);
    if (!taskId.isEmpty() && m_ids.value(taskId) == id)
        m_ids.remove(taskId);
}

} // namespace velmora
