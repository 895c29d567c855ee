/*
 * Finds saved titles whose texts were written under another language, fetches them again and
 * merges the new texts into the stored records. A run goes through the library box, the watchlist
 * and then the playlists, each time scanning first, fetching in batches and writing last. Since
 * records can change during the network waits, each one is read again inside a write-queue turn
 * before it is patched. The running and queued runs sit in a shared state that outlives the
 * service, and callers wait on a run's gate for its count.
 */
#include "core/services/localized_title_service.h"

#include "core/constants/api_constants.h"
#include "core/models/locale_settings.h"
#include "core/storage/async_gate.h"
#include "core/storage/box.h"
#include "core/storage/box_write_queue.h"

#include <QList>

#include <cmath>
#include <vector>

namespace velmora {

namespace {

const QString libraryBox = QStringLiteral("library_box");
const QString watchlistBox = QStringLiteral("watchlist_box");
const QString playlistsBox = QStringLiteral("playlists_box");
const QString titleKey = QStringLiteral("title");
const QString overviewKey = QStringLiteral("overview");
const QString localeKey = QStringLiteral("snapshot_locale");
const QString itemsKey = QStringLiteral("mediaItems");

// The fields a successful fetch rewrites; the rest of the record is never touched here.
struct TitlePatch {
    QString title;
    // Empty when the answer carries no synopsis; the stored one is then kept.
    std::optional<QString> overview;
    QString locale;
};

// Works on a copy of the record's map, so keys other than the title, the synopsis and the language
// pass through unchanged. Writing the language is what makes isStale answer false for this record
// next time.
BoxValue applied(const BoxValue &stored, const TitlePatch &patch)
{
    BoxMap map = stored.toMap();
    map.insert(titleKey, patch.title);
    if (patch.overview)
        map.insert(overviewKey, *patch.overview);
    map.insert(localeKey, patch.locale);
    return BoxValue(std::move(map));
}

// Turns a JSON scalar into text, so a title sent as the number 1917 becomes "1917". Missing and
// null give nullopt. An array or object throws, which fetchTitle catches and turns into an
// unusable result.
std::optional<QString> textOf(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    throw std::runtime_error("not a text");
}

// Fetches the title in `locale`; nullopt when it cannot be used.
QCoro::Task<std::optional<TitlePatch>> fetchTitle(std::shared_ptr<ApiClient> client, BoxValue title, QString locale)
{
    try {
        const BoxValue idValue = title.value(QStringLiteral("id"));
        if (!idValue.isNumber() && !idValue.isString())
            co_return std::nullopt;
        // An id may be stored as a number or as text: 603, 603.9 and " 603 " all become 603. Text
        // that is no number converts to 0 and is turned down by the range check.
        const double number = idValue.isNumber() ? idValue.toDouble() : idValue.toString().trimmed().toDouble();
        // The upper limit is the largest int. The check has to come before the cast below, which
        // is undefined for a value that does not fit.
        if (!std::isfinite(number) || std::trunc(number) <= 0 || std::trunc(number) > 2147483647.0)
            co_return std::nullopt;
        const int id = int(std::trunc(number));
        const QString type = LocalizedTitleService::resolveType(title);
        const QString address = ApiConstants::withLanguage(
            type == u"tv" ? ApiConstants::seriesTitleDetails(id) : ApiConstants::movieTitleDetails(id), locale);
        RequestOptions options;
        options.connectTimeout = LocalizedTitleService::requestTimeout;
        options.receiveTimeout = LocalizedTitleService::requestTimeout;
        const ApiResponse response = co_await client->get(address, options);
        if (!response.json.isObject())
            co_return std::nullopt;
        const QJsonObject body = response.json.toObject();
        // The answer's "title" is tried first and "name" second. With neither, or with an empty
        // text, the saved title is left as it is.
        std::optional<QString> name = textOf(body.value(QStringLiteral("title")));
        if (!name)
            name = textOf(body.value(QStringLiteral("name")));
        if (!name || name->isEmpty())
            co_return std::nullopt;
        co_return TitlePatch{*name, textOf(body.value(QStringLiteral("overview"))), locale};
    } catch (...) {
        co_return std::nullopt;
    }
}

// The fetches of one batch run together; the next batch starts when all have finished.
template <typename Item>
QCoro::Task<std::vector<std::optional<TitlePatch>>> fetchBatch(std::shared_ptr<ApiClient> client,
                                                               std::vector<Item> batch, QString locale)
{
    // All tasks are started before the first is awaited, so a batch takes about as long as its
    // slowest request. Awaiting them in order keeps results[i] paired with batch[i]. One failed
    // fetch is a nullopt in its place and does not end the batch, because fetchTitle catches its
    // own exceptions.
    std::vector<QCoro::Task<std::optional<TitlePatch>>> running;
    running.reserve(batch.size());
    for (const Item &item : batch)
        running.push_back(fetchTitle(client, item.copy, locale)); // tasks start at once
    std::vector<std::optional<TitlePatch>> results;
    results.reserve(running.size());
    for (auto &task : running)
        results.push_back(co_await std::move(task));
    co_return results;
}

// Gives null for a closed box other than the watchlist; refreshFlatBox then counts it as nothing
// to refresh.
QCoro::Task<BoxPtr> takeBox(QString name)
{
    if (BoxPtr open = BoxStore::box(name))
        co_return open;
    // The watchlist is kept unencrypted and opened by its first user; the encrypted boxes are
    // opened at start-up and never opened here without their key.
    if (name == watchlistBox)
        co_return co_await BoxStore::openBox(name);
    co_return BoxPtr{};
}

// A stale record as the scan found it. The copy only feeds the request; the key is used to find
// the record again when writing.
struct FlatItem {
    BoxKey key;
    BoxValue copy;
};

QCoro::Task<int> refreshFlatBox(std::shared_ptr<ApiClient> client, QString boxName, QString locale)
{
    // The scan is finished before any request goes out, so no iteration over the box is open while
    // other code may change it.
    std::vector<FlatItem> stale;
    try {
        BoxPtr box = co_await takeBox(boxName);
        if (!box)
            co_return 0;
        for (const BoxKey &key : box->keys()) {
            const BoxValue value = box->get(key);
            if (value.isMap() && LocalizedTitleService::isStale(value, locale))
                stale.push_back({key, value});
        }
    } catch (...) {
        co_return 0;
    }

    int count = 0;
    // Steps through the stale records in groups: 20 of them make batches of 8, 8 and 4.
    for (std::size_t start = 0; start < stale.size(); start += LocalizedTitleService::batchSize) {
        const std::size_t end = std::min(stale.size(), start + std::size_t(LocalizedTitleService::batchSize));
        std::vector<FlatItem> batch(stale.begin() + qsizetype(start), stale.begin() + qsizetype(end));
        const auto patches = co_await fetchBatch(client, batch, locale);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!patches[i])
                continue;
            try {
                // The turn is awaited before the record is read again, so that the read, the patch
                // and the put all happen within one turn of the queue for this box.
                BoxWriteQueue::Turn turn(boxName);
                co_await turn.ready();
                // Looked up again because the box may have been closed while the requests ran.
                BoxPtr box = BoxStore::box(boxName);
                if (!box)
                    continue;
                // Into the record as it is now: a progress write made meanwhile survives, and
                // a record deleted meanwhile stays deleted.
                const BoxValue current = box->get(batch[i].key);
                if (!current.isMap())
                    continue;
                co_await box->put(batch[i].key, applied(current, *patches[i]));
                // Counted after the put has succeeded; a put that throws skips this line and the
                // loop goes on with the next record.
                ++count;
            } catch (...) {
            }
        }
    }
    co_return count;
}

