#include "core/backup/app_backup_service.h"

#include "core/api/app_directory.h"
#include "core/services/app_share_service.h"
#include "core/storage/box.h"
#include "core/storage/box_write_queue.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// ---- Writing: members in their order, two-space indentation (QJsonDocument sorts keys).

void writeString(QByteArray &out, const QString &text)
{
    // Escaped as text first, encoded once, so that surrogate pairs stay whole.
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': escaped += QLatin1String("\\\""); break;
        case u'\\': escaped += QLatin1String("\\\\"); break;
        case u'\n': escaped += QLatin1String("\\n"); break;
        case u'\r': escaped += QLatin1String("\\r"); break;
        case u'\t': escaped += QLatin1String("\\t"); break;
        case u'\b': escaped += QLatin1String("\\b"); break;
        case u'\f': escaped += QLatin1String("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                escaped += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    escaped += u'"';
    out += escaped.toUtf8();
}

void writeDouble(QByteArray &out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    // A real number keeps a fraction so that it reads back as one.
    if (!text.contains('.') && !text.contains('e') && !text.contains('E'))
        text += ".0";
    out += text;
}

void writeValue(QByteArray &out, const BoxValue &value, int depth)
{
    const QByteArray indent((depth + 1) * 2, ' ');
    const QByteArray closing(depth * 2, ' ');
    switch (value.type()) {
    case BoxValue::Type::Null: out += "null"; return;
    case BoxValue::Type::Bool: out += value.toBool() ? "true" : "false"; return;
    case BoxValue::Type::Int: out += QByteArray::number(value.toInt()); return;
    case BoxValue::Type::Double: writeDouble(out, value.toDouble()); return;
    case BoxValue::Type::String: writeString(out, value.toString()); return;
    case BoxValue::Type::BigInt: out += value.toString().toLatin1(); return;
    case BoxValue::Type::DateTime:
    case BoxValue::Type::DateTimeNoZone: writeString(out, MediaListModel::formatDateTime(value.toDateTime())); return;
    case BoxValue::Type::Map: {
        const BoxMap &map = value.toMap();
        if (map.isEmpty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto &[key, member] : map) {
            if (!first)
                out += ",\n";
            first = false;
            out += indent;
            writeString(out, key.toString());
            out += ": ";
            writeValue(out, member, depth + 1);
        }
        out += '\n' + closing + '}';
        return;
    }
    case BoxValue::Type::Bytes: {
        BoxList bytes;
        for (const char b : value.toBytes())
            bytes.append(int(quint8(b)));
        writeValue(out, BoxValue::list(bytes), depth);
        return;
    }
    default: {
        const BoxList items = value.toList();
        if (items.isEmpty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += ",\n";
            out += indent;
            writeValue(out, items[i], depth + 1);
        }
        out += '\n' + closing + ']';
    }
    }
}

// ---- Restoring: what a box held before, to put back when a later step fails.

using Entries = QList<std::pair<BoxKey, BoxValue>>;

Entries snapshotOf(const BoxPtr &box)
{
    Entries entries;
    for (const BoxKey &key : box->keys())
        entries.append({key, box->get(key)});
    return entries;
}

} // namespace

QString AppBackupService::fileNameFor(const QDateTime &localTime)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    return QStringLiteral("velmora_backup_%1%2%3_%4%5.json")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString AppBackupService::freeFileName(const QString &fileName, const QStringList &folders)
{
    const QString base = fileName.endsWith(QLatin1String(".json")) ? fileName.chopped(5) : fileName;
    auto taken = [&](const QString &name) {
        for (const QString &folder : folders)
            if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(name)))
                return true;
        return false;
    };
    QString name = fileName;
    for (int n = 2; taken(name); ++n)
        name = QStringLiteral("%1_%2.json").arg(base).arg(n);
    return name;
}

QString AppBackupService::exportedAtText(const QDateTime &localTime)
{
    return MediaListModel::formatDateTime(localTime);
}

QCoro::Task<QByteArray> AppBackupService::_buildBackupJson() const
{
    // Every store is opened before anything is read. One that cannot be read fails the export
    // by name: an empty section in its place would say the store is empty, and an overwrite
    // restore of the file would then empty it.
    for (const auto &section : BackupSections::all()) {
        try {
            auto opening = section->openBox();
            co_await std::move(opening);
        } catch (const std::exception &error) {
            throw BackupStoreError(section->boxName(), QString::fromUtf8(error.what()));
        }
    }

    BoxMap document;
    document.append(QStringLiteral("app"), QString::fromLatin1(appName));
    document.append(QStringLiteral("schemaVersion"), schemaVersion);
    document.append(QStringLiteral("exportedAt"), exportedAtText(QDateTime::currentDateTime()));
    for (const auto &section : BackupSections::all()) {
        auto exporting = section->exportSection();
        document.append(section->name(), co_await std::move(exporting));
    }

    QByteArray out;
    writeValue(out, BoxValue(std::move(document)), 0);
    co_return out;
}

