#pragma once

// The KEY=VALUE configuration asset, loaded once at start-up and read by key afterwards.

#include <QHash>
#include <QString>

#include <stdexcept>

namespace velmora {

class DotEnvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DotEnv {
public:
    // Reads the file; a missing or unreadable file, or one without a KEY=VALUE line (empty,
    // only comments or junk), raises DotEnvError.
    static void load(const QString &path);
    // Loads from already read text (tests, and the file loader itself).
    static void loadFromText(const QString &text, const QString &origin = QStringLiteral("<text>"));
    static bool isInitialized();
    // "" for a missing key; raises DotEnvError before load().
    static QString get(const QString &key);
    static bool contains(const QString &key);
    // Back to the unloaded state (tests).
    static void reset();

    // The application's own file: the one VELMORA_ENV_FILE names when set, else .env in the
    // asset folder. A missing file raises DotEnvError naming the path looked at and why.
    static void loadDefault();
    // The value of `key` in that file, read without loading it; "" when the file or the key is
    // missing. For work that starts before the configuration is loaded (the box key's read).
    static QString peekDefault(const QString &key);

private:
    static const QHash<QString, QString> &values();
};

} // namespace velmora
