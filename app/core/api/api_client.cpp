/*
 * Carries a request from get() or post() through an interceptor chain and the network, and ends in
 * an ApiResponse or a thrown ApiError. send() settles headers and cache options while the client
 * exists; runRequest() then works on its own copies and the shared network manager. Interceptors
 * see a request in chain order, but its answer or failure in reverse, and one of them may answer
 * without the network or replace a failure. The cache options live in one process-wide slot,
 * filled on first use and emptied by resetCacheOptions().
 */
#include "core/api/api_client.h"

#include "core/api/api_logger_interceptor.h"
#include "core/api/api_signature_interceptor.h"
#include "core/api/app_directory.h"
#include "core/api/response_cache.h"
#include "core/constants/api_constants.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace velmora {

// Kept behind a shared_ptr because replies belong to their manager: a running request holds a
// reference, so destroying the client does not delete its reply.
struct ApiClient::Shared {
    QNetworkAccessManager network;
};

namespace {

std::optional<CacheOptions> &sharedCacheOptions()
{
    static std::optional<CacheOptions> options;
    return options;
}

bool isFullAddress(const QString &path)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(path).hasMatch();
}

QJsonValue parseJson(const ApiResponse &response)
{
    // An empty or blank body is not an error here; it becomes JSON null.
    if (response.body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    // Wrapped so that a bare scalar body parses too.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + response.body + ']', &error);
    // The size check rejects what only the added brackets made valid: a body of 1,2 parses as
    // [1,2] with two elements and ends as BadJson.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw ApiError(ApiError::Kind::BadJson, QStringLiteral("the answer is not JSON"), response.status,
                       response.body);
    return document.array().first();
}

// Fills response.json for ResponseType::Json only and may throw BadJson; for Bytes and Text the
// body stays the sole result.
void finishResponse(ApiResponse &response, ResponseType type)
{
    if (type == ResponseType::Json)
        response.json = parseJson(response);
}

QString networkErrorName(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

// A QPointer turns null when its object dies, so hasContext is needed to tell a dead context from
// a request that was never bound.
bool contextGone(const RequestOptions &options) { return options.hasContext && options.context.isNull(); }

} // namespace

const CacheOptions &ApiClient::cacheOptions()
{
    auto &options = sharedCacheOptions();
    if (!options) {
        // Start-up may have chosen the folders already; the standard paths are used only when
        // nobody has, since the store's location depends on them.
        if (!AppDirectory::isInitialized())
            AppDirectory::initFromStandardPaths();
        CacheOptions value;
        value.store = std::make_shared<ResponseCacheStore>(AppDirectory::cachePath() + QStringLiteral("/http_cache"));
        value.policy = CachePolicy::Standard;
        value.maxStale = std::chrono::seconds(604800);
        value.hitCacheOnErrorExcept = QList<int>{500, 502, 503, 504, 401, 403};
        options = std::move(value);
    }
    return *options;
}

// Ends the life of the object cacheOptions() returned, so references to it must not be kept across
// this call. Copies held by running requests keep the old store alive.
void ApiClient::resetCacheOptions() { sharedCacheOptions().reset(); }

ApiClient::ApiClient()
    : m_baseUrl(ApiConstants::baseUrl()), m_shared(std::make_shared<Shared>()),
      m_logger(std::make_shared<ApiLoggerInterceptor>())
{
    cacheOptions();
    m_defaultHeaders.emplace_back("Content-Type", "application/json");
    // The order matters: an answer from the cache ends the chain before signing and logging, and
    // the logger comes after the signer, so it sees the signed headers.
    m_interceptors.push_back(std::make_shared<ResponseCacheInterceptor>());
    m_interceptors.push_back(std::make_shared<ApiSignatureInterceptor>());
    m_interceptors.push_back(m_logger);
}

ApiClient::~ApiClient() = default;

std::shared_ptr<ApiClient> ApiClient::create() { return std::make_shared<ApiClient>(); }

