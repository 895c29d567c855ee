// The box store against real box files in a temporary folder.

#include "box_test_support.h"
#include "core/storage/box_codec.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QJsonDocument>
#include <QProcess>
#include <QTimeZone>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace velmora;
using namespace velmora::test;

namespace {

BoxMap mediaLike(int id)
{
    return BoxMap{{"id", id},
                  {"title", QStringLiteral("Title %1").arg(id)},
                  {"vote_average", 7.25},
                  {"adult", false},
                  {"poster_path", nullptr},
                  {"genre_ids", BoxValue::intList({18, 80})},
                  {"origin_country", BoxValue(QStringList{QStringLiteral("US")})}};
}

struct RoundTripCase {
    const char *name;
    BoxValue value;
};

std::vector<RoundTripCase> roundTripCases()
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(1700000000456);
    BoxMap mixedKeys;
    mixedKeys.insert(BoxValue("z"), 1);
    mixedKeys.insert(BoxValue(3), BoxValue("three"));
    mixedKeys.insert(BoxValue("a"), BoxValue(BoxList{1, "x", nullptr}));
    return {
        {"null", BoxValue()},
        {"int", BoxValue(qint64(-123456789))},
        {"double", BoxValue(3.5)},
        {"bool", BoxValue(true)},
        {"text", BoxValue(QStringLiteral("héllo ✓ 日本"))},
        {"empty text", BoxValue(QString())},
        {"bytes", BoxValue(QByteArray("\x00\x01\xff", 3))},
        {"int list", BoxValue::intList({1, -2, 3})},
        {"empty int list", BoxValue::intList({})},
        {"double list", BoxValue::doubleList({0.5, -1.25})},
        {"bool list", BoxValue::boolList({true, false, true})},
        {"text list", BoxValue(QStringList{QStringLiteral("a"), QString(), QStringLiteral("ü")})},
        {"any list with null", BoxValue(BoxList{1, nullptr, "x"})},
        {"nested map in order", BoxValue(mediaLike(550))},
        {"map with mixed keys", BoxValue(mixedKeys)},
        {"date with zone (utc)", BoxValue(utc)},
        {"date with zone (local)", BoxValue(local)},
        {"date without zone", BoxValue::dateTimeWithoutZone(local)},
        {"big integer", BoxValue::bigInt(QStringLiteral("-123456789012345678901234567890"))},
    };
}

class BoxRoundTrip : public BoxTestBase, public ::testing::WithParamInterface<bool> {};

} // namespace

TEST_P(BoxRoundTrip, EveryValueKindSurvivesAReopenWithItsKind)
{
    const auto cipher = GetParam() ? testCipher() : nullptr;
    const auto cases = roundTripCases();
    BoxPtr box = open(QStringLiteral("round"), cipher);
    for (size_t i = 0; i < cases.size(); ++i)
        await(box->put(QString::fromLatin1(cases[i].name), cases[i].value));
    await(box->close());

    box = open(QStringLiteral("round"), cipher);
    ASSERT_EQ(box->length(), qsizetype(cases.size()));
    for (const RoundTripCase &c : cases) {
        const BoxValue back = box->get(QString::fromLatin1(c.name));
        EXPECT_EQ(int(back.type()), int(c.value.type())) << c.name;
        EXPECT_TRUE(back == c.value) << c.name << ": " << QJsonDocument::fromVariant(back.toVariant()).toJson().constData();
    }
    // Map order is the written order, not sorted.
    const BoxMap map = box->get(QStringLiteral("nested map in order")).toMap();
    ASSERT_EQ(map.size(), 7);
    EXPECT_EQ(map.entries().at(0).first.toString(), QStringLiteral("id"));
    EXPECT_EQ(map.entries().at(6).first.toString(), QStringLiteral("origin_country"));
    EXPECT_EQ(box->get(QStringLiteral("date with zone (utc)")).toDateTime().timeSpec(), Qt::UTC);
}

INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, BoxRoundTrip, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "encrypted" : "plain"; });

using BoxFormat = BoxTestBase;

