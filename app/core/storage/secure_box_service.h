#pragma once

// Opens boxes encrypted under the one 32-byte box key kept in the OS secret store.
// Process-wide: the key is requested once, shared by every caller, and a failed request
// stays failed for the life of the process.

#include "core/storage/box.h"
#include "core/storage/secret_store.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>

namespace velmora {

class SecureBoxService {
public:
    SecureBoxService() = delete;

    // Awaits the box key and opens the named box with AES-256 under it.
    static QCoro::Task<BoxPtr> openEncryptedBox(const QString &name);

    // The secret store in use (qtkeychain by default). Set before the first opening.
    static void setSecretStore(std::shared_ptr<SecretStore> store);
    static std::shared_ptr<SecretStore> secretStore();

    // Tests: forget the key request, the key name and the store.
    static void resetForTests();

private:
    // The shared key request: the first call starts it, every later call waits on the same one.
    static QCoro::Task<QByteArray> _getOrCreateEncryptionKeyCached();
    static QCoro::Task<QByteArray> _getOrCreateEncryptionKey();
    // Reads the entry; creates and stores 32 random bytes when it is missing or empty.
    static QCoro::Task<QByteArray> _getOrCreateSecureStorageKey();
    // The entry name: BOX_KEY_NAME from .env, "velmora_box_key" when missing; read once.
    static QString _keyName();
};

} // namespace velmora