QCoro::Task<ApiResponse> ApiClient::get(QString path, RequestOptions options)
{
    ApiRequest request;
    request.method = "GET";
    // Plain joining: no slash is added or removed between the base address and the path.
    request.address = isFullAddress(path) ? path : m_baseUrl + path;
    request.options = std::move(options);
    return send(std::move(request));
}

QCoro::Task<ApiResponse> ApiClient::post(QString path, QByteArray body, RequestOptions options)
{
    ApiRequest request;
    request.method = "POST";
    request.address = isFullAddress(path) ? path : m_baseUrl + path;
    request.body = std::move(body);
    request.options = std::move(options);
    return send(std::move(request));
}

// Turns the value into compact JSON for the byte overload; null and undefined send an empty body.
QCoro::Task<ApiResponse> ApiClient::post(QString path, QJsonValue body, RequestOptions options)
{
    QByteArray bytes;
    if (body.isObject())
        bytes = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        bytes = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else if (!body.isUndefined() && !body.isNull()) {
        // QJsonDocument holds only an object or an array, so a scalar is wrapped and the brackets
        // cut off again: the string hi gives ["hi"], 6 bytes, and mid(1, 4) leaves "hi" with its
        // quotes.
        bytes = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
        bytes = bytes.mid(1, bytes.size() - 2);
    }
    return post(std::move(path), std::move(bytes), std::move(options));
}

namespace {

// The request's whole way through the chain and the network. Holds everything it needs, so
// the client that started it may go away meanwhile.
QCoro::Task<ApiResponse> runRequest(std::shared_ptr<ApiClient::Shared> shared,
                                    std::vector<std::shared_ptr<Interceptor>> chain, ApiRequest request);

} // namespace

QCoro::Task<ApiResponse> ApiClient::send(ApiRequest request)
{
    for (const auto &[name, value] : m_defaultHeaders)
        setHeader(request.headers, name, value);
    // Applied after the defaults, so a caller's Content-Type replaces application/json instead of
    // being sent beside it.
    for (const auto &[name, value] : request.options.headers)
        setHeader(request.headers, name, value);
    // Interceptors can rely on the cache options being set from here on.
    if (!request.options.cache)
        request.options.cache = cacheOptions();
    return runRequest(m_shared, m_interceptors, std::move(request));
}

namespace {

// Asks the interceptors in reverse order for a substitute; the first one given wins and the rest
// are not asked. An empty result means the failure stands.
std::optional<ApiResponse> runErrorChain(const std::vector<std::shared_ptr<Interceptor>> &chain,
                                         const ApiRequest &request, const ApiError &error)
{
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto replacement = (*it)->onError(request, error))
            return replacement;
    return std::nullopt;
}