TEST_F(BoxFormat, KeySevenTrueIsFifteenBytes)
{
    BoxPtr box = open(QStringLiteral("fifteen"));
    await(box->put(7, true));
    await(box->close());
    const QByteArray bytes = readFile(boxFile(QStringLiteral("fifteen")));
    const QByteArray body = le32(15) + QByteArray("\x00\x07\x00\x00\x00\x03\x01", 7);
    const QByteArray expected = body + le32(quint32(::crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
    EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST_F(BoxFormat, EncryptedFrameHoldsAFreshIvAndChecksumFromTheKeySeed)
{
    BoxPtr box = open(QStringLiteral("enc"), testCipher());
    // Type byte, length and six bytes: 11 bytes, one block once padded.
    await(box->put(QStringLiteral("k"), QStringLiteral("secret")));
    await(box->put(QStringLiteral("k"), QStringLiteral("secret")));
    await(box->close());
    const QByteArray bytes = readFile(boxFile(QStringLiteral("enc")));
    EXPECT_FALSE(bytes.contains("secret"));
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData());
    ASSERT_EQ(bytes.size(), qsizetype(2 * length));
    // length(4) key(1+1+1) value(IV 16 + one block 16) checksum(4)
    EXPECT_EQ(length, 4u + 3u + 32u + 4u);
    const QByteArray first = bytes.left(length), second = bytes.mid(length);
    EXPECT_NE(first.mid(7, 16), second.mid(7, 16)) << "IV reused";
    const quint32 crc = quint32(::crc32(independentSeed(testKey()), reinterpret_cast<const Bytef *>(first.constData()), uInt(length - 4)));
    EXPECT_EQ(qFromLittleEndian<quint32>(first.constData() + length - 4), crc);
}

TEST_F(BoxFormat, WholeNumberAboveTwoToThe53ReadsBackRounded)
{
    const qint64 big = (qint64(1) << 53) + 1;
    BoxPtr box = open(QStringLiteral("big"));
    await(box->put(QStringLiteral("n"), big));
    await(box->close());
    box = open(QStringLiteral("big"));
    EXPECT_EQ(box->get(QStringLiteral("n")).toInt(), qint64(double(big)));
    EXPECT_NE(box->get(QStringLiteral("n")).toInt(), big);
}

TEST_F(BoxFormat, ABadFrameIsCutOnceTheFileIsCopiedAside)
{
    struct Case {
        const char *name;
        QByteArray frame;
        bool encrypted;
        QString message;
    };
    const QByteArray intKey = QByteArray("\x00\x01\x00\x00\x00", 5);
    const quint32 seed = independentSeed(testKey());
    // One byte flipped inside a ciphertext: the frame fails its checksum.
    const QByteArray flipped = [&] {
        QByteArray frame;
        const BoxValue value(QStringLiteral("a value long enough to fill two cipher blocks"));
        boxformat::appendFrame(frame, BoxKey(5), &value, testCipher().get(), seed);
        frame[frame.size() - 12] = char(frame[frame.size() - 12] ^ 0x01);
        return frame;
    }();
    const std::vector<Case> cases = {
        {"a flipped byte", flipped, true, QStringLiteral("a frame fails its length or checksum")},
        {"key kind 2", craftFrame(QByteArray("\x02\x01", 2) + QByteArray("\x03\x01", 2)), false,
         QStringLiteral("Unsupported key type. Frame might be corrupted.")},
        {"type 12", craftFrame(intKey + QByteArray("\x0c", 1)), false,
         QStringLiteral("Cannot read, unknown typeId: 12. Did you forget to register an adapter?")},
        {"text past its frame", craftFrame(intKey + QByteArray("\x04\x10\x00\x00\x00" "abc", 8)), false,
         QStringLiteral("Not enough bytes available.")},
        {"bad pad block", craftFrame(intKey + QByteArray(32, '\x5a'), seed), true,
         QStringLiteral("Invalid or corrupted pad block")},
    };
    for (const bool first : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (first ? ", as the first frame" : ""));
            // An encrypted first frame that fails its checksum reads as written under another
            // key: the whole file is set aside (ABoxUnderAnotherKeyIsSetAsideNotCut).
            if (first && c.frame == flipped)
                continue;
            restartProcess();
            const QString name = QStringLiteral("bad");
            const auto cipher = c.encrypted ? testCipher() : nullptr;
            QByteArray good;
            const BoxValue truth(true);
            boxformat::appendFrame(good, BoxKey(0), &truth, cipher.get(), c.encrypted ? seed : 0);
            // Frames after the bad one are cut with it: their order against it is unknown.
            const QByteArray original = (first ? QByteArray() : good) + c.frame + good;
            writeFile(boxFile(name), original);

            testing::internal::CaptureStdout();
            BoxPtr box = open(name, cipher);
            const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
            EXPECT_EQ(box->length(), first ? 0 : 1);
            EXPECT_EQ(QFileInfo(boxFile(name)).size(), first ? 0 : good.size());
            const QStringList copies = QDir(home()).entryList({name + QStringLiteral(".box.damaged-*")}, QDir::Files);
            ASSERT_EQ(copies.size(), 1);
            EXPECT_EQ(readFile(m_dir.filePath(copies.first())), original);
            EXPECT_EQ(QFileInfo(m_dir.filePath(copies.first())).permissions() & 0x0077, QFileDevice::Permissions());
            EXPECT_TRUE(out.contains(QStringLiteral("Recovering corrupted box bad")) && out.contains(c.message)
                        && out.contains(copies.first()))
                << out.toStdString();
            EXPECT_TRUE(QDir(home()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files).isEmpty());

            // The next start opens it as it is now, and writes go on.
            await(box->put(1, 1));
            restartProcess();
            testing::internal::CaptureStdout();
            box = open(name, cipher);
            EXPECT_TRUE(testing::internal::GetCapturedStdout().empty());
            EXPECT_EQ(box->length(), first ? 1 : 2);
            QFile::remove(m_dir.filePath(copies.first()));
        }
    }
}

