#pragma once

// Signs requests whose host qualifies: "X-Timestamp" (ms since the epoch) and
// "X-Signature" (HMAC-SHA-256 of "<path>:<timestamp>", lowercase hex). The key is
// BACKEND_SECRET_KEY, or the build's fallback key only when that key is missing.

#include "core/api/interceptor.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace velmora {

class ApiSignatureInterceptor : public Interceptor {
public:
    std::optional<ApiResponse> onRequest(ApiRequest &request) override;

    static bool shouldSign(const QString &host);
    static QByteArray signature(const QString &rawPath, const QByteArray &timestamp, const QByteArray &key);
    // The build's settings (never logged).
    static QString signingHostFragment();

    // Replaces the clock (tests); nullptr restores it.
    static void setClock(std::function<qint64()> msSinceEpoch);
};

} // namespace velmora
