// Start-up while the box key cannot be had at once, against real Secret Services in private
// D-Bus sessions on a virtual display: none on the bus (NoSecretService.*, run under
// run_with_keyring.sh --none), and gnome-keyring asking for a new keyring's password through
// the desktop's prompter (KeyringPrompt.*, --prompt); and a keyring that answers late
// (SlowKeyring.*). Nothing may be written before the key.

#include "core/router/quick_items.h"
#include "core/storage/secure_box_service.h"
#include "l10n/current_catalogue.h"
#include "program/startup.h"
#include "support/test_support.h"
#include "velmora_session.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::findItem;
using velmora::test::waitUntil;

namespace {

const AppLocalizations &english() { return CurrentCatalogue::instance().messages(); }

// Runs xdotool (its input goes through the X server, as a user's would); its standard output,
// and what it said on its error output in `errors` when asked.
QString xdotool(const QStringList &arguments, QString *errors = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(30000);
    if (errors)
        *errors = QString::fromUtf8(tool.readAllStandardError()).trimmed();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// Presses a key in the first visible window that `search` finds. A search that meets an X
// error (a window going away while it walks the window tree) leaves at once with nothing
// found, however long it was to wait: it is asked again until the time is up.
void pressIn(const QStringList &search, const QString &key)
{
    QString window;
    QString errors;
    waitUntil([&] {
        window = xdotool(QStringList{"search", "--sync", "--onlyvisible"} + search, &errors).section(u'\n', 0, 0);
        return !window.isEmpty();
    }, std::chrono::seconds(30));
    ASSERT_FALSE(window.isEmpty()) << search.join(u' ').toStdString() << ": " << errors.toStdString();
    xdotool({"windowfocus", "--sync", window, "key", key});
}

class KeyringStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing is reached before the key: any configuration will do.
        QFile env(configuration.filePath(".env"));
        ASSERT_TRUE(env.open(QIODevice::WriteOnly));
        env.write("TMDB_BASE_URL=http://127.0.0.1:9/3\n");
        env.close();
        qputenv("VELMORA_ENV_FILE", env.fileName().toUtf8());
    }

    void TearDown() override { test::endVelmora(session); }

    // Starts the sequence and leaves it running; its end lands in `ended` and `error`.
    void begin() { running = run(); }

    QCoro::Task<> run()
    {
        try {
            session = co_await startVelmora();
        } catch (const StartupError &failure) {
            error = QString::fromStdString(failure.what());
            reported = failure.wasReported();
        }
        ended = true;
    }

    static QQuickWindow *appWindow()
    {
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (window->objectName() == QLatin1String("appWindow") && window->isVisible())
                return qobject_cast<QQuickWindow *>(window);
        return nullptr;
    }

    // The text of a visible item of the window, "" when there is none.
    static QString shown(const QString &name)
    {
        QQuickWindow *window = appWindow();
        QQuickItem *item = window ? findItem(window->contentItem(), name) : nullptr;
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }

    // No box file was made: the boxes wait for the key.
    bool noBoxWritten() const { return QDir(home.path() + "/Documents").entryList({"*.box"}, QDir::Files).isEmpty(); }

    test::TemporaryHome home;
    QTemporaryDir configuration;
    std::unique_ptr<VelmoraSession> session;
    QCoro::Task<> running;
    bool ended = false;
    bool reported = false;
    QString error;
};

class NoSecretService : public KeyringStartup {};
class KeyringPrompt : public KeyringStartup {};

// A keyring that answers late: an in-memory store with a delay, as no real one can be made slow
// on demand (the real prompt of KeyringPrompt refuses here; its answer is the delay's).
class SlowKeyring : public KeyringStartup {
protected:
    void TearDown() override
    {
        KeyringStartup::TearDown();
        SecureBoxService::resetForTests();
    }
};

} // namespace