QString AppBackupService::exportFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir().mkpath(downloads))
        return downloads;
    if (!AppDirectory::isInitialized())
        AppDirectory::initFromStandardPaths();
    return AppDirectory::ownTempPath();
}

QCoro::Task<QString> AppBackupService::buildExportFile() const
{
    auto building = _buildBackupJson();
    const QByteArray json = co_await std::move(building);

    if (!AppDirectory::isInitialized())
        AppDirectory::initFromStandardPaths();
    // Never the shared temporary folder itself: clearing the cache empties only our own.
    const QString temp = AppDirectory::ownTempPath();
    if (temp.isEmpty())
        throw std::runtime_error("The application has no temporary folder of its own.");
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString name = freeFileName(fileNameFor(QDateTime::currentDateTime()), {temp, downloads});
    QDir().mkpath(temp);
    const QString path = QDir(temp).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()).toStdString());
    co_return path;
}

QCoro::Task<std::pair<QString, bool>> AppBackupService::deliverExport(const QString &path) const
{
    const QString downloads = exportFolder();
    if (downloads != AppDirectory::ownTempPath()) {
        const QString name = freeFileName(path.section(u'/', -1), {downloads});
        const QString target = QDir(downloads).filePath(name);
        if (!QFile::copy(path, target))
            throw std::runtime_error(QStringLiteral("Could not copy the backup to %1").arg(target).toStdString());
        co_return std::pair<QString, bool>(target, true);
    }
    // No Downloads folder: hand the file's place over through the share layer.
    AppShareService::share({path, QStringLiteral("Velmora data backup"), QStringLiteral("Velmora backup")});
    co_return std::pair<QString, bool>(path, false);
}

AppBackupData AppBackupService::parseBackup(const QByteArray &utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(utf8);
    // A backup is always UTF-8 text: other bytes are some other kind of file.
    if (decoder.hasError())
        throw BackupFormatError(BackupFormatError::Kind::notABackup, QString::fromUtf8(BackupMessages::notABackup));
    return parseBackup(text);
}

AppBackupData AppBackupService::parseBackup(const QString &text)
{
    // Wrapped in an array so that a lone scalar still decodes (and is then no backup).
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + text.toUtf8() + "\n]", &error);
    if (error.error != QJsonParseError::NoError || !wrapped.isArray() || wrapped.array().size() != 1)
        throw BackupFormatError(BackupFormatError::Kind::notJson, QString::fromUtf8(BackupMessages::notJson));
    const QJsonValue root = wrapped.array().first();
    if (!root.isObject() || root.toObject().value(QLatin1String("app")) != QLatin1String(appName))
        throw BackupFormatError(BackupFormatError::Kind::notABackup, QString::fromUtf8(BackupMessages::notABackup));
    const QJsonObject json = root.toObject();

    const QJsonValue schema = json.value(QLatin1String("schemaVersion"));
    if (!schema.isUndefined() && !schema.isNull() && !schema.isDouble())
        throw BackupFormatError(BackupFormatError::Kind::unsupportedVersion,
                                QString::fromUtf8(BackupMessages::unsupportedVersion));
    const qint64 version = schema.isDouble() ? truncateToWhole(schema.toDouble()) : 0;
    if (version < 1)
        throw BackupFormatError(BackupFormatError::Kind::unsupportedVersion,
                                QString::fromUtf8(BackupMessages::unsupportedVersion));
    if (version > schemaVersion)
        throw BackupFormatError(BackupFormatError::Kind::newerVersion, BackupMessages::newerVersion(version), version);

    AppBackupData data;
    const QJsonValue exportedAt = json.value(QLatin1String("exportedAt"));
    if (exportedAt.isString()) {
        QDateTime when = QDateTime::fromString(exportedAt.toString(), Qt::ISODateWithMs);
        if (when.isValid())
            data.exportedAt = when.toLocalTime();
    }
    const QJsonValue appVersion = json.value(QLatin1String("appVersion"));
    if (appVersion.isString())
        data.appVersion = appVersion.toString();

    for (const auto &section : BackupSections::all())
        section->parse(json.value(section->name()), data);
    return data;
}

