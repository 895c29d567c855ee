// Download notifications over a real (private) session bus. The desktop's notification
// daemon cannot run here, so the test puts a small stand-in for it on the bus under the
// daemon's well-known name: it records Notify calls and can send ActionInvoked like a tap.

#include "core/platform/download_manager/download_manager.h"
#include "core/platform/download_manager/download_notifier.h"
#include "core/storage/box.h"
#include "support/test_support.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStandardPaths>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Shown> shown;
    QList<uint> closed;

public Q_SLOTS:
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        shown.append({replacesId, summary, body, actions});
        return replacesId != 0 ? replacesId : uint(41 + shown.size());
    }
    void CloseNotification(uint id) { closed.append(id); }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);
};

class DownloadNotificationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_home = new test::TemporaryHome;
        s_backend = new test::StandInBackend;
    }
    static void TearDownTestSuite()
    {
        DownloadManager::resetInstance();
        delete s_backend;
        delete s_home;
    }
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        BoxStore::resetForTests(s_home->path() + "/boxes_" + QString::number(++s_run));
        DownloadManagerOptions options;
        options.progressInterval = 20ms;
        DownloadManager::resetInstance(options);
        DownloadManager::instance().setUpdateListener([this](const TaskUpdate &u) {
            if (u.isStatus() && isFinalStatus(u.status))
                ++m_finished;
        });
    }
    void TearDown() override { DownloadManager::resetInstance(); }

    DownloadTask task(const QString &id)
    {
        DownloadTask t;
        t.taskId = id;
        t.url = s_backend->baseUrl() + "/files/" + id + ".mp4?size=200000";
        t.filename = id + ".mp4";
        t.directory = "media";
        t.group = id + "_group";
        t.displayName = "Fight Club";
        return t;
    }

    static inline test::TemporaryHome *s_home = nullptr;
    static inline test::StandInBackend *s_backend = nullptr;
    static inline int s_run = 0;
    int m_finished = 0;
};

TEST_F(DownloadNotificationsTest, WithoutANotificationServiceDownloadsGoOnQuietly)
{
    EXPECT_FALSE(DownloadNotifier().available());
    ASSERT_TRUE(test::await(DownloadManager::instance().enqueue(task("quiet"))));
    ASSERT_TRUE(test::waitUntil([&] { return m_finished == 1; }, 20s));
    EXPECT_TRUE(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/media/quiet.mp4"));
}

TEST_F(DownloadNotificationsTest, ShowsTheDownloadAndATapRunsItsGroupsCallback)
{
    QDBusConnection daemon = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notification-daemon");
    FakeNotifications fake;
    ASSERT_TRUE(daemon.registerObject(DownloadNotifier::path, &fake,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(daemon.registerService(DownloadNotifier::service));

    QList<QString> tapped;
    DownloadManager::instance().registerCallbacks("shown_group", [&](const DownloadTask &t) { tapped.append(t.taskId); });
    ASSERT_TRUE(test::await(DownloadManager::instance().enqueue(task("shown"))));
    ASSERT_TRUE(test::waitUntil([&] { return m_finished == 1 && fake.shown.size() >= 2; }, 20s));

    EXPECT_EQ(fake.shown[0].summary, "Fight Club");
    EXPECT_EQ(fake.shown[0].body, "Downloading");
    EXPECT_EQ(fake.shown[0].actions.first(), "default");
    EXPECT_EQ(fake.shown.last().body, "Download complete");
    ASSERT_EQ(fake.shown.size(), 2);
    EXPECT_EQ(fake.shown.last().replaces, 42u) << "the finished notification replaces the running one";

    Q_EMIT fake.ActionInvoked(fake.shown.last().replaces, "default");
    ASSERT_TRUE(test::waitUntil([&] { return !tapped.isEmpty(); }));
    EXPECT_EQ(tapped, QList<QString>{"shown"});

    daemon.unregisterService(DownloadNotifier::service);
    QDBusConnection::disconnectFromBus("notification-daemon");
}

} // namespace

#include "download_notifications_test.moc"