TEST_F(BoxFormat, WritingAKindOutsideTheFormatNamesIt)
{
    try {
        BoxCipher cipher(QByteArray(31, 'x'));
        ADD_FAILURE() << "short key accepted";
    } catch (const BoxError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The encryption key has to be a 32 byte (256 bit) array."));
    }
    BoxPtr box = open(QStringLiteral("keys"));
    EXPECT_THROW(await(box->put(QString(256, QChar(u'x')), 1)), BoxError);
    EXPECT_EQ(box->fileSize(), 0);
    EXPECT_FALSE(box->containsKey(QString(256, QChar(u'x'))));
}

using BoxOperations = BoxTestBase;

TEST_F(BoxOperations, KeysOrderNumbersFirstThenTextsByCodeUnit)
{
    BoxPtr box = open(QStringLiteral("order"));
    await(box->put(QStringLiteral("b"), 1));
    await(box->put(10, 2));
    await(box->put(QStringLiteral("B"), 3));
    await(box->put(2, 4));
    await(box->put(QStringLiteral("a"), 5));
    QStringList keys;
    for (const BoxKey &key : box->keys())
        keys << key.displayText();
    EXPECT_EQ(keys, (QStringList{"2", "10", "B", "a", "b"}));
    EXPECT_EQ(box->values().first().toInt(), 4);
    await(box->close());
    box = open(QStringLiteral("order"));
    QStringList reopened;
    for (const BoxKey &key : box->keys())
        reopened << key.displayText();
    EXPECT_EQ(reopened, keys);
}

TEST_F(BoxOperations, CountersAddDeleteAndClear)
{
    BoxPtr box = open(QStringLiteral("counters"));
    EXPECT_EQ(box->autoKeyCounter(), -1);
    EXPECT_EQ(await(box->add(QStringLiteral("first"))), 0u);
    await(box->put(41, QStringLiteral("explicit")));
    EXPECT_EQ(await(box->add(QStringLiteral("next"))), 42u);

    const qint64 size = box->fileSize();
    const int obsolete = box->obsoleteFrames();
    await(box->deleteKey(QStringLiteral("absent")));
    EXPECT_EQ(box->fileSize(), size) << "deleting an absent key wrote a frame";
    EXPECT_EQ(box->obsoleteFrames(), obsolete);

    await(box->deleteKey(41));
    EXPECT_FALSE(box->containsKey(41));
    EXPECT_EQ(box->obsoleteFrames(), obsolete + 1);
    EXPECT_GT(box->fileSize(), size);

    await(box->clear());
    EXPECT_EQ(box->length(), 0);
    EXPECT_EQ(QFileInfo(boxFile(QStringLiteral("counters"))).size(), 0);
    EXPECT_EQ(await(box->add(QStringLiteral("after clear"))), 0u);
    await(box->close());

    // Reopened, the counter is rebuilt from the highest whole-number key in the file.
    box = open(QStringLiteral("counters"));
    await(box->putAll({{BoxKey(7), BoxValue(1)}, {BoxKey(QStringLiteral("t")), BoxValue(2)}}));
    await(box->close());
    box = open(QStringLiteral("counters"));
    EXPECT_EQ(box->length(), 3);
    EXPECT_EQ(await(box->add(true)), 8u);
}

