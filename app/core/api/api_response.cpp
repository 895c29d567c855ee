/*
 * Holds the working parts behind requests and answers: the error type, cache option presets, the
 * cancel token, header lists and address handling. Header names compare without regard to case
 * throughout, and setHeader() relies on removeHeader() to keep a name unique. Address functions
 * cut the original text where its exact spelling matters and use QUrl only for sending and for the
 * host.
 */
#include "core/api/api_response.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>

namespace velmora {

// ---- errors -------------------------------------------------------------------------------

ApiError::ApiError(Kind kind, QString message, int status, QByteArray body)
    : std::runtime_error(QStringLiteral("%1: %2").arg(QString::fromLatin1(kindName(kind)), message).toStdString()),
      m_kind(kind), m_status(status), m_body(std::move(body)), m_message(std::move(message))
{
}

const char *ApiError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Timeout: return "timeout";
    case Kind::Connection: return "connection error";
    case Kind::HttpStatus: return "HTTP status";
    case Kind::Cancelled: return "cancelled";
    case Kind::BadJson: return "bad JSON";
    }
    // Reached only by a value outside the enumeration.
    return "error";
}

// ---- options ------------------------------------------------------------------------------

CacheOptions CacheOptions::standard(std::optional<std::chrono::seconds> maxStale)
{
    CacheOptions options;
    // Fetching the shared store creates the process-wide options if they do not exist yet.
    options.store = ApiClient::cacheOptions().store;
    options.policy = CachePolicy::Standard;
    options.maxStale = maxStale;
    return options;
}

CacheOptions CacheOptions::noCache()
{
    CacheOptions options;
    options.store = ApiClient::cacheOptions().store;
    options.policy = CachePolicy::NoCache;
    return options;
}

// Shared by all copies of a token. Ids start at 1, which leaves 0 free to mean that nothing was
// registered.
struct CancelToken::State {
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};

CancelToken::CancelToken() : m_state(std::make_shared<State>()) {}

void CancelToken::cancel()
{
    if (m_state->cancelled)
        return;
    // The flag is set and the map emptied before any callback runs, so a callback may call
    // onCancel() or removeCallback() without disturbing the loop. A second cancel() returns early,
    // so each callback runs at most once.
    m_state->cancelled = true;
    auto callbacks = std::move(m_state->callbacks);
    m_state->callbacks.clear();
    for (auto &[id, callback] : callbacks)
        callback();
}

bool CancelToken::isCancelled() const { return m_state->cancelled; }

int CancelToken::onCancel(std::function<void()> callback) const
{
    if (m_state->cancelled) {
        // Runs inside the caller's own call, so whatever the callback touches must be ready before
        // registering.
        callback();
        return 0;
    }
    const int id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(callback));
    return id;
}

// An unknown or already used id erases nothing.
void CancelToken::removeCallback(int id) const { m_state->callbacks.erase(id); }

// ---- headers ------------------------------------------------------------------------------

QByteArray headerValue(const HeaderList &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    // Empty also for a header present with an empty value; hasHeader() tells the two apart.
    return {};
}

bool hasHeader(const HeaderList &headers, const QByteArray &name)
{
    for (const auto &header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void removeHeader(HeaderList &headers, const QByteArray &name)
{
    std::erase_if(headers, [&](const auto &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void setHeader(HeaderList &headers, const QByteArray &name, const QByteArray &value)
{
    // Drops every entry of that name, whatever its case, so exactly one remains, now at the end of
    // the list.
    removeHeader(headers, name);
    headers.emplace_back(name, value);
}

// ---- request ------------------------------------------------------------------------------

QUrl ApiRequest::url() const { return QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode); }

// QUrl returns the host in lower case, however the address spells it.
QString ApiRequest::host() const { return url().host(); }

QString ApiRequest::rawPath() const
{
    QStringView text(address);
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    qsizetype start = 0;
    if (schemeEnd >= 0) {
        const qsizetype authorityStart = schemeEnd + 3;
        qsizetype pathStart = authorityStart;
        while (pathStart < text.size() && text[pathStart] != u'/' && text[pathStart] != u'?' && text[pathStart] != u'#')
            ++pathStart;
        start = pathStart;
    }
    qsizetype end = start;
    while (end < text.size() && text[end] != u'?' && text[end] != u'#')
        ++end;
    return text.mid(start, end - start).toString();
}

QString ApiRequest::cacheKey() const
{
    // A fragment is not sent to the server, so addresses that differ only there share one key.
    const qsizetype hash = address.indexOf(u'#');
    return hash < 0 ? address : address.left(hash);
}

// ---- response -----------------------------------------------------------------------------

QJsonObject ApiResponse::object() const
{
    // Also throws when json was never filled, as with the Bytes and Text response types.
    if (!json.isObject())
        throw ApiError(ApiError::Kind::BadJson, QStringLiteral("expected a JSON object"), status);
    return json.toObject();
}

QJsonArray ApiResponse::array() const
{
    if (!json.isArray())
        throw ApiError(ApiError::Kind::BadJson, QStringLiteral("expected a JSON array"), status);
    return json.toArray();
}

} // namespace velmora