// A stale playlist item with the index it had during the scan, which is a first guess for finding
// it again later.
struct PlaylistItem {
    qsizetype position;
    BoxValue copy;
};

// The id alone is not enough, since films and series are looked up by id at separate addresses:
// film 603 and series 603 are different titles.
bool sameTitle(const BoxValue &a, const BoxValue &b)
{
    return a.value(QStringLiteral("id")).toString() == b.value(QStringLiteral("id")).toString()
        && LocalizedTitleService::resolveType(a) == LocalizedTitleService::resolveType(b);
}

QCoro::Task<int> refreshPlaylists(std::shared_ptr<ApiClient> client, QString locale)
{
    int count = 0;
    try {
        BoxPtr box = BoxStore::box(playlistsBox);
        if (!box)
            co_return 0;
        // The keys are taken once, before the waits; a playlist added during the run is not
        // visited.
        const QList<BoxKey> keys = box->keys();
        for (const BoxKey &key : keys) {
            // Each earlier playlist may have waited on the network, so the box can have been
            // closed since the last pass.
            if (!BoxStore::box(playlistsBox))
                break;
            const BoxValue playlist = BoxStore::box(playlistsBox)->get(key);
            if (!playlist.isMap() || !playlist.value(itemsKey).isList())
                continue;
            std::vector<PlaylistItem> stale;
            const BoxList items = playlist.value(itemsKey).toList();
            for (qsizetype i = 0; i < items.size(); ++i)
                if (items.at(i).isMap() && LocalizedTitleService::isStale(items.at(i), locale))
                    stale.push_back({i, items.at(i)});
            if (stale.empty())
                continue;

            // Gathers the patches of all batches of this playlist, so the whole playlist is
            // rewritten with one put instead of one per batch or item.
            std::vector<std::pair<PlaylistItem, TitlePatch>> refreshed;
            for (std::size_t start = 0; start < stale.size(); start += LocalizedTitleService::batchSize) {
                const std::size_t end = std::min(stale.size(), start + std::size_t(LocalizedTitleService::batchSize));
                std::vector<PlaylistItem> batch(stale.begin() + qsizetype(start), stale.begin() + qsizetype(end));
                const auto patches = co_await fetchBatch(client, batch, locale);
                for (std::size_t i = 0; i < batch.size(); ++i)
                    if (patches[i])
                        refreshed.emplace_back(batch[i], *patches[i]);
            }
            if (refreshed.empty())
                continue;

            try {
                BoxWriteQueue::Turn turn(playlistsBox);
                co_await turn.ready();
                BoxPtr current = BoxStore::box(playlistsBox);
                if (!current)
                    co_return count;
                const BoxValue stored = current->get(key);
                if (!stored.isMap() || !stored.value(itemsKey).isList())
                    continue; // deleted meanwhile: stays deleted
                BoxList now = stored.value(itemsKey).toList();
                int written = 0;
                for (const auto &[item, patch] : refreshed) {
                    // The item where it was, else where it moved; gone when removed meanwhile.
                    qsizetype at = -1;
                    // The old index is tried first, so a title that stands in the list twice is
                    // patched at its own place. If item 0 was removed meanwhile, a title scanned
                    // at index 3 no longer matches there, and the search below finds it at index
                    // 2.
                    if (item.position < now.size() && now.at(item.position).isMap()
                        && sameTitle(now.at(item.position), item.copy))
                        at = item.position;
                    for (qsizetype i = 0; at < 0 && i < now.size(); ++i)
                        if (now.at(i).isMap() && sameTitle(now.at(i), item.copy))
                            at = i;
                    if (at < 0)
                        continue;
                    now[at] = applied(now.at(at), patch);
                    ++written;
                }
                // Every refreshed item has been removed from the playlist meanwhile, so there is
                // nothing to store.
                if (written == 0)
                    continue;
                BoxMap map = stored.toMap();
                map.insert(itemsKey, BoxValue::list(now));
                co_await current->put(key, BoxValue(std::move(map)));
                // Added after the put, so items of a playlist whose write failed are not counted.
                count += written;
            } catch (...) {
            }
        }
    } catch (...) {
    }
    co_return count;
}