namespace {

// Reads and decodes on a worker thread; the failure, if any, is handed back to rethrow.
struct Parsed {
    std::optional<AppBackupData> data;
    std::exception_ptr failure;
};

Parsed readAndParse(const QString &path)
{
    Parsed parsed;
    try {
        // Opened without blocking and checked by what was opened: a pipe, a socket or a device
        // would hang the read or never end.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int cause = errno;
            if (cause == EACCES || cause == EPERM)
                throw BackupFormatError(BackupFormatError::Kind::noPermission, QString::fromUtf8(BackupMessages::noPermission));
            if (cause == ENOENT || cause == ENOTDIR)
                throw BackupFormatError(BackupFormatError::Kind::missing, QString::fromUtf8(BackupMessages::missing));
            throw std::runtime_error(QStringLiteral("Could not open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(cause))).toStdString());
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            throw BackupFormatError(BackupFormatError::Kind::notAFile, QString::fromUtf8(BackupMessages::notAFile));
        }
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw std::runtime_error(QStringLiteral("Could not open %1: %2").arg(path, file.errorString()).toStdString());
        }
        // The size is checked before reading and again by what was read (a file still growing).
        const auto tooLarge = [] {
            return BackupFormatError(BackupFormatError::Kind::tooLarge, QString::fromUtf8(BackupMessages::tooLarge));
        };
        if (file.size() > AppBackupService::maxFileBytes)
            throw tooLarge();
        const QByteArray bytes = file.read(AppBackupService::maxFileBytes + 1);
        if (bytes.size() > AppBackupService::maxFileBytes)
            throw tooLarge();
        parsed.data = AppBackupService::parseBackup(bytes);
    } catch (...) {
        parsed.failure = std::current_exception();
    }
    return parsed;
}

} // namespace

QCoro::Task<std::optional<AppBackupData>> AppBackupService::pickAndParseBackup(const QString &path) const
{
    if (path.isEmpty())
        co_return std::nullopt;
    QFutureWatcher<Parsed> watcher;
    watcher.setFuture(QtConcurrent::run(readAndParse, path));
    if (!watcher.isFinished()) {
        auto finishing = qCoro(&watcher, &QFutureWatcherBase::finished, readTimeLimit);
        if (!co_await std::move(finishing))
            throw std::runtime_error("Reading the backup file took too long.");
    }
    Parsed parsed = watcher.result();
    if (parsed.failure)
        std::rethrow_exception(parsed.failure);
    co_return std::move(parsed.data);
}

void AppBackupService::validate(const AppBackupData &data)
{
    for (const auto &section : BackupSections::all())
        section->validate(data);
}

QCoro::Task<BackupRestoreResult> AppBackupService::restore(AppBackupData data, BackupRestoreMode mode) const
{
    validate(data);
    const bool overwrite = mode == BackupRestoreMode::overwrite;

    // Every box is looked up before the first write.
    struct Opened {
        const BackupSection *section;
        BoxPtr box;
        Entries before;
    };
    std::vector<Opened> opened;
    for (const auto &section : BackupSections::all()) {
        auto opening = section->openBox();
        BoxPtr box = co_await std::move(opening);
        opened.push_back({section.get(), std::move(box), {}});
    }

    // The write turns of the boxes that are put back are held from the snapshots to the end: a
    // progress tick or a toggle that comes meanwhile waits and then lands on what the restore
    // leaves, restored or put back, and nothing written before the snapshots is undone.
    std::vector<std::unique_ptr<BoxWriteQueue::Turn>> turns;
    for (const Opened &entry : opened)
        if (entry.section->putBackOnFailure())
            turns.push_back(std::make_unique<BoxWriteQueue::Turn>(entry.section->boxName()));
    for (const auto &turn : turns)
        co_await turn->ready();
    for (Opened &entry : opened)
        if (entry.section->putBackOnFailure())
            entry.before = snapshotOf(entry.box);

    BackupRestoreResult result;
    std::exception_ptr failure;
    try {
        for (const Opened &entry : opened) {
            auto restoring = entry.section->restore(data, overwrite, result);
            co_await std::move(restoring);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return result;

    // Put every such box back as it was; a box that cannot be put back is reported but does
    // not stop the others.
    for (const Opened &entry : opened) {
        if (!entry.section->putBackOnFailure())
            continue;
        try {
            auto putting = restoreEntries(entry.box, entry.before, true);
            co_await std::move(putting);
        } catch (const std::exception &error) {
            qWarning("backup: %s could not be put back after a failed restore: %s", qPrintable(entry.section->boxName()),
                     error.what());
        }
    }
    std::rethrow_exception(failure);
}

} // namespace velmora
