#pragma once

// The storage sheet's state: what the caches and the downloads take, clearing the cache and
// deleting every download. Clearing empties the image and HTTP caches through their own
// operations and then the application's own folders (never the shared temporary directory);
// deleting goes through the downloads (OfflineTitles), which remove each record with its
// files, and then removes the files left in the media and subtitles folders (never following
// a link). Each action reports once, with the text to show and whether it
// did all it should.

#include "core/services/offline_titles.h"
#include "features/settings/presentation/widgets/storage_usage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace velmora {

class AppLocalizations;

class StorageManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::OfflineTitles *downloads READ downloads WRITE setDownloads NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool clearingCache READ clearingCache NOTIFY changed)
    Q_PROPERTY(bool clearingDownloads READ clearingDownloads NOTIFY changed)
    Q_PROPERTY(double cacheBytes READ cacheBytes NOTIFY changed)
    Q_PROPERTY(double downloadBytes READ downloadBytes NOTIFY changed)
    Q_PROPERTY(QString cacheText READ cacheText NOTIFY changed)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY changed)
    Q_PROPERTY(int downloadCount READ downloadCount NOTIFY changed)
    Q_PROPERTY(QString downloadCountText READ downloadCountText NOTIFY changed)
    Q_PROPERTY(bool canClearCache READ canClearCache NOTIFY changed)
    Q_PROPERTY(bool canClearDownloads READ canClearDownloads NOTIFY changed)
public:
    // How long a deletion waits for the downloads to list the records as gone.
    static constexpr std::chrono::milliseconds deletionWait{15000};

    explicit StorageManager(QObject *parent = nullptr);
    ~StorageManager() override;

    OfflineTitles *downloads() const { return m_downloads; }
    void setDownloads(OfflineTitles *downloads);
    bool loading() const { return m_loading; }
    bool clearingCache() const { return m_clearingCache; }
    bool clearingDownloads() const { return m_clearingDownloads; }
    double cacheBytes() const { return double(m_figures.cacheBytes); }
    double downloadBytes() const { return double(m_figures.downloadBytes); }
    QString cacheText() const { return StorageUsage::formatBytes(m_figures.cacheBytes); }
    QString downloadText() const { return StorageUsage::formatBytes(m_figures.downloadBytes); }
    int downloadCount() const;
    QString downloadCountText() const;
    bool canClearCache() const { return m_figures.cacheBytes >= 1 && !m_clearingCache; }
    bool canClearDownloads() const { return m_figures.downloadBytes >= 1 && !m_clearingDownloads; }

    // Measures again (the sheet does it when it opens and after each action).
    Q_INVOKABLE void measure();
    Q_INVOKABLE void clearCache();
    // After the user confirmed.
    Q_INVOKABLE void deleteAllDownloads();

    struct Deletion {
        bool ok = false;          // every record and every file gone
        qint64 freedBytes = 0;
    };

    // The parts, for tests and for the settings page's own figure.
    QCoro::Task<> measured();
    QCoro::Task<bool> clearedCache();
    QCoro::Task<Deletion> deletedDownloads();

Q_SIGNALS:
    void changed();
    // An action ended: the text for the snack bar, and whether it did everything.
    void finished(const QString &message, bool ok);

private:
    using Message = QString (AppLocalizations::*)() const;
    // Runs the action and tells its outcome with one of the two messages.
    QCoro::Task<> runAndReport(QCoro::Task<bool> action, Message done, Message failed);
    // Deletes and tells how much was freed.
    QCoro::Task<> deleteAndReport();

    QPointer<OfflineTitles> m_downloads;
    StorageUsage::Figures m_figures;
    bool m_loading = false;
    bool m_clearingCache = false;
    bool m_clearingDownloads = false;
    int m_measuring = 0;   // runs under way; the figures of the last one to end are kept
};

} // namespace velmora
