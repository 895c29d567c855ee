// SecureBoxService over the in-memory secret store (the real one runs in
// secure_box_keyring_test.cpp under its own D-Bus session); the boxes are real files.

#include "box_test_support.h"
#include "core/constants/dot_env.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <optional>

using namespace velmora;
using namespace velmora::test;

namespace {

// Gives each test a fresh box folder, an unset environment and an empty in-memory secret store, so
// read counts and key entries start from zero.
class SecureBoxTest : public BoxTestBase {
protected:
    void SetUp() override
    {
        // The base set-up resets SecureBoxService, so the store is handed over only after it.
        BoxTestBase::SetUp();
        DotEnv::reset();
        store = std::make_shared<MemorySecretStore>();
        SecureBoxService::setSecretStore(store);
    }
    void TearDown() override
    {
        // A BOX_KEY_NAME loaded by one test would otherwise choose the key entry of the next.
        DotEnv::reset();
        BoxTestBase::TearDown();
    }
    // Shared with the service, so a test can plant, change or count entries after handing it over.
    std::shared_ptr<MemorySecretStore> store;
};

// The same nine names as startBoxes in box_tool.cpp, which keeps its own copy; change both
// together.
const QStringList startUpBoxes = {"search_history", "settings_box", "library_box", "playlists_box", "analytics_box",
                                  "feature_flags_box", "ad_links_box", "ad_manager_box", "subtitle_style_box"};

} // namespace

TEST_F(SecureBoxTest, NineBoxesOpenedTogetherShareOneKeyRequest)
{
    // A QCoro task starts running when it is called, so all nine openings are under way before the
    // first is awaited and their key requests overlap.
    std::vector<QCoro::Task<BoxPtr>> openings;
    for (const QString &name : startUpBoxes)
        openings.push_back(SecureBoxService::openEncryptedBox(name));
    for (auto &task : openings)
        EXPECT_TRUE(await(std::move(task))->isEncrypted());
    EXPECT_EQ(store->readCount(), 1);
    // With no BOX_KEY_NAME loaded, the key goes under this default name.
    const QString entry = store->entries.value(QStringLiteral("velmora_box_key"));
    // 32 key bytes make ten groups of three and two bytes over: 11 groups of 4 characters, 44 in
    // all, the last one a single "=" of padding.
    ASSERT_EQ(entry.size(), 44);
    EXPECT_TRUE(entry.endsWith(QLatin1Char('=')));
    EXPECT_FALSE(entry.contains(QLatin1Char('+')) || entry.contains(QLatin1Char('/')));
    for (const QString &name : startUpBoxes)
        EXPECT_TRUE(QFileInfo::exists(boxFile(name))) << name.toStdString();
}

TEST_F(SecureBoxTest, TheStoredKeyReadsBoxesWrittenEarlier)
{
    // A key whose base64url text uses both "-" and "_".
    QByteArray key(32, '\0');
    // The first bytes are fb 02 09, which encode as "-wIJ"; further on b8 bf c6 encode as "uL_G".
    for (int i = 0; i < 32; ++i)
        key[i] = char(0xfb + i * 7);
    const QString text = QString::fromLatin1(key.toBase64(QByteArray::Base64UrlEncoding));
    store->entries.insert(QStringLiteral("custom_key"), text);
    DotEnv::loadFromText(QStringLiteral("BOX_KEY_NAME=custom_key\n"));

    BoxPtr box = await(SecureBoxService::openEncryptedBox(QStringLiteral("settings_box")));
    await(box->put(QStringLiteral("settings_locale"), BoxMap{{"appLocale", "en"}, {"metadataLocale", "ta"}}));
    await(box->close());
    EXPECT_EQ(store->entries.value(QStringLiteral("custom_key")), text) << "the existing key was replaced";

    // The same bytes open it directly, so the entry really is the box key.
    restartProcess();
    // Goes round the service with the raw key bytes. The value written above comes back only if
    // the service decoded the entry to exactly these bytes.
    box = open(QStringLiteral("settings_box"), std::make_shared<const BoxCipher>(key));
    EXPECT_EQ(box->get(QStringLiteral("settings_locale")).value(QStringLiteral("metadataLocale")).toString(), QStringLiteral("ta"));
}

// Each case spoils the first key request in its own way, then mends the store and asks again; the
// second request must fail too.
TEST_F(SecureBoxTest, AFailedKeyRequestStaysFailedForTheProcess)
{
    struct Case {
        const char *name;
        std::function<void(MemorySecretStore &)> prepare;
    };
    const std::vector<Case> cases = {
        {"store unavailable", [](MemorySecretStore &s) { s.setFailing(true); }},
        {"entry not base64url", [](MemorySecretStore &s) { s.entries.insert(QStringLiteral("velmora_box_key"), QStringLiteral("not*base64")); }},
        {"entry of the wrong size", [](MemorySecretStore &s) {
             // Valid base64url, so decoding succeeds, but it yields 16 bytes where the key has 32.
             s.entries.insert(QStringLiteral("velmora_box_key"), QString::fromLatin1(QByteArray(16, 'x').toBase64(QByteArray::Base64UrlEncoding)));
         }},
    };
    for (const Case &c : cases) {
        // Drops the failure kept from the previous case, which would otherwise make this one throw
        // whatever its store holds.
        SecureBoxService::resetForTests();
        restartProcess();
        store = std::make_shared<MemorySecretStore>();
        SecureBoxService::setSecretStore(store);
        c.prepare(*store);
        EXPECT_ANY_THROW(await(SecureBoxService::openEncryptedBox(QStringLiteral("library_box")))) << c.name;
        // Even when the store recovers, the cached failure holds and no plain key appears.
        store->setFailing(false);
        // An empty, working store looks like a first start, where a new key would be made. The
        // throw below and the still empty entries show that it was not asked to.
        store->entries.clear();
        EXPECT_ANY_THROW(await(SecureBoxService::openEncryptedBox(QStringLiteral("library_box")))) << c.name;
        EXPECT_TRUE(store->entries.isEmpty()) << c.name;
        EXPECT_FALSE(BoxStore::isBoxOpen(QStringLiteral("library_box"))) << c.name;
    }
}

