// The real Secret Service: run by run_with_keyring.sh inside its own D-Bus session with an
// unlocked gnome-keyring, never against the desktop's keyring.

#include "box_test_support.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace velmora;
using namespace velmora::test;

namespace {

QString boxTool() { return QStringLiteral(VELMORA_BOX_TOOL); }

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return "timeout";
    return process.readAllStandardOutput().trimmed() + (process.exitCode() ? " exit " + process.readAllStandardError() : QByteArray());
}

} // namespace

using SecureBoxKeyring = BoxTestBase;

TEST_F(SecureBoxKeyring, ASecondProcessReadsTheBoxWithTheSameKeyEntry)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run through run_with_keyring.sh";
    ASSERT_TRUE(KeychainSecretStore::isAvailable());

    BoxPtr box = await(SecureBoxService::openEncryptedBox(QStringLiteral("settings_box")));
    await(box->put(QStringLiteral("greeting"), QStringLiteral("hello from the first process")));
    await(BoxStore::closeAll());   // and so lets go of the store's lock
    EXPECT_FALSE(readFile(boxFile(QStringLiteral("settings_box"))).contains("hello"));

    // The entry lies where the desktop's tools find it, as 44 characters of base64url.
    const QByteArray entry = run(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("user"),
                                                                  QStringLiteral("velmora_box_key"), QStringLiteral("server"),
                                                                  QStringLiteral("velmora")});
    EXPECT_EQ(entry.size(), 44);
    EXPECT_TRUE(entry.endsWith('='));

    EXPECT_EQ(run(boxTool(), {QStringLiteral("keyring-read"), home(), QStringLiteral("settings_box"), QStringLiteral("greeting")}),
              QByteArray("hello from the first process"));
}

TEST_F(SecureBoxKeyring, TwoFirstStartsAtOnceLeaveTheSurvivorsKeyWhichOpensEveryBox)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run through run_with_keyring.sh";
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        // A fresh folder and a key entry of its own: each attempt is a first start.
        QTemporaryDir folder;
        const QString keyName = QStringLiteral("velmora_race_key_%1").arg(attempt);
        QProcess starts[2];
        for (QProcess &start : starts) {
            start.start(boxTool(), {QStringLiteral("first-start"), folder.path(), keyName});
            ASSERT_TRUE(start.waitForStarted());
        }
        for (QProcess &start : starts) {
            ASSERT_TRUE(waitUntil([&] { return start.canReadLine() || start.state() != QProcess::Running; }));
            ASSERT_EQ(start.readLine().trimmed(), QByteArray("ready"));
        }
        for (QProcess &start : starts)
            start.write("go\n");

        // One opens its boxes; the other stops at once, saying why.
        QProcess *survivor = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QProcess &start : starts)
                if (start.canReadLine())
                    survivor = &start;
            return survivor || (starts[0].state() != QProcess::Running && starts[1].state() != QProcess::Running);
        }, std::chrono::seconds(30)));
        ASSERT_TRUE(survivor) << starts[0].readAllStandardError().constData() << starts[1].readAllStandardError().constData();
        QProcess &loser = survivor == &starts[0] ? starts[1] : starts[0];
        ASSERT_TRUE(loser.state() == QProcess::NotRunning || loser.waitForFinished(30000));
        EXPECT_NE(loser.exitCode(), 0);
        const QByteArray why = loser.readAllStandardError();
        EXPECT_TRUE(why.contains("already open in another process")) << why.constData();
        const QByteArray opened = survivor->readLine().trimmed();
        ASSERT_TRUE(opened.startsWith("open ")) << opened.constData();
        const QByteArray owner = opened.mid(5);
        survivor->closeWriteChannel();
        ASSERT_TRUE(survivor->waitForFinished(30000));
        EXPECT_EQ(survivor->exitCode(), 0);

        // The next start finds the key the survivor wrote its boxes under.
        const QByteArray owners = run(boxTool(), {QStringLiteral("read-start"), folder.path(), keyName});
        EXPECT_EQ(owners, QByteArrayList(9, owner).join(' '));
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files).isEmpty());
    }
}
