/*
 * Stores each box as a file of appended frames, with two maps in memory: the values readers see
 * and the place of each key's live frame. Opening locks the box, decodes its file on a worker
 * thread and deals with damage. A write changes memory first, then appends, and may end in a
 * compaction that copies the live frames to a new file and renames it over the old one. Writes,
 * clears and closes wait for a running compaction. A process-wide store maps lower-case names to
 * open boxes and to openings under way.
 */
#include "core/storage/box.h"

#include "core/storage/async_gate.h"
#include "core/storage/box_codec.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

using boxformat::FrameLocation;

namespace {

// Both limits must be exceeded before a write triggers a compaction; see compactionDue.
constexpr int compactionMinObsolete = 60;
constexpr double compactionMinRatio = 0.15;
// Size in bytes of both the read and the write buffer during a compaction.
constexpr qsizetype copyBufferSize = 64000;

// Flushed at once, so the line shows up even when standard output is a buffered pipe.
void printLine(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Reads errno, so it has to be called before any other call that may change it, such as the close
// in an error path.
QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Beside the box file, named by why it was put there and when: "library_box.box.damaged-20250301T201542123".
QString asidePath(const QString &boxPath, const char *why)
{
    return boxPath + QLatin1Char('.') + QLatin1String(why) + QLatin1Char('-')
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
}

// A copy readable by the owner only, as the box files are.
bool copyOwnerOnly(const QString &from, const QString &to)
{
    return QFile::copy(from, to) && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The path in the file system's encoding, for the POSIX calls that take bytes. The result is a
// temporary: its constData is valid only within the calling expression.
QByteArray local(const QString &path) { return QFile::encodeName(path); }

// A single pwrite may store less than asked. If 60 of 100 bytes go out, the loop continues with
// the other 40 at offset + 60. A call interrupted by a signal is repeated; any other error returns
// false with errno still set.
bool writeAll(int fd, const char *data, qsizetype size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// Returns true also when the file ends early; the caller has to compare done with size to notice
// it. False means a real read error.
bool readRange(int fd, char *into, qint64 size, qint64 offset, qint64 &done)
{
    done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into + done, size_t(size - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    return true;
}

// Reads the whole file. A large file is read in parallel slices: most of the cost is touching
// fresh memory, which then spreads over several cores.
bool readAll(int fd, QByteArray &out)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    const qint64 size = qint64(st.st_size);
    out.resize(size);
    constexpr qint64 sliceMin = qint64(4) << 20;
    // One slice for each full 4 MiB, at least one and at most eight or the number of cores. A 10
    // MiB file gives two slices of 5 MiB. The inner maximum covers hardware_concurrency returning
    // 0 when it does not know.
    const qint64 slices = std::clamp<qint64>(size / sliceMin, 1, std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    // Rounded up, so the slices together always cover the whole size; the last one may be shorter.
    const qint64 slice = (size + slices - 1) / slices;
    // Every slice has its own entry in these two vectors and its own range of the output, so the
    // threads need no lock.
    std::vector<qint64> done(size_t(slices), 0);
    std::vector<char> ok(size_t(slices), 0);
    auto work = [&](qint64 i) {
        const qint64 from = i * slice;
        const qint64 length = std::max<qint64>(0, std::min(slice, size - from));
        ok[size_t(i)] = readRange(fd, out.data() + from, length, from, done[size_t(i)]) ? 1 : 0;
    };
    std::vector<std::thread> threads;
    for (qint64 i = 1; i < slices; ++i)
        threads.emplace_back(work, i);
    // The calling thread takes the first slice itself, so a small file is read without starting
    // any thread.
    work(0);
    for (std::thread &t : threads)
        t.join();
    // A short slice means the file ended early (shrunk meanwhile): keep what is contiguous.
    qint64 total = 0;
    // Adds up the slices until the first short one. Bytes read after a gap are left out, since
    // they would not join up with what comes before.
    for (qint64 i = 0; i < slices; ++i) {
        if (!ok[size_t(i)])
            return false;
        total += done[size_t(i)];
        if (done[size_t(i)] < std::max<qint64>(0, std::min(slice, size - i * slice)))
            break;
    }
    out.resize(total);
    return true;
}

int openBoxFile(const QString &path)
{
    // Creates a missing file but does not truncate an existing one. The close-on-exec flag keeps
    // the descriptor from being inherited by programs this process starts.
    return ::open(local(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// What the worker thread hands back. A non-empty error means that the other fields are not to be
// used.
struct OpenResult {
    boxformat::ReadResult read;
    qint64 fileSize = 0;
    QString error;
};

struct CompactResult {
    QString error;
    qint64 size = 0;
};

// Copies the live frames (in file order) into the compaction file and renames it over the box file.
CompactResult compactFile(int fd, const QString &boxPath, const QString &compactPath, std::vector<FrameLocation> frames)
{
    CompactResult result;
    // Truncation removes whatever an earlier, interrupted attempt left in the compaction file.
    const int out = ::open(local(compactPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        result.error = QStringLiteral("Could not compact box: ") + errnoText();
        return result;
    }
    QByteArray readBuffer(copyBufferSize, Qt::Uninitialized);
    QByteArray writeBuffer;
    writeBuffer.reserve(copyBufferSize);
    qint64 written = 0;
    // Writes the collected bytes at the end of the output and advances that end. An empty buffer
    // counts as success.
    auto flush = [&]() -> bool {
        if (writeBuffer.isEmpty())
            return true;
        if (!writeAll(out, writeBuffer.constData(), writeBuffer.size(), written))
            return false;
        written += writeBuffer.size();
        writeBuffer.clear();
        return true;
    };
    bool ok = true;
    for (const FrameLocation &frame : frames) {
        qint64 at = frame.offset;
        qint64 left = frame.length;
        // A frame may be longer than the buffer and is then copied in pieces: 150000 bytes take
        // reads of at least 64000, 64000 and 22000 when each read is filled.
        while (ok && left > 0) {
            const ssize_t n = ::pread(fd, readBuffer.data(), size_t(std::min<qint64>(left, copyBufferSize)), off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            // A recorded frame must lie wholly within the file, so reaching the end here is an
            // error and not a normal stop.
            if (n <= 0) {
                result.error = n == 0 ? QStringLiteral("Could not compact box: Unexpected EOF.")
                                      : QStringLiteral("Could not compact box: ") + errnoText();
                ok = false;
                break;
            }
            // Flushed before the buffer would pass its reserved size, so small frames are gathered
            // into fewer writes.
            if (writeBuffer.size() + n > copyBufferSize && !flush()) {
                ok = false;
                break;
            }
            writeBuffer.append(readBuffer.constData(), n);
            at += n;
            left -= n;
        }
        if (!ok)
            break;
    }
    if (ok && !flush()) {
        ok = false;
    }
    // The data must be on disk before the rename. Otherwise a power loss could leave the box's
    // name pointing at a file whose contents were never written.
    if (ok && ::fsync(out) != 0)
        ok = false;
    ::close(out);
    // The rename replaces the box file in one step, so its name refers to either the old complete
    // file or the new one.
    if (ok && ::rename(local(compactPath).constData(), local(boxPath).constData()) != 0)
        ok = false;
    if (!ok) {
        if (result.error.isEmpty())
            result.error = QStringLiteral("Could not compact box: ") + errnoText();
        ::unlink(local(compactPath).constData());
        return result;
    }
    result.size = written;
    return result;
}

} // namespace

class Box::Private {
public:
    QString boxPath, lockPath, compactPath;
    int fd = -1;
    int lockFd = -1;
    // Where the next frame goes: the end of the valid data, which fileSize also reports.
    qint64 writePos = 0;
    std::map<BoxKey, boxformat::StoredValue> values;   // what readers see
    std::map<BoxKey, FrameLocation> frames;      // the live frame of each key in the file
    // Frames in the file that a later put or deletion has replaced; the next compaction drops
    // them.
    int obsolete = 0;
    // Highest integer key so far; add hands out this plus one, so -1 makes the first key 0.
    // Deleting a key does not lower it.
    qint64 autoKey = -1;
    std::shared_ptr<AsyncGate> compaction;       // set while a compaction runs

    // Can be called repeatedly, because each descriptor is set to -1 once closed; the destructor
    // relies on that after an explicit close. The lock file is removed only while lockFd is set,
    // so a failed locking attempt has to reset lockFd first.
    void closeFiles()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (lockFd >= 0) {
            ::unlink(local(lockPath).constData());
            ::close(lockFd);
        }
        lockFd = -1;
    }

    QCoro::Task<> waitForCompaction()
    {
        // Checked again after each wait, since another waiter may have started a new compaction in
        // the meantime. The local copy keeps the gate alive while compact drops its own pointer.
        while (compaction) {
            auto gate = compaction;
            co_await gate->wait();
        }
    }

    bool compactionDue() const
    {
        const qsizetype live = qsizetype(values.size());
        // With 61 obsolete frames, 400 live keys give 0.1525 and a compaction is due; 410 keys
        // give about 0.149 and it is not. The test for zero live keys comes first to avoid the
        // division.
        return obsolete > compactionMinObsolete && (live == 0 || double(obsolete) / double(live) > compactionMinRatio);
    }
};

namespace {

struct StoreState {
    QString home;
    QHash<QString, BoxPtr> open;
    struct Pending {
        // Opened when the attempt has ended either way; by then either the box or the error below
        // is set.
        std::shared_ptr<AsyncGate> gate = std::make_shared<AsyncGate>();
        BoxPtr box;
        std::exception_ptr error;
    };
    // Openings under way by lower-case name, so that a second caller waits for the first instead
    // of trying to lock the same box again.
    QHash<QString, std::shared_ptr<Pending>> pending;
    // The key digest each name was opened with in this process ("" for no cipher).
    QHash<QString, QByteArray> cipherOf;
    // The store's lock, held for lockHome. The file stays: removing a lock file that another
    // process has open and waits on would let two processes hold "the" lock.
    int lockFd = -1;
    // The folder the lock was taken in, which lets lockStore notice that init has since chosen
    // another one.
    QString lockHome;

    void releaseStoreLock()
    {
        if (lockFd >= 0)
            ::close(lockFd);
        lockFd = -1;
        lockHome.clear();
    }
};

constexpr auto storeLockName = ".box_store.keylock";

StoreState &store()
{
    static StoreState state;
    return state;
}

// The empty tag stands for no cipher, which is how openBox tells an unencrypted binding from a
// different key.
QByteArray cipherTag(const std::shared_ptr<const BoxCipher> &cipher)
{
    return cipher ? cipher->keyDigest() : QByteArray("");
}

} // namespace

Box::Box(const QString &name, std::shared_ptr<const BoxCipher> cipher)
    : m_name(name), m_cipher(std::move(cipher)), d(std::make_unique<Private>())
{
}

Box::~Box()
{
    d->closeFiles();
}

QString Box::path() const { return d->boxPath; }

// Answers from memory and never touches the file. A key that is absent gives the default value,
// while a stored null is returned as it is.
BoxValue Box::get(const BoxKey &key, const BoxValue &defaultValue) const
{
    const auto it = d->values.find(key);
    return it == d->values.end() ? defaultValue : it->second.value();
}

bool Box::containsKey(const BoxKey &key) const { return d->values.count(key) > 0; }

// A copy in the map's key order, not in order of insertion, so the caller may change the box while
// going through it.
QList<BoxKey> Box::keys() const
{
    QList<BoxKey> out;
    out.reserve(qsizetype(d->values.size()));
    for (const auto &entry : d->values)
        out.append(entry.first);
    return out;
}

QList<BoxValue> Box::values() const
{
    QList<BoxValue> out;
    out.reserve(qsizetype(d->values.size()));
    for (const auto &entry : d->values)
        out.append(entry.second.value());
    return out;
}

qsizetype Box::length() const { return qsizetype(d->values.size()); }
int Box::obsoleteFrames() const { return d->obsolete; }
qint64 Box::autoKeyCounter() const { return d->autoKey; }
// The append position kept in memory, not a question to the file system.
qint64 Box::fileSize() const { return d->writePos; }

QCoro::Task<> Box::put(const BoxKey &key, const BoxValue &value)
{
    QList<std::pair<BoxKey, BoxValue>> entries;
    entries.append(std::make_pair(key, value));
    co_await putAll(entries);
}

namespace {

struct PlannedFrame {
    BoxKey key;
    std::optional<BoxValue> value;       // none: deletion
    std::optional<boxformat::StoredValue> previous;    // for undo
    // Relative to the start of this write's buffer. The position in the file is not known until
    // any running compaction has finished.
    qint64 offsetInBuffer = 0;
    quint32 length = 0;
};

} // namespace

// Shared by put, put all, add and delete: serialise, apply in memory, append, compact.
static QCoro::Task<> writeFrames(BoxPtr self, Box::Private *d, std::vector<PlannedFrame> planned,
                                 const BoxCipher *cipher)
{
    if (planned.empty())
        co_return;
    const quint32 seed = cipher ? cipher->checksumSeed() : 0;
    QByteArray buffer;
    // Everything is serialised before memory is touched, so an exception while encoding leaves the
    // box as it was.
    for (PlannedFrame &frame : planned) {
        frame.offsetInBuffer = buffer.size();
        boxformat::appendFrame(buffer, frame.key, frame.value ? &*frame.value : nullptr, cipher, seed);
        frame.length = quint32(buffer.size() - frame.offsetInBuffer);
    }

    int obsoleteAdded = 0;
    // Applied before the first wait, so readers see the new values at once, even while a
    // compaction holds back the file write. A key that occurs twice is handled in order: the
    // second entry keeps the first one's value as its previous one.
    for (PlannedFrame &frame : planned) {
        auto it = d->values.find(frame.key);
        if (it != d->values.end()) {
            frame.previous = it->second;
            ++obsoleteAdded;
        }
        if (frame.value) {
            d->values.insert_or_assign(frame.key, boxformat::StoredValue(*frame.value));
            // An explicit integer key moves the counter too: after a put under 41, add uses 42.
            // Text keys have no effect on it.
            if (frame.key.isInt() && qint64(frame.key.toInt()) > d->autoKey)
                d->autoKey = frame.key.toInt();
        } else {
            d->values.erase(frame.key);
        }
    }
    d->obsolete += obsoleteAdded;

    // A compaction replaces the file and changes the write position, so both the descriptor and
    // the position are used only after this wait. From here to the end of the append nothing
    // suspends, which keeps two writes from taking the same position.
    co_await d->waitForCompaction();
    if (!self->isOpen() || d->fd < 0)
        throw BoxError(QStringLiteral("Box has already been closed."));

    const qint64 start = d->writePos;
    if (!writeAll(d->fd, buffer.constData(), buffer.size(), start)) {
        // Saved first, because the truncation below may change errno.
        const QString reason = errnoText();
        // Nothing of this write may stay behind: neither torn bytes nor the in-memory change.
        if (::ftruncate(d->fd, off_t(start)) != 0) {
            // The torn bytes fail their checksum at the next opening.
        }
        d->writePos = start;
        // Undone in reverse for keys that occur twice. With 0 stored and a write of 1 then 2 under
        // one key, the steps restore 1 and then 0; going forward would not end at 0.
        for (auto it = planned.rbegin(); it != planned.rend(); ++it) {
            const auto current = d->values.find(it->key);
            // A later write may have changed the key in memory while this one waited. Its value no
            // longer equals what was written here, and it must not be overwritten with an older
            // one.
            const bool stillOurs = it->value ? (current != d->values.end() && current->second.value() == *it->value)
                                             : current == d->values.end();
            if (!stillOurs)
                continue;
            if (it->previous)
                d->values.insert_or_assign(it->key, *it->previous);
            else
                d->values.erase(it->key);
        }
        d->obsolete -= obsoleteAdded;
        throw BoxError(QStringLiteral("Could not write to box \"%1\": %2").arg(self->name(), reason));
    }
    // Position and frame table move only after the append has succeeded, so they describe bytes
    // that were written. A deleted key loses its entry, and so the next compaction copies nothing
    // for it.
    d->writePos = start + buffer.size();
    for (const PlannedFrame &frame : planned) {
        if (frame.value)
            d->frames.insert_or_assign(frame.key, FrameLocation{start + frame.offsetInBuffer, frame.length});
        else
            d->frames.erase(frame.key);
    }

    // Checked after the frame table is up to date, since the compaction copies exactly the frames
    // listed there.
    if (d->compactionDue() && !d->compaction) {
        try {
            QCoro::Task<> compacting = self->compact();
            co_await std::move(compacting);
        } catch (const BoxError &e) {
            // The write itself is safe on disk; the file just stays longer until the next try.
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        }
    }
}

QCoro::Task<> Box::putAll(const QList<std::pair<BoxKey, BoxValue>> &entries)
{
    if (!m_open)
        throw BoxError(QStringLiteral("Box has already been closed."));
    std::vector<PlannedFrame> planned;
    planned.reserve(size_t(entries.size()));
    for (const auto &[key, value] : entries)
        planned.push_back(PlannedFrame{key, value, std::nullopt, 0, 0});
    // Holds the box during the write, so a caller may drop its own pointer while the task is
    // suspended.
    BoxPtr self = shared_from_this();
    // This compiler destroys temporaries of a co_await expression twice: build the task first.
    QCoro::Task<> writing = writeFrames(self, d.get(), std::move(planned), m_cipher.get());
    co_await std::move(writing);
}

// The key is taken and the value entered in memory before the first suspension, so two calls made
// without waiting in between get different keys. The counter stops at 4294967295, the largest
// 32-bit key.
QCoro::Task<quint32> Box::add(const BoxValue &value)
{
    if (!m_open)
        throw BoxError(QStringLiteral("Box has already been closed."));
    if (d->autoKey >= 4294967295LL)
        throw BoxError(QStringLiteral("The box \"%1\" has no automatic keys left.").arg(m_name));
    const quint32 key = quint32(d->autoKey + 1);
    QList<std::pair<BoxKey, BoxValue>> entries;
    entries.append(std::make_pair(BoxKey(key), value));
    co_await putAll(entries);
    co_return key;
}

QCoro::Task<> Box::deleteKey(const BoxKey &key)
{
    QList<BoxKey> keys;
    keys.append(key);
    co_await deleteAll(keys);
}

QCoro::Task<> Box::deleteAll(const QList<BoxKey> &keys)
{
    if (!m_open)
        throw BoxError(QStringLiteral("Box has already been closed."));
    std::vector<PlannedFrame> planned;
    for (const BoxKey &key : keys) {
        // Absent keys are skipped and repeated ones planned once, so no needless deletion frame is
        // written. If nothing remains, the file is not touched.
        if (d->values.count(key) == 0)
            continue;
        bool seen = false;
        for (const PlannedFrame &p : planned)
            seen = seen || p.key == key;
        if (!seen)
            planned.push_back(PlannedFrame{key, std::nullopt, std::nullopt, 0, 0});
    }
    if (planned.empty())
        co_return;
    BoxPtr self = shared_from_this();
    // This compiler destroys temporaries of a co_await expression twice: build the task first.
    QCoro::Task<> writing = writeFrames(self, d.get(), std::move(planned), m_cipher.get());
    co_await std::move(writing);
}

QCoro::Task<> Box::clear()
{
    if (!m_open)
        throw BoxError(QStringLiteral("Box has already been closed."));
    BoxPtr self = shared_from_this();
    // Readers see an empty box at once, and the key counter starts over at 0. The file is cut
    // further down, after any compaction, which would otherwise rename its copy over the emptied
    // file.
    d->values.clear();
    d->obsolete = 0;
    d->autoKey = -1;
    co_await d->waitForCompaction();
    if (!m_open || d->fd < 0)
        throw BoxError(QStringLiteral("Box has already been closed."));
    if (::ftruncate(d->fd, 0) != 0)
        throw BoxError(QStringLiteral("Could not clear box \"%1\": %2").arg(m_name, errnoText()));
    d->writePos = 0;
    d->frames.clear();
}

QCoro::Task<> Box::compact()
{
    if (!m_open)
        throw BoxError(QStringLiteral("Box has already been closed."));
    BoxPtr self = shared_from_this();
    co_await d->waitForCompaction();
    // The box may have been closed during the wait; a closed box needs no compaction.
    if (!m_open)
        co_return;
    auto gate = std::make_shared<AsyncGate>();
    // Set before the worker starts. Writes that arrive from now on change memory and then wait for
    // this gate before they append.
    d->compaction = gate;

    std::vector<FrameLocation> live;
    live.reserve(d->frames.size());
    for (const auto &entry : d->frames)
        live.push_back(entry.second);
    // The frame map is ordered by key, the copy goes by file position. The same sorted list serves
    // below to work out the new offsets.
    std::sort(live.begin(), live.end(), [](const FrameLocation &a, const FrameLocation &b) { return a.offset < b.offset; });

    const int fd = d->fd;
    const QString boxPath = d->boxPath, compactPath = d->compactPath;
    // The worker gets copies of its arguments, so the list stays usable here. The descriptor
    // remains open during the copy because close waits for the gate.
    QFuture<CompactResult> copying = QtConcurrent::run(compactFile, fd, boxPath, compactPath, live);
    const CompactResult result = co_await copying;

    QString error = result.error;
    if (error.isEmpty()) {
        ::close(d->fd);
        // The old descriptor still refers to the file that was replaced. Appending through it
        // would write to a file that no longer has a name.
        d->fd = openBoxFile(d->boxPath);
        if (d->fd < 0) {
            error = QStringLiteral("Could not reopen box \"%1\": %2").arg(m_name, errnoText());
            m_open = false;
        } else {
            // The new file holds nothing but the live frames, so its end is the number of bytes
            // copied.
            d->writePos = result.size;
            // New offsets: the running sum of the frame lengths, in the old file order.
            QHash<qint64, qint64> moved;
            // Live frames at 0, 100 and 200 with lengths 40, 30 and 50 move to 0, 40 and 70, and
            // the file is 120 bytes long.
            qint64 at = 0;
            for (const FrameLocation &frame : live) {
                moved.insert(frame.offset, at);
                at += frame.length;
            }
            for (auto &entry : d->frames)
                entry.second.offset = moved.value(entry.second.offset);
            d->obsolete = 0;
        }
    }
    // Reset before the gate opens: a waiter that resumes at once checks this pointer and would
    // otherwise find a compaction that is already over.
    d->compaction.reset();
    gate->open();
    // Thrown after the gate is open, so a failed compaction does not leave other writes waiting.
    if (!error.isEmpty())
        throw BoxError(error);
}

QCoro::Task<> Box::close()
{
    if (!m_open)
        co_return;
    // Removing the box from the store below may drop the last other reference to it, so this one
    // keeps it alive to the end.
    BoxPtr self = shared_from_this();
    co_await d->waitForCompaction();
    if (!m_open)
        co_return;
    m_open = false;
    d->closeFiles();
    auto &state = store();
    // The entry is removed only if it still refers to this box; a newer box under the same name
    // stays registered.
    if (state.open.value(m_name).get() == this)
        state.open.remove(m_name);
}

// ---- the store ----

void BoxStore::init(const QString &homePath) { store().home = homePath; }
QString BoxStore::home() { return store().home; }

// Names are lowered here, in box and in openBox, so differing case leads to the same box.
bool BoxStore::isBoxOpen(const QString &name) { return store().open.contains(name.toLower()); }

BoxPtr BoxStore::box(const QString &name) { return store().open.value(name.toLower()); }

// Does the file work for openBox, which has already lowered the name and made sure that no other
// opening of it is running.
struct BoxOpener {
    static QCoro::Task<BoxPtr> openFiles(QString name, std::shared_ptr<const BoxCipher> cipher);
};

QCoro::Task<BoxPtr> BoxOpener::openFiles(QString nameArg, std::shared_ptr<const BoxCipher> cipherArg)
{
    // Locals, not the parameters, are used below: this compiler mishandles parameters that a
    // coroutine body captures in lambdas.
    const QString name = nameArg;
    const std::shared_ptr<const BoxCipher> cipher = cipherArg;
    const QString home = store().home;
    if (home.isEmpty())
        throw BoxError(QStringLiteral("The box store has no home folder yet."));
    if (!QDir().mkpath(home))
        throw BoxError(QStringLiteral("Could not create the box folder %1.").arg(home));

    BoxPtr box(new Box(name, cipher));
    Box::Private *d = box->d.get();
    const QDir dir(home);
    d->boxPath = dir.filePath(name + QStringLiteral(".box"));
    d->lockPath = dir.filePath(name + QStringLiteral(".lock"));
    d->compactPath = dir.filePath(name + QStringLiteral(".boxc"));

    const bool hasBox = QFileInfo::exists(d->boxPath);
    const bool hasCompact = QFileInfo::exists(d->compactPath);
    // Both files together mean that a compaction stopped before its rename, so the box file is
    // still the complete one. The compaction file alone is taken as the box and gets its name
    // back.
    if (hasBox && hasCompact) {
        QFile::remove(d->compactPath);
    } else if (!hasBox && hasCompact) {
        printLine(QStringLiteral("Restoring compacted file."));
        if (::rename(local(d->compactPath).constData(), local(d->boxPath).constData()) != 0)
            throw BoxError(QStringLiteral("Could not restore box \"%1\": %2").arg(name, errnoText()));
    }

    d->fd = openBoxFile(d->boxPath);
    if (d->fd < 0)
        throw BoxError(QStringLiteral("Could not open box \"%1\": %2").arg(name, errnoText()));
    // The lock is on a file of its own because compaction and setting aside replace the box file,
    // and a lock on that file would stay with the old one.
    d->lockFd = ::open(local(d->lockPath).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (d->lockFd < 0) {
        const QString reason = errnoText();
        ::close(d->fd);
        d->fd = -1;
        throw BoxError(QStringLiteral("Could not create the lock file of box \"%1\": %2").arg(name, reason));
    }
    // Does not block: a box held elsewhere is reported at once as BoxBusyError, which callers can
    // tell apart from other failures.
    if (::flock(d->lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        const QString reason = errnoText();
        ::close(d->lockFd);   // not ours: leave the other process's lock file in place
        d->lockFd = -1;
        ::close(d->fd);
        d->fd = -1;
        if (busy)
            throw BoxBusyError(QStringLiteral("The box \"%1\" is already open in another process.").arg(name));
        throw BoxError(QStringLiteral("Could not lock box \"%1\": %2").arg(name, reason));
    }

    // Reading and decoding run off the UI thread.
    const int fd = d->fd;
    // The worker uses the bare pointer; the local shared pointer keeps the cipher alive until the
    // reading has been awaited.
    const BoxCipher *rawCipher = cipher.get();
    // The result travels as a pointer: a future hands out copies, and these maps are large.
    QFuture<std::shared_ptr<OpenResult>> reading = QtConcurrent::run([fd, rawCipher]() {
        auto shared = std::make_shared<OpenResult>();
        OpenResult &result = *shared;
        QByteArray bytes;
        if (!readAll(fd, bytes)) {
            result.error = QStringLiteral("Could not read box file: ") + errnoText();
            return shared;
        }
        result.fileSize = bytes.size();
        try {
            result.read = boxformat::readFrames(std::move(bytes), rawCipher);
        } catch (const BoxError &e) {
            result.error = e.message();
        }
        return shared;
    });
    const std::shared_ptr<OpenResult> openedShared = co_await reading;
    OpenResult &opened = *openedShared;
    if (!opened.error.isEmpty()) {
        d->closeFiles();
        throw BoxError(opened.error);
    }

    boxformat::ReadResult &read = opened.read;
    qint64 size = opened.fileSize;
    // A first frame that fails in an encrypted, non-empty file points to a different key rather
    // than to damage further in. Without a cipher, or when a frame passed its check but could not
    // be decoded, the repair branch below applies.
    if (read.damaged && cipher && read.firstFrameBad && read.undecodable.isEmpty() && size > 0) {
        // Written under a key the secret store no longer holds: keep the file, start empty.
        const QString aside = asidePath(d->boxPath, "unreadable");
        ::close(d->fd);
        d->fd = -1;
        if (::rename(local(d->boxPath).constData(), local(aside).constData()) != 0) {
            const QString reason = errnoText();
            d->closeFiles();
            throw BoxError(QStringLiteral("Could not set aside box \"%1\": %2").arg(name, reason));
        }
        // The old file now has another name, so this creates a new, empty one. The lock is still
        // held throughout.
        d->fd = openBoxFile(d->boxPath);
        if (d->fd < 0) {
            const QString reason = errnoText();
            d->closeFiles();
            throw BoxError(QStringLiteral("Could not open box \"%1\": %2").arg(name, reason));
        }
        printLine(QStringLiteral("Box %1 cannot be read with the current key; moved it aside as %2 and started empty.")
                      .arg(name, QFileInfo(aside).fileName()));
        read = boxformat::ReadResult();
        size = 0;
    } else if (read.damaged) {
        // The frames from the bad one on are cut, after the whole file is copied aside: a
        // flipped byte in the middle drops the valid frames after it, and a frame that passed
        // its checksum yet does not read is no torn write; the copy keeps them all.
        const QString copy = asidePath(d->boxPath, "damaged");
        // The copy comes before the cut. If it fails, the opening fails too, and the box file
        // keeps all its bytes.
        if (!copyOwnerOnly(d->boxPath, copy)) {
            d->closeFiles();
            throw BoxError(QStringLiteral("Could not copy box \"%1\" aside before repairing it.").arg(name));
        }
        const QString why = read.undecodable.isEmpty() ? QStringLiteral("a frame fails its length or checksum")
                                                       : QStringLiteral("a frame cannot be read (%1)").arg(read.undecodable);
        printLine(QStringLiteral("Recovering corrupted box %1: %2; kept the frames before it and copied the file aside "
                                 "as %3.")
                      .arg(name, why, QFileInfo(copy).fileName()));
        // With 500 valid bytes out of 800, the file is cut to 500 and the next frame is appended
        // there.
        if (::ftruncate(d->fd, off_t(read.validLength)) != 0) {
            const QString reason = errnoText();
            d->closeFiles();
            throw BoxError(QStringLiteral("Could not repair box \"%1\": %2").arg(name, reason));
        }
        size = read.validLength;
    }

    d->writePos = size;
    d->values = std::move(read.values);
    d->frames = std::move(read.frames);
    d->obsolete = read.obsoleteFrames;
    d->autoKey = read.autoKey;
    // Set last, so an opening that fails on the way leaves a box that was never usable; its
    // destructor closes whatever is still open.
    box->m_open = true;
    co_return box;
}

QCoro::Task<BoxPtr> BoxStore::openBox(const QString &nameArg, std::shared_ptr<const BoxCipher> cipherArg)
{
    const QString lower = nameArg.toLower();
    const std::shared_ptr<const BoxCipher> cipher = cipherArg;
    auto &state = store();
    const QByteArray tag = cipherTag(cipher);
    const auto bound = state.cipherOf.constFind(lower);
    // A name stays bound to its key for the life of the process, even after the box is closed.
    // Opening it again with another key is refused here, before the file could be taken for
    // unreadable and set aside.
    if (bound != state.cipherOf.constEnd() && *bound != tag) {
        throw BoxError(bound->isEmpty()
                           ? QStringLiteral("The box \"%1\" was opened without encryption in this process.").arg(lower)
                           : QStringLiteral("The box \"%1\" was opened with another key in this process.").arg(lower));
    }
    if (BoxPtr open = state.open.value(lower))
        co_return open;
    const std::shared_ptr<StoreState::Pending> underWay = state.pending.value(lower);
    if (underWay) {
        const std::shared_ptr<AsyncGate> openingDone = underWay->gate;
        co_await openingDone->wait();
        // Everyone who waited for this opening gets the same exception as the caller that started
        // it.
        if (underWay->error)
            std::rethrow_exception(underWay->error);
        BoxPtr shared = underWay->box;   // a copy: this compiler moves from co_return members
        co_return shared;
    }

    const auto pending = std::make_shared<StoreState::Pending>();
    // Registered before the first suspension, so a second call that arrives while the files are
    // being read finds it.
    state.pending.insert(lower, pending);
    const bool firstBinding = !state.cipherOf.contains(lower);
    state.cipherOf.insert(lower, tag);
    try {
        QCoro::Task<BoxPtr> opening = BoxOpener::openFiles(lower, cipher);
        pending->box = co_await std::move(opening);
    } catch (...) {
        // Kept instead of leaving at once, since the table must be tidied and the gate opened on
        // failure as well.
        pending->error = std::current_exception();
    }
    auto &after = store();
    // The table may have been emptied by resetForTests while the files were read, so the entry is
    // removed only if it is still this one.
    if (after.pending.value(lower) == pending)
        after.pending.remove(lower);
    if (pending->error) {
        // A failed first opening gives the binding back, which allows another attempt with a
        // different key. A binding from an earlier successful opening stays.
        if (firstBinding)
            after.cipherOf.remove(lower);
    } else {
        after.open.insert(lower, pending->box);
    }
    // Opened after the tables are settled, so a resumed waiter finds the box registered, or finds
    // the name free again after a failure.
    pending->gate->open();
    if (pending->error)
        std::rethrow_exception(pending->error);
    BoxPtr opened = pending->box;   // a copy: this compiler moves from co_return members
    co_return opened;
}

QCoro::Task<> BoxStore::closeBox(const QString &name)
{
    if (BoxPtr box = BoxStore::box(name))
        co_await box->close();
}

QCoro::Task<> BoxStore::closeAll()
{
    // A copy of the list, because each close removes its box from the table being gone through.
    const QList<BoxPtr> boxes = store().open.values();
    for (const BoxPtr &box : boxes)
        co_await box->close();
    // Released last, after the boxes it covers have been closed.
    store().releaseStoreLock();
}

// Takes the lock on the whole folder without waiting; a second call for the same folder does
// nothing. If the home folder has changed, the lock on the old one is given up first, even if
// taking the new one then fails.
void BoxStore::lockStore()
{
    auto &state = store();
    if (state.lockFd >= 0 && state.lockHome == state.home)
        return;
    state.releaseStoreLock();
    if (state.home.isEmpty())
        throw BoxError(QStringLiteral("The box store has no home folder yet."));
    if (!QDir().mkpath(state.home))
        throw BoxError(QStringLiteral("Could not create the box folder %1.").arg(state.home));
    const QString path = QDir(state.home).filePath(QString::fromLatin1(storeLockName));
    const int fd = ::open(local(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw BoxError(QStringLiteral("Could not create the lock file of the box store in %1: %2").arg(state.home, errnoText()));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Evaluated before the close, which may change errno.
        const bool busy = errno == EWOULDBLOCK;
        const QString reason = errnoText();
        ::close(fd);
        if (busy)
            throw BoxBusyError(QStringLiteral("The box store in %1 is already open in another process.").arg(state.home));
        throw BoxError(QStringLiteral("Could not lock the box store in %1: %2").arg(state.home, reason));
    }
    state.lockFd = fd;
    state.lockHome = state.home;
}

QCoro::Task<> BoxStore::deleteBoxFromDisk(const QString &name)
{
    const QString lower = name.toLower();
    // Closes the files and releases the box's lock before the names are removed.
    co_await closeBox(lower);
    const QDir dir(store().home);
    // The compaction file has to go too, or the next opening would find it alone and restore the
    // deleted box from it. Copies set aside as damaged or unreadable have other names and stay.
    for (const char *suffix : {".box", ".boxc", ".lock"})
        QFile::remove(dir.filePath(lower + QLatin1String(suffix)));
}

void BoxStore::resetForTests(const QString &homePath)
{
    auto &state = store();
    for (const BoxPtr &box : std::as_const(state.open)) {
        // Boxes that someone still holds are marked closed, so later writes through them throw
        // instead of using a closed descriptor. This does not wait for a running compaction,
        // unlike close.
        box->m_open = false;
        box->d->closeFiles();
    }
    state.open.clear();
    state.pending.clear();
    // Forgetting the keys lets the next test open the same names with a different cipher.
    state.cipherOf.clear();
    state.releaseStoreLock();
    state.home = homePath;
}

} // namespace velmora
