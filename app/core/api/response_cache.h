#pragma once

// Our own response cache: a persistent store (one file per entry, written to a temporary
// file and renamed, checksummed so a torn or corrupted file reads as a miss) and the
// interceptor that applies the standard HTTP policy and the error step.

#include "core/api/interceptor.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace velmora {

struct CacheEntry {
    QString key;
    int status = 200;
    HeaderList headers;          // response headers as last received (or refreshed by a 304)
    QByteArray body;
    HeaderList varyRequestHeaders; // request header values named by the answer's Vary
    qint64 storedAtMs = 0;       // when stored or last revalidated
    qint64 staleUntilMs = 0;     // 0 = no staleness limit

    bool isFresh(qint64 nowMs) const;     // within the freshness the answer's headers give
    bool isUsable(qint64 nowMs) const;    // within the staleness limit
};

class ResponseCacheStore {
public:
    // Opens (creating) the folder and drops entries whose staleness limit has passed and
    // entries that cannot be read.
    explicit ResponseCacheStore(QString directory);

    QString directory() const { return m_directory; }
    std::optional<CacheEntry> get(const QString &key);
    bool put(const CacheEntry &entry);
    void remove(const QString &key);
    void clear();
    int count() const;

    // Replaces the clock (tests); nullptr restores it.
    static void setClock(std::function<qint64()> msSinceEpoch);
    static qint64 nowMs();

private:
    QString fileFor(const QString &key) const;
    QString m_directory;
};

class ResponseCacheInterceptor : public Interceptor {
public:
    std::optional<ApiResponse> onRequest(ApiRequest &request) override;
    void onResponse(const ApiRequest &request, ApiResponse &response) override;
    std::optional<ApiResponse> onError(const ApiRequest &request, const ApiError &error) override;

    // The store key: the address with its query, plus the caller's Authorization when set
    // so answers for one credential are never served to another.
    static QString keyFor(const ApiRequest &request);
};

} // namespace velmora
