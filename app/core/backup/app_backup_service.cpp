#include "core/backup/app_backup_service.h"

#include "core/api/app_directory.h"
#include "core/services/app_share_service.h"
#include "core/storage/box.h"
#include "core/storage/box_write_queue.h"
#include "core/theme/palette.h"
#include "core/library/library_repository.h"
#include "core/playlists/playlist_repository.h"
#include "core/settings/settings_repository.h"
#include "core/watchlist/watchlist_repository.h"
#include "l10n/app_localizations.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

BackupStoreError::BackupStoreError(const QString &store, const QString &reason)
    : std::runtime_error(QStringLiteral("The store %1 could not be read: %2").arg(store, reason).toStdString()),
      m_store(store)
{
}

namespace {

// The name the settings screen gives a backed-up key.
QString settingLabel(const QString &key, const AppLocalizations &messages)
{
    using namespace SettingsKeys;
    const struct {
        const char *key;
        QString (AppLocalizations::*label)() const;
    } labels[] = {
        {theme, &AppLocalizations::theme},
        {accentName, &AppLocalizations::accentColor},
        {quality, &AppLocalizations::qualityLabel},
        {seek, &AppLocalizations::backupSeekSetting},
        {autoDelete, &AppLocalizations::autoDeleteHistory},
        {aiRecommendations, &AppLocalizations::aiRecommendations},
        {externalServers, &AppLocalizations::externalWebServers},
        {mobileDataDownloads, &AppLocalizations::useMobileDataForDownloads},
        {automaticUpdateChecks, &AppLocalizations::automaticUpdates},
        {preferredServer, &AppLocalizations::preferredServer},
        {homeListCustomization, &AppLocalizations::homeCustomization},
        {homeCustomPreset, &AppLocalizations::homeCustomization},
    };
    for (const auto &entry : labels)
        if (key == QLatin1String(entry.key))
            return (messages.*entry.label)();
    return key;
}

// The name the library and settings pages give a section of the file.
QString sectionLabel(const QString &section, const AppLocalizations &messages)
{
    if (section == QLatin1String("history"))
        return messages.watchHistoryTitle();
    if (section == QLatin1String("watchlist"))
        return messages.watchlist();
    if (section == QLatin1String("playlists"))
        return messages.playlistsTitle();
    if (section == QLatin1String("settings"))
        return messages.settingsTitle();
    return section;
}

} // namespace

QString BackupFormatError::userMessage(const AppLocalizations &messages) const
{
    switch (m_kind) {
    case Kind::notJson: return messages.backupInvalidJson();
    case Kind::notABackup: return messages.backupNotVelmora();
    case Kind::unsupportedVersion: return messages.backupUnsupportedVersion();
    case Kind::newerVersion: return messages.backupNewerVersion(int(m_version));
    case Kind::tooLarge: return messages.backupTooLarge();
    case Kind::unusable: return messages.backupUnusableData();
    case Kind::damaged: return messages.backupDamagedSection(sectionLabel(m_subject, messages));
    case Kind::unusableSetting: return messages.backupUnusableSetting(settingLabel(m_subject, messages));
    case Kind::notAFile: return messages.backupNotAFile();
    case Kind::noPermission: return messages.backupNoPermission();
    case Kind::missing: return messages.backupFileMissing();
    }
    return message();
}

QString BackupMessages::newerVersion(qint64 version)
{
    return QStringLiteral("This backup was created by a newer app version (v%1). Update Velmora and try again.")
        .arg(version);
}

QString BackupMessages::badSetting(const QString &key)
{
    return QStringLiteral("This backup holds a setting Velmora can't use (%1). Nothing was restored.").arg(key);
}

QString BackupMessages::badRecord(const QString &what)
{
    return QStringLiteral("This backup holds an item Velmora can't store (%1). Nothing was restored.").arg(what);
}

QString BackupMessages::badSection(const QString &section)
{
    return QStringLiteral("The backup's %1 is not of its kind.").arg(section);
}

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

