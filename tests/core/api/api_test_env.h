#pragma once

// One stand-in backend per test program, a private cache folder, and .env variants.

#include "core/api/api_client.h"
#include "core/api/app_directory.h"
#include "core/api/response_cache.h"
#include "core/constants/dot_env.h"
#include "support/test_support.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace velmora::test {

class ApiTestBase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        backend = new StandInBackend();
        directories = new QTemporaryDir();
    }
    static void TearDownTestSuite()
    {
        delete backend;
        delete directories;
        backend = nullptr;
        directories = nullptr;
    }

    void SetUp() override
    {
        AppDirectory::init(directories->filePath(QStringLiteral("tmp")), directories->filePath(QStringLiteral("cache")));
        ApiClient::resetCacheOptions();
        ApiClient::cacheOptions().store->clear();
        backend->clearFaults();
        backend->clearRequests();
        useEnv({});
    }
    void TearDown() override
    {
        ResponseCacheStore::setClock(nullptr);
        backend->clearFaults();
    }

    // The backend's .env with some keys replaced; a nullopt value removes the key.
    static void useEnv(const std::map<QString, std::optional<QString>> &changes)
    {
        QFile file(backend->envFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QString key = line.section(u'=', 0, 0).trimmed();
            if (!changes.count(key))
                lines << line;
        }
        for (const auto &[key, value] : changes)
            if (value)
                lines << key + u'=' + *value;
        DotEnv::reset();
        DotEnv::loadFromText(lines.join(u'\n'));
    }

    static QString probe(const QString &pathAndQuery, const QString &host = QStringLiteral("127.0.0.1"))
    {
        QString base = backend->baseUrl();
        base.replace(QStringLiteral("127.0.0.1"), host);
        return base + pathAndQuery;
    }

    // Requests the backend saw for a path.
    static int hitsOn(const QString &path)
    {
        int count = 0;
        for (const auto &entry : backend->requests())
            if (entry.toObject().value(QStringLiteral("path")).toString() == path)
                ++count;
        return count;
    }

    // Runs the request and returns the ApiError it must fail with (a test failure otherwise).
    static ApiError failureOf(QCoro::Task<ApiResponse> task)
    {
        try {
            await(std::move(task));
        } catch (const ApiError &error) {
            return error;
        }
        ADD_FAILURE() << "the request did not fail";
        return ApiError(ApiError::Kind::Connection, QStringLiteral("no failure"));
    }

    static inline StandInBackend *backend = nullptr;
    static inline QTemporaryDir *directories = nullptr;
};

} // namespace velmora::test
