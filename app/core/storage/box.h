#pragma once

// Named key-value boxes, each kept in one append-only file of frames under the box home.
// Reads come from memory; every change is applied in memory at once and appended to the file
// before its task completes. A box name is case-insensitive and opening an open box returns it.

#include "core/storage/box_value.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <compare>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace velmora {

// Every failure of the store carries the store's own message.
class BoxError : public std::runtime_error {
public:
    explicit BoxError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A box, or the whole store, that another process holds open.
class BoxBusyError : public BoxError {
public:
    using BoxError::BoxError;
};

// A box key: a whole number from 0 to 4,294,967,295 or a text of at most 255 UTF-8 bytes.
// Whole-number keys order before text keys; texts order by UTF-16 code units.
class BoxKey {
public:
    BoxKey(quint32 number) : m_isInt(true), m_int(number) {}
    // Negative numbers are outside the key range.
    BoxKey(int number) : m_isInt(true), m_int(quint32(number))
    {
        if (number < 0)
            throw BoxError(QStringLiteral("Box keys are whole numbers from 0 to 4294967295 or texts."));
    }
    BoxKey(const QString &text) : m_isInt(false), m_text(text) {}
    BoxKey(const char *utf8) : m_isInt(false), m_text(QString::fromUtf8(utf8)) {}

    bool isInt() const { return m_isInt; }
    quint32 toInt() const { return m_int; }
    const QString &toString() const { return m_text; }  // empty for a whole-number key
    QString displayText() const { return m_isInt ? QString::number(m_int) : m_text; }
    BoxValue toValue() const { return m_isInt ? BoxValue(qint64(m_int)) : BoxValue(m_text); }

    friend bool operator==(const BoxKey &a, const BoxKey &b)
    {
        return a.m_isInt == b.m_isInt && (a.m_isInt ? a.m_int == b.m_int : a.m_text == b.m_text);
    }
    friend bool operator<(const BoxKey &a, const BoxKey &b)
    {
        if (a.m_isInt != b.m_isInt)
            return a.m_isInt;
        return a.m_isInt ? a.m_int < b.m_int : a.m_text < b.m_text;
    }

private:
    bool m_isInt;
    quint32 m_int = 0;
    QString m_text;
};

// AES-256-CBC with PKCS7 under a 32-byte key; a fresh random IV per encryption.
class BoxCipher {
public:
    // Throws BoxError "The encryption key has to be a 32 byte (256 bit) array." for another size.
    explicit BoxCipher(const QByteArray &key);
    ~BoxCipher();
    BoxCipher(const BoxCipher &) = delete;
    BoxCipher &operator=(const BoxCipher &) = delete;

    // The checksum seed: CRC-32 of the SHA-256 digest of the key.
    quint32 checksumSeed() const { return m_seed; }
    // IV (16 bytes) followed by the ciphertext, appended to out.
    void encrypt(const char *data, qsizetype size, QByteArray &out) const;
    // Throws BoxError "Invalid or corrupted pad block" on bad padding or size.
    QByteArray decrypt(const char *data, qsizetype size) const;
    // The same into a buffer the caller reuses.
    void decryptInto(const char *data, qsizetype size, QByteArray &plain) const;
    // Same key bytes (used to keep a name on one cipher for the process).
    bool sameKey(const BoxCipher &other) const;
    const QByteArray &keyDigest() const { return m_digest; }

private:
    QByteArray m_key;
    QByteArray m_digest;
    quint32 m_seed = 0;
};

class Box : public QObject, public std::enable_shared_from_this<Box> {
    Q_OBJECT
public:
    ~Box() override;

    QString name() const { return m_name; }
    QString path() const;   // the .box file
    bool isOpen() const { return m_open; }
    bool isEncrypted() const { return bool(m_cipher); }

    // Reads: in-memory state, key order.
    BoxValue get(const BoxKey &key, const BoxValue &defaultValue = {}) const;
    bool containsKey(const BoxKey &key) const;
    QList<BoxKey> keys() const;
    QList<BoxValue> values() const;
    qsizetype length() const;
    bool isEmpty() const { return length() == 0; }

    // Changes: applied in memory at once, appended to the file before the task completes.
    // A failed write is undone in memory and rethrown as BoxError.
    QCoro::Task<> put(const BoxKey &key, const BoxValue &value);
    QCoro::Task<> putAll(const QList<std::pair<BoxKey, BoxValue>> &entries);
    QCoro::Task<quint32> add(const BoxValue &value);   // returns the automatic key
    QCoro::Task<> deleteKey(const BoxKey &key);         // "delete" is a C++ keyword
    QCoro::Task<> deleteAll(const QList<BoxKey> &keys);
    QCoro::Task<> clear();
    // Rewrites the file with only the live frames (also run automatically after writes).
    QCoro::Task<> compact();
    // Closes the file, drops the lock file and the box from the open boxes.
    QCoro::Task<> close();

    // Counters, exposed for tests and diagnostics.
    int obsoleteFrames() const;
    qint64 autoKeyCounter() const;
    qint64 fileSize() const;

    class Private;

private:
    friend class BoxStore;
    friend struct BoxOpener;
    Box(const QString &name, std::shared_ptr<const BoxCipher> cipher);
    QString m_name;
    std::shared_ptr<const BoxCipher> m_cipher;
    bool m_open = false;
    std::unique_ptr<Private> d;
};

using BoxPtr = std::shared_ptr<Box>;

// The process-wide store: its home folder and the registry of open boxes.
class BoxStore {
public:
    // Sets the home folder (created on first opening). Start-up passes the documents folder.
    static void init(const QString &homePath);
    static QString home();

    // Opens the box (name lower-cased), or returns it when already open; an opening still
    // under way is waited for. A name keeps the cipher it was first opened with for the process.
    static QCoro::Task<BoxPtr> openBox(const QString &name, std::shared_ptr<const BoxCipher> cipher = {});
    static bool isBoxOpen(const QString &name);
    // The open box, or null.
    static BoxPtr box(const QString &name);
    static QCoro::Task<> closeBox(const QString &name);
    // Closes every box and lets go of the store's lock.
    static QCoro::Task<> closeAll();
    // Takes the store's cross-process lock (a lock file in the home folder) unless this
    // process holds it already; BoxBusyError when another process does. Taken before the box
    // key is read or created, so that of two processes starting at once only one ever touches
    // the key: the other, which would lose the box locks and stop, stops here. Held until
    // closeAll or the end of the process.
    static void lockStore();
    // Closes and deletes the box files of a box.
    static QCoro::Task<> deleteBoxFromDisk(const QString &name);

    // Tests: close everything synchronously and forget per-name cipher bindings.
    static void resetForTests(const QString &homePath);
};

} // namespace velmora
