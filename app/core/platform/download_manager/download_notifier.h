#pragma once

// Download notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). One notification per task, replaced as
// the task moves on; its default action (a tap) is reported as tapped(taskId). When no
// service is on the bus every call does nothing.

#include <QHash>
#include <QObject>
#include <QString>

namespace velmora {

class DownloadNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr const char *service = "org.freedesktop.Notifications";
    static constexpr const char *path = "/org/freedesktop/Notifications";

    explicit DownloadNotifier(QObject *parent = nullptr);

    // Whether a notification service answers on the session bus (asked once, then on each
    // later show while it was missing).
    bool available();
    // Shows or replaces the task's notification; `actionLabel` names the tap action.
    void show(const QString &taskId, const QString &summary, const QString &body, const QString &actionLabel);
    void close(const QString &taskId);

Q_SIGNALS:
    void tapped(const QString &taskId);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onClosed(uint id, uint reason);

private:
    struct Content {
        QString summary;
        QString body;
        QString actionLabel;
    };
    bool m_connected = false;
    QHash<QString, bool> m_pending;            // a Notify of the task awaits its id
    QHash<QString, Content> m_queued;          // shown once that id is known, replacing it
    QHash<QString, uint> m_ids;         // task id -> notification id
    QHash<uint, QString> m_tasks;       // notification id -> task id
};

} // namespace velmora
