/*
 * Adds a timestamp and a keyed hash of path and timestamp to requests whose host passes
 * shouldSign(), and leaves the others as they are. It never answers a request itself. The clock
 * can be replaced for the whole process, which makes signatures repeatable.
 */
#include "core/api/api_signature_interceptor.h"

#include "core/api/signing_settings.h"
#include "core/constants/dot_env.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>

namespace velmora {

namespace {
// An empty function means the system clock; the override applies to every instance.
std::function<qint64()> &clockOverride()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 nowMs()
{
    const auto &clock = clockOverride();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}
} // namespace

QString ApiSignatureInterceptor::signingHostFragment() { return QString::fromLatin1(signing_settings::hostFragment); }

bool ApiSignatureInterceptor::shouldSign(const QString &host)
{
    // A missing key reads as "", which every host contains.
    return host.contains(signingHostFragment()) || host.contains(DotEnv::get(QStringLiteral("TMDB_HOST")))
        || host.contains(DotEnv::get(QStringLiteral("BACKEND_HOST")));
}

QByteArray ApiSignatureInterceptor::signature(const QString &rawPath, const QByteArray &timestamp, const QByteArray &key)
{
    // For "/3/movie/550" at 1700000000000 the message is "/3/movie/550:1700000000000"; the 32-byte
    // hash becomes 64 hex characters.
    const QByteArray message = rawPath.toUtf8() + ':' + timestamp;
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256).toHex();
}

std::optional<ApiResponse> ApiSignatureInterceptor::onRequest(ApiRequest &request)
{
    if (!shouldSign(request.host()))
        return std::nullopt;
    // Read once, because the header and the signed message must carry the same digits.
    const QByteArray timestamp = QByteArray::number(nowMs());
    const QString keyName = QStringLiteral("BACKEND_SECRET_KEY");
    // Only a missing key falls back; an empty value signs with the empty key.
    const QByteArray key = DotEnv::contains(keyName) ? DotEnv::get(keyName).toUtf8()
                                                     : QByteArray(signing_settings::fallbackKey);
    setHeader(request.headers, "X-Timestamp", timestamp);
    // The path goes in as written in the address, since decoding it would change the hash.
    setHeader(request.headers, "X-Signature", signature(request.rawPath(), timestamp, key));
    return std::nullopt;
}

void ApiSignatureInterceptor::setClock(std::function<qint64()> msSinceEpoch) { clockOverride() = std::move(msSinceEpoch); }

} // namespace velmora