// The three parts run one after another, which keeps a run to at most one batch of requests at a
// time.
QCoro::Task<int> runOnce(std::shared_ptr<ApiClient> client, QString locale)
{
    int total = 0;
    total += co_await refreshFlatBox(client, libraryBox, locale);
    total += co_await refreshFlatBox(client, watchlistBox, locale);
    total += co_await refreshPlaylists(client, locale);
    co_return total;
}

// One refresh and the result its callers share. The count is set before the gate opens, so whoever
// waits on the gate can read it straight away. The language may still change while the run is
// queued.
struct Run {
    QString locale;
    std::shared_ptr<AsyncGate> done = std::make_shared<AsyncGate>();
    int count = 0;
};

} // namespace

// The running entry is null when nothing is being refreshed. At most one run waits behind it.
struct LocalizedTitleService::Shared {
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<Run> running;
    std::shared_ptr<Run> queued;
};

LocalizedTitleService::LocalizedTitleService(std::shared_ptr<ApiClient> client, QObject *parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->client = std::move(client);
}

LocalizedTitleService::~LocalizedTitleService() = default;

QCoro::Task<int> LocalizedTitleService::refreshStaleTitles(std::optional<QString> locale)
{
    // Only the shared state is touched after the first wait: the service may be gone by then.
    std::shared_ptr<Shared> shared = m_shared;
    QString language;
    try {
        language = locale ? locale->trimmed() : readMetadataLocaleCode();
    } catch (...) {
        co_return 0;
    }

    std::shared_ptr<Run> mine;
    // With "en" running, another "en" call joins it. A "de" call queues a run; an "fr" call after
    // that switches the queued run to "fr", and both callers then receive the count of the "fr"
    // run.
    if (shared->running && shared->running->locale == language) {
        mine = shared->running;
    } else if (shared->running && shared->queued) {
        // The latest language wins for whatever waits behind the running one.
        shared->queued->locale = language;
        mine = shared->queued;
    }
    if (mine) {
        std::shared_ptr<AsyncGate> done = mine->done;
        co_await done->wait();
        co_return mine->count;
    }

    mine = std::make_shared<Run>();
    mine->locale = language;
    if (shared->running) {
        shared->queued = mine;
        // A loop rather than a single wait, because another call may have started a run of its own
        // before this one resumes.
        while (shared->running) {
            std::shared_ptr<AsyncGate> ahead = shared->running->done;
            co_await ahead->wait();
        }
        // The queue slot is freed before this run starts, so a later call cannot change the
        // language of a run already under way.
        if (shared->queued == mine)
            shared->queued.reset();
    }
    shared->running = mine;
    try {
        // Takes the language from the run and not from the local variable, since later calls may
        // have replaced it while this run was queued.
        mine->count = co_await runOnce(shared->client, mine->locale);
    } catch (...) {
        mine->count = 0;
    }
    // Cleared before the gate opens: a waiter that resumes at once must see that no run is active,
    // or its loop would go on waiting on a finished one.
    shared->running.reset();
    mine->done->open();
    co_return mine->count;
}

