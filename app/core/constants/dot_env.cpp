#include "core/constants/dot_env.h"

#include "core/constants/asset_directory.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <optional>
#include <utility>

namespace velmora {

namespace {

std::optional<QHash<QString, QString>> &store()
{
    static std::optional<QHash<QString, QString>> values;
    return values;
}

// Read from other threads too (the images' cache resolves its addresses on its own).
QMutex &storeLock()
{
    static QMutex mutex;
    return mutex;
}

QString unquoted(QString value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QHash<QString, QString> parse(const QString &text)
{
    QHash<QString, QString> values;
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        QString key = line.left(equals).trimmed();
        if (key.startsWith(QStringLiteral("export ")))
            key = key.mid(7).trimmed();
        values.insert(key, unquoted(line.mid(equals + 1).trimmed()));
    }
    return values;
}

// The file VELMORA_ENV_FILE names, else .env in the asset folder; and whether it was named.
std::pair<QString, bool> defaultPath()
{
    const QString named = qEnvironmentVariable("VELMORA_ENV_FILE");
    return {named.isEmpty() ? AssetDirectory::path() + QStringLiteral("/.env") : named, !named.isEmpty()};
}

} // namespace

void DotEnv::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DotEnvError(QStringLiteral("The .env file could not be found or read: %1").arg(path).toStdString());
    loadFromText(QString::fromUtf8(file.readAll()), path);
}

void DotEnv::loadFromText(const QString &text, const QString &origin)
{
    if (text.trimmed().isEmpty())
        throw DotEnvError(QStringLiteral("The .env file is empty: %1").arg(origin).toStdString());
    QHash<QString, QString> values = parse(text);
    // Comments, blank lines and junk alone configure nothing: as good as an empty file.
    if (values.isEmpty())
        throw DotEnvError(QStringLiteral("The .env file holds no KEY=VALUE line: %1").arg(origin).toStdString());
    QMutexLocker locked(&storeLock());
    store() = std::move(values);
}

bool DotEnv::isInitialized()
{
    QMutexLocker locked(&storeLock());
    return store().has_value();
}

const QHash<QString, QString> &DotEnv::values()
{
    if (!store())
        throw DotEnvError("The .env loader is not initialized: load the .env asset first");
    return *store();
}

QString DotEnv::get(const QString &key)
{
    QMutexLocker locked(&storeLock());
    return values().value(key);
}

bool DotEnv::contains(const QString &key)
{
    QMutexLocker locked(&storeLock());
    return values().contains(key);
}

void DotEnv::reset()
{
    QMutexLocker locked(&storeLock());
    store().reset();
}

void DotEnv::loadDefault()
{
    const auto [path, named] = defaultPath();
    if (!QFileInfo::exists(path)) {
        const QString reason = !named
            ? QStringLiteral("No .env file at %1 (beside the assets) and VELMORA_ENV_FILE is not set")
            : QStringLiteral("No .env file at %1, which VELMORA_ENV_FILE names");
        throw DotEnvError(reason.arg(path).toStdString());
    }
    load(path);
}

QString DotEnv::peekDefault(const QString &key)
{
    QFile file(defaultPath().first);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(file.readAll())).value(key);
}

} // namespace velmora