TEST_F(SecureBoxTest, WhileAnotherProcessHoldsTheStoreTheKeyIsNeitherReadNorMade)
{
    // The tool locks the store, prints "open" and then waits for its input to close.
    QProcess holder;
    holder.start(QStringLiteral(VELMORA_BOX_TOOL), {QStringLiteral("hold-store"), home()});
    ASSERT_TRUE(holder.waitForStarted());
    // Also ends when the holder exits early, so that the assertion below can show its error
    // output.
    ASSERT_TRUE(waitUntil([&] { return holder.canReadLine() || holder.state() != QProcess::Running; }));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("open")) << holder.readAllStandardError().constData();

    for (const QString &name : startUpBoxes) {
        try {
            await(SecureBoxService::openEncryptedBox(name));
            ADD_FAILURE() << "opened " << name.toStdString();
        } catch (const BoxBusyError &error) {
            EXPECT_TRUE(error.message().endsWith(QStringLiteral("is already open in another process."))) << error.what();
        }
    }
    // The lock is taken before the key is looked up, so a process that is turned away cannot leave
    // a key entry behind that differs from the holder's.
    EXPECT_EQ(store->readCount(), 0);
    EXPECT_TRUE(store->entries.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(boxFile(QStringLiteral("settings_box"))));

    // End of input ends the holder and with it the lock. Unlike a failed key request, the refusal
    // is not kept: the next opening succeeds and makes the one key entry.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_TRUE(await(SecureBoxService::openEncryptedBox(QStringLiteral("settings_box")))->isOpen());
    EXPECT_EQ(store->entries.size(), 1);
}

namespace {

// The in-memory store, noting the thread its last read ran on.
class ThreadNotingStore : public MemorySecretStore {
public:
    // Not a coroutine itself, so the thread is noted at the call, before the base class's read
    // begins.
    QCoro::Task<std::optional<QString>> read(const QString &name) override
    {
        readOn = QThread::currentThread();
        return MemorySecretStore::read(name);
    }
    // Atomic because the reading thread writes it and the test thread looks at it.
    std::atomic<QThread *> readOn{nullptr};
};

} // namespace

TEST_F(SecureBoxTest, TheKeyReadAheadOnItsOwnThreadIsTheOneTheOpeningsTake)
{
    const QString stored = QString::fromLatin1(QByteArray(32, 'k').toBase64(QByteArray::Base64UrlEncoding));
    struct Case {
        const char *name;
        std::optional<QString> entry; // the store's entry "custom_key" before the read
        bool failing;
    };
    const Case cases[] = {
        {"entry found", stored, false},
        {"no entry: the opening makes the key", std::nullopt, false},
        {"store unavailable", std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restartProcess();
        SecureBoxService::resetForTests();
        auto noting = std::make_shared<ThreadNotingStore>();
        if (c.entry)
            noting->entries.insert(QStringLiteral("custom_key"), *c.entry);
        noting->setFailing(c.failing);
        SecureBoxService::setSecretStore(noting);
        // The name is passed in because BOX_KEY_NAME is loaded only on the next line; the openings
        // then arrive at the same name through it.
        SecureBoxService::prefetchKey(QStringLiteral("custom_key"));
        DotEnv::loadFromText(QStringLiteral("BOX_KEY_NAME=custom_key\n"));

        std::vector<QCoro::Task<BoxPtr>> openings;
        for (const QString &name : startUpBoxes)
            openings.push_back(SecureBoxService::openEncryptedBox(name));
        for (auto &task : openings) {
            // The error met on the reading thread must reach each of the nine openings with its
            // type intact.
            if (c.failing)
                EXPECT_THROW(await(std::move(task)), SecretStoreError);
            else
                EXPECT_TRUE(await(std::move(task))->isEncrypted());
        }
        // One read even when no entry was found: that answer is taken over as well, and the key is
        // made without asking again.
        EXPECT_EQ(noting->readCount(), 1) << "the openings asked the store again";
        EXPECT_NE(noting->readOn.load(), QThread::currentThread());
        if (c.entry) {
            EXPECT_EQ(noting->entries.value(QStringLiteral("custom_key")), stored) << "the existing key was replaced";
        } else if (!c.failing) {
            EXPECT_EQ(noting->entries.value(QStringLiteral("custom_key")).size(), 44);
        }
        // The next case opens the same nine names under a different store, so none may stay open.
        await(BoxStore::closeAll());
        DotEnv::reset();
    }
}