BoxValue listOf(BoxList items) { return BoxValue::list(items); }

// ---- Checking a setting before any write.

bool isTextList(const BoxValue &value)
{
    if (!value.isList())
        return false;
    for (const BoxValue &item : value.toList())
        if (!item.isString())
            return false;
    return true;
}

bool isHomeConfigMap(const BoxValue &value)
{
    if (!value.isMap())
        return false;
    const BoxMap &map = value.toMap();
    for (const char *list : {"enabled", "order"})
        if (map.contains(QString::fromLatin1(list)) && !isTextList(map.value(QString::fromLatin1(list))))
            return false;
    for (const char *text : {"featured", "preset"})
        if (map.contains(QString::fromLatin1(text)) && !map.value(QString::fromLatin1(text)).isString())
            return false;
    const QString chips = QStringLiteral("showGenreChips");
    return !map.contains(chips) || map.value(chips).isBool();
}

bool isOneOf(const BoxValue &value, const QStringList &allowed)
{
    return value.isString() && allowed.contains(value.toString());
}

QStringList accentNames()
{
    QStringList names;
    for (const AccentColor &accent : accentColors())
        names << accent.name;
    return names;
}

bool settingFits(const QString &key, const BoxValue &value)
{
    using namespace SettingsKeys;
    if (key == QLatin1String(theme))
        return isOneOf(value, SettingsChoices::themes());
    if (key == QLatin1String(accentName))
        return isOneOf(value, accentNames());
    if (key == QLatin1String(quality) || key == QLatin1String(seek))
        return value.isString();
    if (key == QLatin1String(autoDelete))
        return isOneOf(value, SettingsChoices::autoDelete());
    if (key == QLatin1String(preferredServer))
        return isOneOf(value, SettingsChoices::preferredServers());
    if (key == QLatin1String(aiRecommendations) || key == QLatin1String(externalServers)
        || key == QLatin1String(mobileDataDownloads) || key == QLatin1String(automaticUpdateChecks))
        return value.isBool();
    if (key == QLatin1String(homeListCustomization) || key == QLatin1String(homeCustomPreset))
        return isHomeConfigMap(value);
    return false;   // not a backed-up key
}

// Keys the boxes can hold.
bool historyKeyFits(const MediaListModel &record) { return record.id >= 0; }
bool watchlistKeyFits(const MediaListModel &item)
{
    return item.id >= 0 || item.mediaType == QLatin1String("collection");
}
bool playlistKeyFits(const PlaylistModel &playlist)
{
    return !playlist.id.isEmpty() && playlist.id.toUtf8().size() <= 255;
}

// ---- Reading a file's sections.

// A section that is present must be a list: null or anything else would read as empty, and an
// overwrite would then empty its store.
QJsonArray recordsSection(const QJsonObject &json, const char *name)
{
    const QJsonValue section = json.value(QLatin1String(name));
    if (section.isUndefined())
        return {};
    if (!section.isArray())
        throw BackupFormatError(BackupFormatError::Kind::damaged, BackupMessages::badSection(QString::fromLatin1(name)),
                                QString::fromLatin1(name));
    return section.toArray();
}

// A record of the wrong shape is left out and counted, as the stores do with their own.
template <typename Record, typename Read>
QList<Record> readRecords(const QJsonArray &section, int &skipped, Read read)
{
    QList<Record> records;
    for (const QJsonValue element : section) {
        try {
            if (!element.isObject())
                throw std::runtime_error("a record is not an object");
            records.append(read(element.toObject()));
        } catch (const std::exception &) {
            ++skipped;
        }
    }
    return records;
}

// ---- Exporting: every store is opened before anything is read.