TEST_F(BoxOperations, ReadsSeeAWriteBeforeItCompletes)
{
    BoxPtr box = open(QStringLiteral("eager"));
    auto task = box->put(QStringLiteral("k"), 5);
    EXPECT_EQ(box->get(QStringLiteral("k")).toInt(), 5);
    await(std::move(task));
    EXPECT_EQ(box->get(QStringLiteral("missing"), QStringLiteral("default")).toString(), QStringLiteral("default"));
}

TEST_F(BoxOperations, NamesAreCaseInsensitiveAndOpeningsAreShared)
{
    auto first = BoxStore::openBox(QStringLiteral("Settings_Box"));
    auto second = BoxStore::openBox(QStringLiteral("settings_box"));
    BoxPtr a = await(std::move(first));
    BoxPtr b = await(std::move(second));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), QStringLiteral("settings_box"));
    EXPECT_TRUE(QFile::exists(boxFile(QStringLiteral("settings_box"))));
    EXPECT_EQ(BoxStore::box(QStringLiteral("SETTINGS_BOX")), a);
    await(a->close());
    EXPECT_FALSE(BoxStore::isBoxOpen(QStringLiteral("settings_box")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("settings_box.lock"))));
    EXPECT_THROW(await(a->put(QStringLiteral("x"), 1)), BoxError);
}

TEST_F(BoxOperations, ANameKeepsItsCipherForTheProcess)
{
    BoxPtr plain = open(QStringLiteral("bound"));
    await(plain->put(QStringLiteral("k"), 1));
    await(plain->close());
    EXPECT_THROW(open(QStringLiteral("bound"), testCipher()), BoxError);
    BoxPtr encrypted = open(QStringLiteral("sealed"), testCipher('a'));
    EXPECT_THROW(open(QStringLiteral("sealed"), testCipher('b')), BoxError);
    EXPECT_THROW(open(QStringLiteral("sealed")), BoxError);
    EXPECT_EQ(open(QStringLiteral("sealed"), testCipher('a')), encrypted);
    // The plain file was not touched by the refused opening.
    EXPECT_EQ(open(QStringLiteral("bound"))->get(QStringLiteral("k")).toInt(), 1);
}

TEST_F(BoxOperations, FilesAreReadableByTheOwnerOnly)
{
    BoxPtr box = open(QStringLiteral("private"));
    for (const char *suffix : {".box", ".lock"}) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(m_dir.filePath(QStringLiteral("private") + QLatin1String(suffix))).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
    }
}

TEST_F(BoxOperations, AFailedWriteIsUndoneInMemoryAndOnDisk)
{
    BoxPtr box = open(QStringLiteral("full"));
    await(box->put(QStringLiteral("kept"), QStringLiteral("old")));
    const qint64 size = box->fileSize();
    // A file-size limit makes the append fail for real, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit limit = old;
    limit.rlim_cur = rlim_t(size + 16);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool failed = false;
    try {
        await(box->putAll({{BoxKey(QStringLiteral("kept")), BoxValue(QString(200, QChar(u'n')))},
                           {BoxKey(QStringLiteral("new")), BoxValue(1)}}));
    } catch (const BoxError &) {
        failed = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(failed);
    EXPECT_EQ(box->get(QStringLiteral("kept")).toString(), QStringLiteral("old"));
    EXPECT_FALSE(box->containsKey(QStringLiteral("new")));
    EXPECT_EQ(box->fileSize(), size);
    EXPECT_EQ(QFileInfo(boxFile(QStringLiteral("full"))).size(), size);
    await(box->put(QStringLiteral("after"), 2));
    await(box->close());
    box = open(QStringLiteral("full"));
    EXPECT_EQ(box->length(), 2);
}

using BoxCompaction = BoxTestBase;

TEST_F(BoxCompaction, SixtyTwoPutsOfOneKeyLeaveOneFrame)
{
    BoxPtr box = open(QStringLiteral("compact"));
    for (int i = 1; i <= 61; ++i)
        await(box->put(QStringLiteral("k"), i));
    EXPECT_EQ(box->obsoleteFrames(), 60) << "compacted too early";
    const qint64 frameSize = box->fileSize() / 61;
    await(box->put(QStringLiteral("k"), 62));
    EXPECT_EQ(box->obsoleteFrames(), 0);
    EXPECT_EQ(box->fileSize(), frameSize);
    EXPECT_EQ(QFileInfo(boxFile(QStringLiteral("compact"))).size(), frameSize);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("compact.boxc"))));
    await(box->put(QStringLiteral("other"), 1));
    await(box->close());
    box = open(QStringLiteral("compact"));
    EXPECT_EQ(box->get(QStringLiteral("k")).toInt(), 62);
    EXPECT_EQ(box->get(QStringLiteral("other")).toInt(), 1);
}

