#include "features/settings/presentation/widgets/storage_manager.h"

#include "core/api/api_client.h"
#include "core/api/response_cache.h"
#include "core/widgets/haptics.h"
#include "core/widgets/image_cache.h"
#include "l10n/current_catalogue.h"

#include <algorithm>

namespace velmora {

namespace {

const AppLocalizations &messages() { return CurrentCatalogue::instance().messages(); }

} // namespace

StorageManager::StorageManager(QObject *parent) : QObject(parent)
{
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &StorageManager::changed);
}

StorageManager::~StorageManager() = default;

void StorageManager::setDownloads(OfflineTitles *downloads)
{
    if (m_downloads == downloads)
        return;
    if (m_downloads)
        disconnect(m_downloads, nullptr, this, nullptr);
    m_downloads = downloads;
    if (downloads)
        connect(downloads, &OfflineTitles::changed, this, &StorageManager::changed);
    Q_EMIT changed();
}

int StorageManager::downloadCount() const { return m_downloads ? m_downloads->count() : 0; }

QString StorageManager::downloadCountText() const
{
    const int count = downloadCount();
    if (count == 1)
        return messages().oneItemSavedOffline();
    if (count == 0 && m_figures.downloadBytes > 0)
        return messages().zeroItemsSaved();
    return messages().itemsSavedOffline(count);
}

void StorageManager::measure() { (void)measured(); }

void StorageManager::clearCache()
{
    if (!m_clearingCache)
        (void)runAndReport(clearedCache(), &AppLocalizations::appCacheCleared, &AppLocalizations::appCacheClearFailed);
}

void StorageManager::deleteAllDownloads()
{
    if (!m_clearingDownloads)
        (void)deleteAndReport();
}

QCoro::Task<> StorageManager::measured()
{
    QPointer<StorageManager> self(this);
    const std::optional<StorageUsage::Folders> folders = StorageUsage::Folders::current();
    if (!folders)
        co_return;
    ++m_measuring;
    m_loading = true;
    Q_EMIT changed();
    auto measuring = StorageUsage::measure(*folders);
    const StorageUsage::Figures figures = co_await std::move(measuring);
    if (!self)
        co_return;
    m_figures = figures;
    m_loading = --m_measuring > 0;
    Q_EMIT changed();
}

QCoro::Task<bool> StorageManager::clearedCache()
{
    QPointer<StorageManager> self(this);
    Haptics::instance().mediumImpact();
    m_clearingCache = true;
    Q_EMIT changed();

    // The two caches through their own operations first, so their bookkeeping follows.
    ImageCache::instance().clear();
    const std::shared_ptr<ResponseCacheStore> answers = ApiClient::cacheOptions().store;
    if (answers)
        answers->clear();
    bool ok = !answers || answers->count() == 0;

    const std::optional<StorageUsage::Folders> folders = StorageUsage::Folders::current();
    ok = ok && folders && !folders->ownTemp.isEmpty();
    if (folders) {
        auto removingTemporary = StorageUsage::removeFiles(folders->ownTemp);
        const StorageUsage::Removal temporary = co_await std::move(removingTemporary);
        auto removingCached = StorageUsage::removeFiles(folders->cache);
        const StorageUsage::Removal cached = co_await std::move(removingCached);
        ok = ok && temporary.failed == 0 && cached.failed == 0;
    }
    if (!self)
        co_return ok;
    auto measuring = measured();
    co_await std::move(measuring);
    if (!self)
        co_return ok;
    m_clearingCache = false;
    Q_EMIT changed();
    co_return ok;
}

QCoro::Task<StorageManager::Deletion> StorageManager::deletedDownloads()
{
    QPointer<StorageManager> self(this);
    const QPointer<OfflineTitles> downloads = m_downloads;
    m_clearingDownloads = true;
    Q_EMIT changed();
    auto measuringBefore = measured();
    co_await std::move(measuringBefore);
    if (!self)
        co_return Deletion{};
    const qint64 before = m_figures.downloadBytes;

    Deletion deletion{.ok = true};
    if (downloads) {
        auto deleting = downloads->deleteAll(deletionWait);
        deletion.ok = co_await std::move(deleting);
    }
    if (!self)
        co_return Deletion{};
    // What no record names (a download cut short, a record lost) goes too.
    if (const std::optional<StorageUsage::Folders> folders = StorageUsage::Folders::current()) {
        for (const QString &folder : {folders->media, folders->subtitles}) {
            auto removing = StorageUsage::removeFiles(folder);
            const StorageUsage::Removal removal = co_await std::move(removing);
            deletion.ok = deletion.ok && removal.failed == 0;
        }
    }
    if (!self)
        co_return deletion;
    if (downloads)
        downloads->reload();
    auto measuring = measured();
    co_await std::move(measuring);
    if (!self)
        co_return deletion;
    deletion.freedBytes = std::max<qint64>(0, before - m_figures.downloadBytes);
    m_clearingDownloads = false;
    Q_EMIT changed();
    co_return deletion;
}

QCoro::Task<> StorageManager::deleteAndReport()
{
    QPointer<StorageManager> self(this);
    auto deleting = deletedDownloads();
    const Deletion deletion = co_await std::move(deleting);
    if (!self)
        co_return;
    const QString freed = StorageUsage::formatBytes(deletion.freedBytes);
    Q_EMIT finished(deletion.ok ? messages().downloadsDeletedFreed(freed) : messages().downloadsDeletedPartly(freed),
                    deletion.ok);
}

QCoro::Task<> StorageManager::runAndReport(QCoro::Task<bool> action, Message done, Message failed)
{
    QPointer<StorageManager> self(this);
    const bool ok = co_await std::move(action);
    if (self)
        Q_EMIT finished((messages().*(ok ? done : failed))(), ok);
}

} // namespace velmora