// One that cannot be read fails the export by name: an empty section in its place would say
// the store is empty, and an overwrite restore of the file would then empty it.
QCoro::Task<> requireReadableStores()
{
    const char *store = LibraryRepository::boxName;
    try {
        LibraryRepository::openedBox();
        store = WatchlistRepository::boxName;
        auto opening = WatchlistRepository::openBox();
        co_await std::move(opening);
        store = PlaylistRepository::boxName;
        PlaylistRepository::openedBox();
        store = SettingsKeys::boxName;
        SettingsRepository::openedBox();
    } catch (const std::exception &error) {
        throw BackupStoreError(QString::fromLatin1(store), QString::fromUtf8(error.what()));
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
    auto checking = requireReadableStores();
    co_await std::move(checking);
    auto readHistory = LibraryRepository().fetchLibraryItems();
    const QList<MediaListModel> history = co_await std::move(readHistory);
    auto readWatchlist = WatchlistRepository().fetchWatchlist();
    const QList<MediaListModel> watchlist = co_await std::move(readWatchlist);
    auto readPlaylists = PlaylistRepository().fetchPlaylists();
    const QList<PlaylistModel> playlists = co_await std::move(readPlaylists);

    BoxMap settings;
    BoxPtr settingsBox = SettingsRepository::openedBox();
    for (const QString &key : SettingsKeys::backedUp()) {
        const BoxValue value = settingsBox->get(key);
        if (!value.isNull())
            settings.append(key, value);
    }

    BoxList historyJson, watchlistJson, playlistsJson;
    for (const MediaListModel &record : history)
        historyJson.append(record.toJson());
    for (const MediaListModel &item : watchlist)
        watchlistJson.append(item.toJson());
    for (const PlaylistModel &playlist : playlists)
        playlistsJson.append(playlist.toJson());

    BoxMap document;
    document.append(QStringLiteral("app"), QString::fromLatin1(appName));
    document.append(QStringLiteral("schemaVersion"), schemaVersion);
    document.append(QStringLiteral("exportedAt"), exportedAtText(QDateTime::currentDateTime()));
    document.append(QStringLiteral("history"), listOf(historyJson));
    document.append(QStringLiteral("watchlist"), listOf(watchlistJson));
    document.append(QStringLiteral("playlists"), listOf(playlistsJson));
    document.append(QStringLiteral("settings"), BoxValue(std::move(settings)));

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

    data.history = readRecords<MediaListModel>(recordsSection(json, "history"), data.skipped, [](const QJsonObject &record) {
        MediaListModel item = MediaListModel::fromJson(record);
        if (!historyKeyFits(item))
            throw std::runtime_error("a history id the box cannot hold");
        return item;
    });
    data.watchlist = readRecords<MediaListModel>(recordsSection(json, "watchlist"), data.skipped, [](const QJsonObject &record) {
        MediaListModel item = MediaListModel::fromJson(record);
        if (!watchlistKeyFits(item))
            throw std::runtime_error("a watchlist id the box cannot hold");
        return item;
    });
    int &skipped = data.skipped;
    data.playlists = readRecords<PlaylistModel>(recordsSection(json, "playlists"), data.skipped, [&skipped](const QJsonObject &record) {
        int skippedItems = 0;
        PlaylistModel playlist = PlaylistModel::fromJson(record, &skippedItems);
        if (!playlistKeyFits(playlist))
            throw std::runtime_error("a playlist id the box cannot hold");
        skipped += skippedItems;
        return playlist;
    });

    const QJsonValue settings = json.value(QLatin1String("settings"));
    if (!settings.isUndefined() && !settings.isObject())
        throw BackupFormatError(BackupFormatError::Kind::damaged, BackupMessages::badSection(QStringLiteral("settings")),
                                QStringLiteral("settings"));
    for (const QString &key : SettingsKeys::backedUp()) {
        const QJsonValue value = settings.toObject().value(key);
        if (value.isUndefined() || value.isNull())
            continue;
        BoxValue setting = BoxValue::fromJson(value);
        if (!settingFits(key, setting))
            throw BackupFormatError(BackupFormatError::Kind::unusableSetting, BackupMessages::badSetting(key), key);
        data.settings.append(key, std::move(setting));
    }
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
    for (const auto &[key, value] : data.settings)
        if (!settingFits(key.toString(), value))
            throw BackupFormatError(BackupFormatError::Kind::unusableSetting, BackupMessages::badSetting(key.toString()),
                                    key.toString());
    for (const MediaListModel &record : data.history)
        if (!historyKeyFits(record))
            throw BackupFormatError(BackupFormatError::Kind::unusable, BackupMessages::badRecord(QStringLiteral("history id %1").arg(record.id)));
    for (const MediaListModel &item : data.watchlist)
        if (!watchlistKeyFits(item))
            throw BackupFormatError(BackupFormatError::Kind::unusable, BackupMessages::badRecord(QStringLiteral("watchlist id %1").arg(item.id)));
    for (const PlaylistModel &playlist : data.playlists)
        if (!playlistKeyFits(playlist))
            throw BackupFormatError(BackupFormatError::Kind::unusable, BackupMessages::badRecord(QStringLiteral("playlist id \"%1\"").arg(playlist.id.left(40))));
}

QCoro::Task<BackupRestoreResult> AppBackupService::restore(AppBackupData data, BackupRestoreMode mode) const
{
    validate(data);
    const bool overwrite = mode == BackupRestoreMode::overwrite;

    // Every box is looked up before the first write.
    auto openingWatchlist = WatchlistRepository::openBox();
    BoxPtr watchlist = co_await std::move(openingWatchlist);
    BoxPtr history = LibraryRepository::openedBox();
    BoxPtr playlists = PlaylistRepository::openedBox();
    BoxPtr settings = SettingsRepository::openedBox();

    // The write turns of the three library boxes are held from the snapshots to the end: a
    // progress tick or a toggle that comes meanwhile waits and then lands on what the restore
    // leaves, restored or put back, and nothing written before the snapshots is undone.
    BoxWriteQueue::Turn historyTurn(QString::fromLatin1(LibraryRepository::boxName));
    BoxWriteQueue::Turn watchlistTurn(QString::fromLatin1(WatchlistRepository::boxName));
    BoxWriteQueue::Turn playlistsTurn(QString::fromLatin1(PlaylistRepository::boxName));
    co_await historyTurn.ready();
    co_await watchlistTurn.ready();
    co_await playlistsTurn.ready();
    const struct {
        const char *name;
        BoxPtr box;
        Entries before;
    } library[] = {{LibraryRepository::boxName, history, snapshotOf(history)},
                   {WatchlistRepository::boxName, watchlist, snapshotOf(watchlist)},
                   {PlaylistRepository::boxName, playlists, snapshotOf(playlists)}};

    BackupRestoreResult result;
    std::exception_ptr failure;
    try {
        auto restoringHistory = LibraryRepository().restoreHistory(data.history, overwrite);
        result.history = co_await std::move(restoringHistory);
        auto restoringWatchlist = WatchlistRepository().restoreWatchlist(data.watchlist, overwrite);
        result.watchlist = co_await std::move(restoringWatchlist);
        auto restoringPlaylists = PlaylistRepository().restorePlaylists(data.playlists, overwrite);
        result.playlists = co_await std::move(restoringPlaylists);

        // Only the keys the file carries are written, in both modes: a setting the file lacks
        // keeps the user's choice. The settings come last and are never put back (a put-back
        // would undo settings saved meanwhile: they have no write queue).
        Entries writes;
        for (const auto &[key, value] : data.settings) {
            if (!overwrite && settings->containsKey(key.toString()))
                continue;
            writes.append({key.toString(), value});
        }
        if (!writes.isEmpty()) {
            auto writing = settings->putAll(writes);
            co_await std::move(writing);
        }
        result.settings = int(writes.size());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return result;

    // Put every library box back as it was; a box that cannot be put back is reported but
    // does not stop the others.
    for (const auto &entry : library) {
        try {
            auto putting = restoreEntries(entry.box, entry.before, true);
            co_await std::move(putting);
        } catch (const std::exception &error) {
            qWarning("backup: %s could not be put back after a failed restore: %s", entry.name, error.what());
        }
    }
    std::rethrow_exception(failure);
}

} // namespace velmora