TEST_F(BoxCompaction, EncryptedFramesAreCopiedUnchangedAndKeepTheirOrder)
{
    BoxPtr box = open(QStringLiteral("ring"), testCipher());
    for (int i = 0; i < 400; ++i)
        await(box->put(quint32(i % 50), BoxValue(mediaLike(i))));
    EXPECT_LT(box->fileSize(), 400 * (box->fileSize() / qMax<qsizetype>(box->length(), 1)));
    await(box->close());
    box = open(QStringLiteral("ring"), testCipher());
    ASSERT_EQ(box->length(), 50);
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(box->get(k).toMap().value(QStringLiteral("id")).toInt(), 350 + k);
}

TEST_F(BoxCompaction, InterruptedCompactionIsRecoveredAtOpening)
{
    const QString boxPath = boxFile(QStringLiteral("c1"));
    const QString compactPath = m_dir.filePath(QStringLiteral("c1.boxc"));
    BoxPtr box = open(QStringLiteral("c1"));
    await(box->put(QStringLiteral("k"), QStringLiteral("v")));
    await(box->close());
    const QByteArray good = readFile(boxPath);

    // Both present: the box file wins, the compaction file goes.
    writeFile(compactPath, "junk");
    box = open(QStringLiteral("c1"));
    EXPECT_FALSE(QFile::exists(compactPath));
    EXPECT_EQ(box->get(QStringLiteral("k")).toString(), QStringLiteral("v"));
    await(box->close());

    // Only the compaction file: it becomes the box file.
    ASSERT_TRUE(QFile::rename(boxPath, compactPath));
    testing::internal::CaptureStdout();
    box = open(QStringLiteral("c1"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Restoring compacted file."), std::string::npos);
    EXPECT_EQ(box->get(QStringLiteral("k")).toString(), QStringLiteral("v"));
    EXPECT_EQ(readFile(boxPath), good);
}

using BoxRecovery = BoxTestBase;

TEST_F(BoxRecovery, AFileCutMidFrameKeepsEveryEarlierFrame)
{
    for (const bool encrypted : {false, true}) {
        restartProcess();
        const auto cipher = encrypted ? testCipher() : nullptr;
        const QString name = encrypted ? QStringLiteral("cut_enc") : QStringLiteral("cut");
        BoxPtr box = open(name, cipher);
        for (int i = 0; i < 5; ++i)
            await(box->put(i, BoxValue(mediaLike(i))));
        const qint64 fourFrames = [&] {
            const QByteArray bytes = readFile(boxFile(name));
            qint64 at = 0;
            for (int i = 0; i < 4; ++i)
                at += qFromLittleEndian<quint32>(bytes.constData() + at);
            return at;
        }();
        await(box->close());
        QFile file(boxFile(name));
        ASSERT_TRUE(file.resize(file.size() - 3));
        const QByteArray torn = readFile(boxFile(name));
        restartProcess();
        testing::internal::CaptureStdout();
        box = open(name, cipher);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(out.contains("Recovering corrupted box " + name + ": a frame fails its length or checksum")) << qPrintable(out);
        // Even a torn tail is copied aside before the cut, owner-only and named in the message.
        const QStringList copies = QDir(home()).entryList({name + QStringLiteral(".box.damaged-*")}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(out.contains(copies.first())) << qPrintable(out);
        EXPECT_EQ(readFile(m_dir.filePath(copies.first())), torn);
        EXPECT_EQ(QFileInfo(m_dir.filePath(copies.first())).permissions() & 0x0077, QFileDevice::Permissions());
        EXPECT_EQ(box->length(), 4);
        EXPECT_EQ(box->get(3).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Title 3"));
        EXPECT_EQ(QFileInfo(boxFile(name)).size(), fourFrames);
        await(box->put(9, 9));
        await(box->close());
        box = open(name, cipher);
        EXPECT_EQ(box->length(), 5) << "a write after recovery was lost";
    }
}

TEST_F(BoxRecovery, ABoxUnderAnotherKeyIsSetAsideNotCut)
{
    BoxPtr box = open(QStringLiteral("library_box"), testCipher('a'));
    await(box->put(QStringLiteral("k"), QStringLiteral("v")));
    await(box->close());
    const QByteArray original = readFile(boxFile(QStringLiteral("library_box")));
    restartProcess();

    testing::internal::CaptureStdout();
    box = open(QStringLiteral("library_box"), testCipher('b'));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(box->length(), 0);
    EXPECT_EQ(out.find("Recovering corrupted box"), std::string::npos);
    const QStringList aside = QDir(home()).entryList({QStringLiteral("library_box.box.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(m_dir.filePath(aside.first())), original);
    EXPECT_NE(out.find(aside.first().toStdString()), std::string::npos);
    await(box->put(QStringLiteral("fresh"), 1));
    await(box->close());
    box = open(QStringLiteral("library_box"), testCipher('b'));
    EXPECT_EQ(box->get(QStringLiteral("fresh")).toInt(), 1);
}

// ---- other processes ----

namespace {

QString boxTool() { return QStringLiteral(VELMORA_BOX_TOOL); }

} // namespace

using BoxProcesses = BoxTestBase;

TEST_F(BoxProcesses, ASecondProcessGetsAClearErrorWhileTheBoxIsOpen)
{
    QProcess holder;
    holder.start(boxTool(), {QStringLiteral("hold"), home(), QStringLiteral("shared_box")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return holder.canReadLine() || holder.state() != QProcess::Running; }));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("open")) << holder.readAllStandardError().constData();
    try {
        open(QStringLiteral("shared_box"));
        ADD_FAILURE() << "opened a box another process holds";
    } catch (const BoxError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The box \"shared_box\" is already open in another process."));
    }
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("shared_box.lock"))));
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_TRUE(open(QStringLiteral("shared_box"))->isOpen());
}

