/*
 * Writes one log line each for a request, its answer and its failure when switched on. The three
 * hooks only observe: they change neither request nor response and return nullopt, so the chain
 * goes on. Queries are cut from addresses, and header values pass through isSecretHeader() before
 * printing.
 */
#include "core/api/api_logger_interceptor.h"

#include <QLoggingCategory>
#include <QStringList>

namespace velmora {

// A line appears only if this category is enabled in Qt's logging rules as well as m_enabled.
Q_LOGGING_CATEGORY(lcHttp, "velmora.http")

namespace {
bool isSecretHeader(const QByteArray &name)
{
    static const QByteArray secrets[] = {"x-signature", "x-timestamp", "authorization", "proxy-authorization",
                                         "cookie", "set-cookie", "x-api-key"};
    // Header names ignore case, and the list above is in lower case.
    const QByteArray lower = name.toLower();
    for (const auto &secret : secrets)
        if (lower == secret)
            return true;
    // Catches names outside the list by substring, such as X-Auth-Token.
    return lower.contains("token") || lower.contains("secret");
}

// The address without its query: queries may carry api keys.
QString printableAddress(const ApiRequest &request)
{
    const qsizetype query = request.address.indexOf(u'?');
    return query < 0 ? request.address : request.address.left(query) + QStringLiteral("?…");
}
} // namespace

QString ApiLoggerInterceptor::describeHeaders(const HeaderList &headers)
{
    QStringList parts;
    // Both values go into one arg() call, so a %1 inside a header name is not taken for a
    // placeholder.
    for (const auto &[name, value] : headers)
        parts << QStringLiteral("%1: %2").arg(QString::fromLatin1(name),
                                              isSecretHeader(name) ? QStringLiteral("<hidden>") : QString::fromUtf8(value));
    return parts.join(QStringLiteral(", "));
}

std::optional<ApiResponse> ApiLoggerInterceptor::onRequest(ApiRequest &request)
{
    if (m_enabled)
        qCInfo(lcHttp).noquote() << request.method << printableAddress(request) << describeHeaders(request.headers);
    return std::nullopt;
}

void ApiLoggerInterceptor::onResponse(const ApiRequest &request, ApiResponse &response)
{
    if (m_enabled)
        qCInfo(lcHttp).noquote() << response.status << request.method << printableAddress(request)
                                 << (response.fromCache ? "(cache)" : "") << response.body.size() << "bytes";
}

std::optional<ApiResponse> ApiLoggerInterceptor::onError(const ApiRequest &request, const ApiError &error)
{
    // The status prints as 0 when the failure came without an HTTP answer.
    if (m_enabled)
        qCInfo(lcHttp).noquote() << ApiError::kindName(error.kind()) << error.status() << request.method
                                 << printableAddress(request);
    return std::nullopt;
}

} // namespace velmora