// An explicit type wins, under the stored key or the camelCase one. The second key is read only
// when the first is missing or null; an empty text under the first goes straight to the season and
// episode check.
QString LocalizedTitleService::resolveType(const BoxValue &title)
{
    BoxValue type = title.value(QStringLiteral("media_type"));
    if (type.isNull())
        type = title.value(QStringLiteral("mediaType"));
    const QString text = type.toString();
    if (!type.isNull() && !text.isEmpty())
        return text;
    const BoxMap &map = title.toMap();
    // The presence of a key is enough, whatever its value: a record with an "episodeNumber" of
    // null still counts as a series.
    for (const char *key : {"season_number", "seasonNumber", "episode_number", "episodeNumber"})
        if (map.contains(QString::fromLatin1(key)))
            return QStringLiteral("tv");
    return QStringLiteral("movie");
}

bool LocalizedTitleService::isStale(const BoxValue &title, const QString &locale)
{
    const BoxMap &map = title.toMap();
    // A record that has no language key at all counts as written under another language.
    const bool written = map.contains(localeKey) && map.value(localeKey).toString() == locale;
    if (written)
        return false;
    // The type is compared exactly, so records of other types, or with "TV" in capitals, are never
    // refreshed.
    const QString type = resolveType(title);
    return type == u"movie" || type == u"tv";
}

} // namespace velmora