TEST_F(BoxProcesses, AKillDuringWritesLosesNothingWrittenWhole)
{
    constexpr int ring = 120;
    std::srand(12345);
    const QByteArray key = testKey('z');
    for (int round = 0; round < 10; ++round) {
        const bool encrypted = round % 2 == 1;
        const QString name = encrypted ? QStringLiteral("torn_enc") : QStringLiteral("torn");
        QProcess child;
        child.start(boxTool(), {QStringLiteral("append"), home(), name,
                                encrypted ? QString::fromLatin1(key.toHex()) : QStringLiteral("-"), QString::number(ring)});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return child.bytesAvailable() > 0 || child.state() != QProcess::Running; }));
        QThread::msleep(20 + std::rand() % 150);
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished());
        qint64 lastReported = -1;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                lastReported = line.toLongLong();
        ASSERT_GE(lastReported, 0) << child.readAllStandardError().constData();

        restartProcess();
        BoxPtr box = open(name, encrypted ? std::make_shared<const BoxCipher>(key) : nullptr);
        qint64 newest = -1;
        for (const BoxValue &v : box->values())
            newest = std::max(newest, v.value(QStringLiteral("i")).toInt());
        EXPECT_GE(newest, lastReported) << "round " << round << ": a completed write was lost";
        EXPECT_LE(newest, lastReported + 1) << "round " << round;
        // Every key holds the latest value written to it up to the newest write.
        for (qint64 i = std::max<qint64>(0, newest - ring + 1); i <= newest; ++i) {
            const BoxMap value = box->get(quint32(i % ring)).toMap();
            EXPECT_EQ(value.value(QStringLiteral("i")).toInt(), i) << "round " << round << " key " << i % ring;
            EXPECT_EQ(value.value(QStringLiteral("text")).toString().size(), int(i % 97) + 1);
        }
        EXPECT_FALSE(QFile::exists(m_dir.filePath(name + QStringLiteral(".boxc"))));
        await(box->close());
    }
}
