// The real Secret Service: run by run_with_keyring.sh inside its own D-Bus session with an
// unlocked gnome-keyring, never against the desktop's keyring.

#include "box_test_support.h"

#include <QProcess>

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
    await(box->close());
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