TEST_F(NoSecretService, TheProgramSaysSoInOneLineAndExitsNonZeroOnceItsWindowCloses)
{
    QProcess program;
    program.start(VELMORA_APP_BINARY, {});
    ASSERT_TRUE(program.waitForStarted());
    QString errors;
    ASSERT_TRUE(waitUntil([&] {
        errors += QString::fromUtf8(program.readAllStandardError());
        return errors.contains(u'\n');
    }, std::chrono::seconds(30))) << errors.toStdString();
    // It waits in its window for the user, who closes it.
    EXPECT_EQ(program.state(), QProcess::Running);
    pressIn({"--pid", QString::number(program.processId()), "--name", "^Velmora$"}, "Escape");
    ASSERT_TRUE(program.waitForFinished(30000));
    errors += QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(errors.count(u'\n'), 1) << "one line, and nothing else: " << errors.toStdString();
    EXPECT_TRUE(errors.startsWith("velmora: No system keyring answers: Velmora keeps its box key in a Secret Service"))
        << errors.toStdString();
    EXPECT_TRUE(noBoxWritten());
}

TEST_F(NoSecretService, TheWindowSaysSoUntilItIsClosedAndNothingIsWritten)
{
    begin();
    ASSERT_TRUE(waitUntil([&] { return shown("keyringText") == english().keyringMissing(); }, std::chrono::seconds(30)))
        << shown("keyringText").toStdString();
    EXPECT_EQ(shown("keyringHint"), QString());
    QQuickWindow *window = appWindow();
    QQuickItem *close = findItem(window->contentItem(), "keyringCloseButton");
    ASSERT_TRUE(close && close->isVisible());
    EXPECT_FALSE(ended) << "start-up waits for the window to be closed";

    QTest::mouseClick(window, Qt::LeftButton, {}, close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(session);
    EXPECT_TRUE(reported) << "said on standard error already";
    EXPECT_TRUE(error.startsWith("No system keyring answers:")) << error.toStdString();
    EXPECT_TRUE(noBoxWritten());
}

TEST_F(KeyringPrompt, TheWindowWaitsWhileTheKeyringAsksThenSaysItRefused)
{
    begin();
    // The keyring has none of ours yet: storing the new key asks for a new keyring's password.
    ASSERT_TRUE(waitUntil([&] { return shown("keyringText") == english().keyringWaiting(); }, std::chrono::seconds(30)))
        << shown("keyringText").toStdString();
    EXPECT_EQ(shown("keyringHint"), english().keyringWaitingHint());
    QQuickItem *close = findItem(appWindow()->contentItem(), "keyringCloseButton");
    EXPECT_TRUE(close && !close->isVisible()) << "nothing to close while it waits";
    EXPECT_FALSE(ended);

    // The user cancels the desktop's prompt.
    pressIn({"--class", "gcr-prompter"}, "Escape");
    ASSERT_TRUE(waitUntil([&] { return shown("keyringText") == english().keyringRefused(); }, std::chrono::seconds(30)))
        << shown("keyringText").toStdString();
    EXPECT_EQ(shown("keyringHint"), QString());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(noBoxWritten());

    pressIn({"--pid", QString::number(QCoreApplication::applicationPid()), "--name", "^Velmora$"}, "Escape");
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_TRUE(reported);
    EXPECT_TRUE(error.startsWith("The system keyring did not give Velmora its box key")) << error.toStdString();
    EXPECT_TRUE(noBoxWritten());
}

TEST_F(SlowKeyring, TheWaitShowsUntilTheKeyComesThenTheShellWithNothingOfTheWaitLeft)
{
    auto slow = std::make_shared<MemorySecretStore>();
    slow->setReadDelay(std::chrono::milliseconds(2500));
    SecureBoxService::resetForTests(); // the key request an earlier case failed
    SecureBoxService::setSecretStore(slow);
    begin();
    ASSERT_TRUE(waitUntil([&] { return shown("keyringText") == english().keyringWaiting(); }))
        << shown("keyringText").toStdString();
    EXPECT_TRUE(noBoxWritten());
    ASSERT_TRUE(waitUntil([&] { return ended; }, std::chrono::seconds(60))) << error.toStdString();
    ASSERT_TRUE(session && session->root) << error.toStdString();
    QQuickItem *view = findItem(session->window->contentItem(), "keyringView");
    EXPECT_TRUE(view && !view->isVisible()) << "the wait is gone once the key came";
    EXPECT_EQ(slow->entries.size(), 1) << "the new key went to the keyring";
    EXPECT_FALSE(noBoxWritten());
}