QCoro::Task<ApiResponse> runRequest(std::shared_ptr<ApiClient::Shared> shared,
                                    std::vector<std::shared_ptr<Interceptor>> chain, ApiRequest request)
{
    const RequestOptions &options = request.options;
    if (contextGone(options) || (options.cancelToken && options.cancelToken->isCancelled()))
        throw ApiError(ApiError::Kind::Cancelled, QStringLiteral("cancelled before it was sent"));

    // The first interceptor to answer ends the request: later ones do not run, and onResponse() is
    // called for none.
    for (const auto &step : chain) {
        if (auto answer = step->onRequest(request)) {
            finishResponse(*answer, options.responseType);
            co_return std::move(*answer);
        }
    }

    QNetworkRequest networkRequest(request.url());
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // Our own cache decides; QtNetwork's must stay out of the way.
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    // Released with deleteLater() because the frame may be resumed from within one of the reply's
    // own signals, where a direct delete would pull the object from under its caller.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        request.method == "POST" ? shared->network.post(networkRequest, request.body)
                                 : shared->network.get(networkRequest),
        [](QNetworkReply *r) { r->deleteLater(); });
    QNetworkReply *raw = reply.get();

    bool timedOut = false;
    bool cancelled = false;
    const auto connectTimeout = options.connectTimeout.value_or(ApiClient::defaultConnectTimeout);
    const auto receiveTimeout = options.receiveTimeout.value_or(ApiClient::defaultReceiveTimeout);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    // Connect phase until the request is out, then the receive window, restarted by data.
    timer.start(connectTimeout);
    // The receive window limits silence, not total time: with 15 s, a download that delivers data
    // every 10 s may run for minutes.
    QObject::connect(raw, &QNetworkReply::requestSent, &timer, [&timer, receiveTimeout] { timer.start(receiveTimeout); });
    QObject::connect(raw, &QNetworkReply::downloadProgress, &timer, [&timer, receiveTimeout](qint64, qint64) {
        // Progress that arrives after the timer fired or was stopped must not start it again.
        if (timer.isActive())
            timer.start(receiveTimeout);
    });
    int cancelId = 0;
    if (options.cancelToken)
        cancelId = options.cancelToken->onCancel([&cancelled, raw] {
            cancelled = true;
            raw->abort();
        });
    if (options.hasContext)
        QObject::connect(options.context.data(), &QObject::destroyed, raw, [raw] { raw->abort(); });

    // The callback above may already have aborted the reply, in which case there is nothing left
    // to wait for.
    if (!raw->isFinished())
        co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
    timer.stop();
    // The callback points into this frame, and the token can outlive it. Id 0, returned for an
    // already cancelled token, matches no entry.
    if (options.cancelToken)
        options.cancelToken->removeCallback(cancelId);

    // The caller went away: the request ends like a cancelled one, so every frame above it
    // finishes (and lets go of its reply and client) instead of staying parked.
    if (contextGone(options))
        throw ApiError(ApiError::Kind::Cancelled, QStringLiteral("the caller went away"));

    std::optional<ApiError> failure;
    ApiResponse response;
    // Without an HTTP answer the attribute is unset and reads as 0, which the branches below take
    // as a connection failure.
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Our own flags are tested first because abort() also leaves an error on the reply, which
    // would otherwise hide why it ended.
    if (cancelled) {
        failure.emplace(ApiError::Kind::Cancelled, QStringLiteral("request cancelled"));
    } else if (timedOut) {
        failure.emplace(ApiError::Kind::Timeout, QStringLiteral("no answer in time"));
    } else if (status == 0) {
        failure.emplace(ApiError::Kind::Connection, networkErrorName(raw->error()));
    } else {
        response.status = status;
        for (const auto &[name, value] : raw->rawHeaderPairs())
            response.headers.emplace_back(name, value);
        response.body = raw->readAll();
        // A 304 has no body to parse but still goes through onResponse(), where the stored answer
        // can take its place.
        if ((status >= 200 && status < 300) || status == 304) {
            if (status != 304)
                finishResponse(response, options.responseType); // bad JSON is never stored
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                (*it)->onResponse(request, response);
            // Still 304 after the chain means no interceptor supplied a stored answer, so there is
            // no body to return. This throw bypasses the error chain.
            if (response.status == 304)
                throw ApiError(ApiError::Kind::HttpStatus, QStringLiteral("HTTP 304 without a stored answer"), 304);
            // An answer put in from the cache brings a new body, so its JSON has to be parsed
            // again.
            if (response.fromCache)
                finishResponse(response, options.responseType);
            co_return std::move(response);
        }
        failure.emplace(ApiError::Kind::HttpStatus, QStringLiteral("HTTP %1").arg(status), status, response.body);
    }

    // Reached for cancellation, time-outs, connection failures and statuses outside 2xx other than
    // 304. A replacement is parsed like a normal answer and can itself throw BadJson.
    if (auto replacement = runErrorChain(chain, request, *failure)) {
        finishResponse(*replacement, options.responseType);
        co_return std::move(*replacement);
    }
    throw *failure;
}

} // namespace
} // namespace velmora
