#pragma once

// Shared by the box tests: a fresh box home per test and independent frame builders (zlib and
// OpenSSL called directly, not through the store) to check the file format against.

#include "core/storage/box.h"
#include "core/storage/secure_box_service.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <zlib.h>

namespace velmora::test {

inline QByteArray testKey(char fill = 'k')
{
    QByteArray key(32, fill);
    key[0] = 1;
    return key;
}

inline std::shared_ptr<const BoxCipher> testCipher(char fill = 'k')
{
    return std::make_shared<const BoxCipher>(testKey(fill));
}

inline quint32 independentSeed(const QByteArray &key)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()), digest);
    return quint32(::crc32(0, digest, sizeof digest));
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A whole frame around key and value bytes, checksum continued from seed.
inline QByteArray craftFrame(const QByteArray &keyAndValue, quint32 seed = 0)
{
    QByteArray frame = le32(quint32(keyAndValue.size() + 8)) + keyAndValue;
    const quint32 crc = quint32(::crc32(seed, reinterpret_cast<const Bytef *>(frame.constData()), uInt(frame.size())));
    return frame + le32(crc);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class BoxTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        BoxStore::resetForTests(m_dir.path());
        SecureBoxService::resetForTests();
    }
    void TearDown() override
    {
        BoxStore::resetForTests(QString());
        SecureBoxService::resetForTests();
    }
    QString home() const { return m_dir.path(); }
    QString boxFile(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".box")); }
    BoxPtr open(const QString &name, std::shared_ptr<const BoxCipher> cipher = {})
    {
        return await(BoxStore::openBox(name, std::move(cipher)));
    }
    // As a new process would see the folder: nothing open, no name bound to a cipher.
    void restartProcess() { BoxStore::resetForTests(m_dir.path()); }

    QTemporaryDir m_dir;
};

} // namespace velmora::test
