#pragma once

// One temporary home, one stand-in backend and fresh boxes per test for the downloads tests.

#include "core/api/api_client.h"
#include "core/api/app_directory.h"
#include "core/api/response_cache.h"
#include "core/platform/download_manager/download_manager.h"
#include "core/storage/box.h"
#include "core/platform/download_manager/download_paths.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace velmora::test {

class DownloadsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_home = new TemporaryHome;
        s_backend = new StandInBackend;
    }
    static void TearDownTestSuite()
    {
        DownloadManager::resetInstance();
        delete s_backend;
        delete s_home;
        s_backend = nullptr;
        s_home = nullptr;
    }
    void SetUp() override
    {
        s_backend->loadEnv();
        s_backend->clearRequests();
        s_backend->clearFaults();
        AppDirectory::init(s_home->path() + "/tmp", s_home->path() + "/cache");
        ApiClient::resetCacheOptions();
        ApiClient::cacheOptions().store->clear();
        QDir(DownloadPaths::documentsFolder()).removeRecursively();
        QDir().mkpath(DownloadPaths::documentsFolder());
        m_boxes = s_home->path() + "/boxes_" + QString::number(++s_run);
        BoxStore::resetForTests(m_boxes);
        restartManager();
    }
    void TearDown() override
    {
        DownloadManager::resetInstance();
        BoxStore::resetForTests(m_boxes);
    }
    static void restartManager()
    {
        DownloadManagerOptions options;
        options.retryDelay = std::chrono::milliseconds(50);
        options.progressInterval = std::chrono::milliseconds(20);
        options.notifications = false;
        DownloadManager::resetInstance(options);
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QString filesUrl(const QString &name, const QString &query = {})
    {
        return s_backend->baseUrl() + "/files/" + name + (query.isEmpty() ? QString() : "?" + query);
    }
    static int requestsTo(const QString &prefix)
    {
        int n = 0;
        for (const auto &r : s_backend->requests())
            n += r.toObject().value("path").toString().startsWith(prefix);
        return n;
    }

    static inline TemporaryHome *s_home = nullptr;
    static inline StandInBackend *s_backend = nullptr;
    static inline int s_run = 0;
    QString m_boxes;
};

} // namespace velmora::test
