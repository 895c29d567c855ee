// Keep-awake over a real (private) session bus. The desktop's screen saver cannot run here,
// so the test puts a small stand-in for it on the bus under its well-known name: it hands
// out cookies for Inhibit and records UnInhibit.

#include "core/platform/keep_awake/screen_keep_awake.h"
#include "support/test_support.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList inhibits;
    QList<uint> released;

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        inhibits << application + QLatin1Char('|') + reason;
        return uint(700 + inhibits.size());
    }
    void UnInhibit(uint cookie) { released << cookie; }
};

class KeepAwakeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session"; }
    void TearDown() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QString::fromLatin1(ScreenKeepAwake::path));
        bus.unregisterService(QString::fromLatin1(ScreenKeepAwake::service));
    }
    void serve(FakeScreenSaver &fake)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.registerObject(QString::fromLatin1(ScreenKeepAwake::path), &fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QString::fromLatin1(ScreenKeepAwake::service)));
    }
};

} // namespace

TEST_F(KeepAwakeTest, WithoutAScreenSaverTheHoldsAreOnlyCounted)
{
    ScreenKeepAwake keepAwake;
    keepAwake.acquire();
    test::waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(keepAwake.holders(), 1);
    EXPECT_FALSE(keepAwake.isInhibited());
    keepAwake.release();
    keepAwake.release(); // one release too many changes nothing
    EXPECT_EQ(keepAwake.holders(), 0);
}

TEST_F(KeepAwakeTest, OneInhibitionForAllHoldersReleasedWithTheLast)
{
    FakeScreenSaver fake;
    serve(fake);
    ScreenKeepAwake keepAwake;
    keepAwake.acquire();
    keepAwake.acquire(); // a second player page while the first still holds it
    ASSERT_TRUE(test::waitUntil([&] { return keepAwake.isInhibited(); }));
    EXPECT_EQ(fake.inhibits, QStringList{"Velmora|Playing video"});
    keepAwake.release();
    test::waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(fake.released.isEmpty());
    keepAwake.release();
    EXPECT_FALSE(keepAwake.isInhibited());
    ASSERT_TRUE(test::waitUntil([&] { return !fake.released.isEmpty(); }));
    EXPECT_EQ(fake.released, QList<uint>{701});

    // Let go before the answer came: the cookie that then arrives is given back at once.
    keepAwake.acquire();
    keepAwake.release();
    ASSERT_TRUE(test::waitUntil([&] { return fake.released.size() == 2; }));
    EXPECT_EQ(fake.released.back(), 702u);
    EXPECT_FALSE(keepAwake.isInhibited());
}

#include "keep_awake_test.moc"
