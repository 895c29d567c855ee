#include "stand_in.h"
#include "server.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace standin {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string toJson(const QJsonDocument &document)
{
    return document.toJson(QJsonDocument::Compact).toStdString();
}

std::string errorJson(const std::string &message)
{
    return toJson(QJsonDocument(QJsonObject{{"error", qs(message)}}));
}

// Header values that must never reach the log: signatures, credentials, tokens and keys.
bool isSecretHeader(const std::string &lowerName)
{
    // Expects a lower-case name, which toRequest provides. The last three tests match anywhere in
    // the name, so "x-api-key" is masked as well.
    return lowerName == "x-signature" || lowerName == "authorization" || lowerName == "proxy-authorization"
        || lowerName == "cookie" || lowerName.find("token") != std::string::npos
        || lowerName.find("key") != std::string::npos || lowerName.find("secret") != std::string::npos;
}

// Gives two characters per byte, so 16 bytes make 32 characters. It throws rather than carry on
// with a predictable key.
std::string randomHex(size_t bytes)
{
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes for the signing key");
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : raw) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// SHA-256 gives 32 bytes, hence 64 lower-case hex characters, the length hasValidSignature demands
// of a signature.
std::string hmacSha256Hex(const std::string &key, const std::string &message)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char *>(message.data()),
         message.size(), digest, &length);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

// A route pattern as a regular expression: ":name" takes one segment, a trailing "*" the rest.
struct Route {
    std::string method;
    std::string pattern;
    std::regex regex;
    // Parameter names in the order of the regex groups; route relies on names[i] belonging to
    // group i + 1.
    std::vector<std::string> names;
    // Literal routes win over parameter routes, and those over wildcard routes.
    int specificity = 0;
    Handler handler;
};

// Turns a pattern into an anchored regex plus a rank. "/a/:x" becomes "^/a/([^/]+)$" with the name
// "x", so a parameter never spans a slash and never matches an empty segment.
Route compileRoute(const std::string &method, const std::string &pattern, Handler handler)
{
    Route route;
    route.method = method;
    route.pattern = pattern;
    route.handler = std::move(handler);
    std::string body = pattern;
    bool wildcard = !body.empty() && body.back() == '*';
    if (wildcard)
        body.pop_back();
    std::string expression = "^";
    int literals = 0;
    for (size_t i = 0; i < body.size();) {
        // A colon starts a parameter only at the beginning of a segment; elsewhere it is an
        // ordinary character.
        if (body[i] == ':' && (i == 0 || body[i - 1] == '/')) {
            size_t end = body.find('/', i);
            if (end == std::string::npos)
                end = body.size();
            const std::string name = body.substr(i + 1, end - i - 1);
            if (name.empty())
                throw std::invalid_argument("route pattern with an empty parameter name: " + pattern);
            route.names.push_back(name);
            expression += "([^/]+)";
            i = end;
            continue;
        }
        const char c = body[i++];
        // Characters with a meaning in regular expressions are escaped, so the dot in
        // "/sample.mp4" matches only a dot.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            expression += '\\';
        expression += c;
        ++literals;
    }
    if (wildcard) {
        // The rest of the path is stored under the name "*" and may be empty, because the group
        // accepts zero characters.
        route.names.push_back("*");
        expression += "(.*)";
    }
    expression += "$";
    route.regex = std::regex(expression);
    // The large term puts every route without a wildcard first, then each literal character counts
    // 16 and each parameter costs 1. For the path "/a/b", the pattern "/a/b" scores 1048576 + 64 =
    // 1048640 and "/a/:x" scores 1048576 + 48 - 1 = 1048623, so the literal one wins.
    route.specificity = (wildcard ? 0 : 1 << 20) + (literals << 4) - static_cast<int>(route.names.size());
    return route;
}

struct Fault {
    std::string path;
    int status = 0;
    int delayMs = 0;
    bool junk = false;
    std::string body;  // optional answer body for a status fault
    int times = 0;     // how many requests it still applies to; 0 = until cleared
    // The answer waits until this fault is replaced or cleared (at most two minutes): a test
    // lets it go once it has seen what it waits for, however long that took.
    bool hold = false;
    unsigned id = 0;

    bool matches(const std::string &requestPath) const
    {
        if (!path.empty() && path.back() == '*')
            return requestPath.compare(0, path.size() - 1, path, 0, path.size() - 1) == 0;
        return requestPath == path;
    }
};

struct LoggedRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> query;
    std::multimap<std::string, std::string> headers;  // secrets already masked
    std::string body;
};

// Oldest entries go first once the log holds this many, so a long session stays small.
constexpr size_t kMaxLoggedRequests = 5000;

// A key with one value becomes a string. Repeated keys become one joined string when `joiner` is
// given, as for headers, or an array when it is null, as for query values.
QJsonObject multimapToJson(const std::multimap<std::string, std::string> &values, const char *joiner)
{
    QJsonObject object;
    for (auto it = values.begin(); it != values.end();) {
        const auto range = values.equal_range(it->first);
        if (std::next(range.first) == range.second) {
            object.insert(qs(it->first), qs(it->second));
        } else if (joiner) {
            std::string joined;
            for (auto v = range.first; v != range.second; ++v)
                joined += (joined.empty() ? "" : joiner) + v->second;
            object.insert(qs(it->first), qs(joined));
        } else {
            QJsonArray all;
            for (auto v = range.first; v != range.second; ++v)
                all.append(qs(v->second));
            object.insert(qs(it->first), all);
        }
        // Jumps past all values of this key, so each key is written once.
        it = range.second;
    }
    return object;
}

} // namespace

// ---- Request and Response -------------------------------------------------------------------

std::string Request::queryValue(const std::string &key, const std::string &fallback) const
{
    // The fallback is for an absent key only; a key present with an empty value gives the empty
    // string.
    const auto it = query.find(key);
    return it == query.end() ? fallback : it->second;
}

std::string Request::header(const std::string &name) const
{
    // Works for any spelling of the name because toRequest stores header names in lower case. An
    // absent header and an empty one both give an empty string.
    const auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

Response Response::json(std::string body, int status)
{
    Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

Response Response::text(std::string body, std::string contentType, int status)
{
    Response response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = std::move(contentType);
    return response;
}

Response Response::notFound()
{
    return json(errorJson("not found"), 404);
}

Response Response::tmdbNotFound()
{
    return json(R"({"success":false,"status_code":34,"status_message":"The resource you requested could not be found."})",
                404);
}

// The list is a local static, built on the first call, so it is ready even for code that registers
// before main starts.
std::vector<std::pair<std::string, ServiceRegistration>> &registeredServices()
{
    static std::vector<std::pair<std::string, ServiceRegistration>> services;
    return services;
}

// Accepts a request signed over "<rawPath>:<timestamp>", with the timestamp in milliseconds since
// 1970 and the signature in lower-case hex. The query string is not part of the signed text.
bool hasValidSignature(const Request &request, const Context &context)
{
    const std::string timestamp = request.header("X-Timestamp");
    const std::string signature = request.header("X-Signature");
    // At most 18 digits always fit a long long, so std::stoll below cannot throw. The length of 64
    // keeps the comparison at the end from reading past the signature.
    if (timestamp.empty() || timestamp.size() > 18 || signature.size() != 64
        || !std::all_of(timestamp.begin(), timestamp.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const long long sentAt = std::stoll(timestamp);
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // 900000 ms either way, which allows for clocks that differ in both directions.
    constexpr long long kTolerance = 15LL * 60 * 1000;
    if (sentAt < now - kTolerance || sentAt > now + kTolerance)
        return false;
    // Uses the raw path because the client signs what it sends: "/a%20b" and its decoded form "/a
    // b" would give different signatures.
    const std::string expected = hmacSha256Hex(context.env("BACKEND_SECRET_KEY"), request.rawPath + ":" + timestamp);
    // Takes the same time wherever the first difference lies, unlike an ordinary string
    // comparison.
    return CRYPTO_memcmp(expected.data(), signature.data(), expected.size()) == 0;
}

Response unauthorized()
{
    return Response::json(R"({"success":false,"status_code":3,"status_message":"Authentication failed: the request signature is missing or wrong."})",
                          401);
}

// ---- Server ---------------------------------------------------------------------------------

struct Server::Impl : public Routes, public Context {
    ServerOptions options;
    httplib::Server http;
    // Stays 0 until bind has run, so baseUrl gives no usable address before that.
    int port = 0;
    // The service now registering, so that add and env can name it in messages and entries.
    std::string currentService;

    std::vector<Route> routes;
    std::vector<std::tuple<std::string, std::string, std::string>> serviceEnv;  // service, key, value
    // Filled by bind and only read afterwards, which is why handlers may read it without a lock.
    std::vector<std::pair<std::string, std::string>> finalEnv;                  // fixed once bound

    // Mutable because fixture is const for its callers but still fills the cache.
    mutable std::mutex fixturesMutex;
    mutable std::map<std::string, std::string> fixtureCache;

    std::mutex logMutex;
    std::deque<LoggedRequest> log;

    std::mutex faultsMutex;
    std::condition_variable faultsChanged;
    std::vector<Fault> faults;
    unsigned lastFaultId = 0;

    // Routes
    void add(const std::string &method, const std::string &pattern, Handler handler) override
    {
        for (const auto &route : routes) {
            if (route.method == method && route.pattern == pattern)
                std::fprintf(stderr, "stand-in: %s %s registered twice (again by %s); the first one answers\n",
                             method.c_str(), pattern.c_str(), currentService.c_str());
        }
        // A duplicate is kept but never chosen, since route replaces its candidate only for a
        // strictly higher specificity.
        routes.push_back(compileRoute(method, pattern, std::move(handler)));
    }

    void env(const std::string &key, const std::string &value) override
    {
        serviceEnv.emplace_back(currentService, key, value);
    }

    // Context
    std::string baseUrl() const override { return "http://127.0.0.1:" + std::to_string(port); }

    // Keeps names inside the fixtures directory: an absolute path would replace the directory when
    // joined with "/", and ".." could climb out of it. An empty name is refused too.
    std::filesystem::path fixturePath(const std::string &relativePath) const
    {
        const std::filesystem::path relative(relativePath);
        if (relative.empty() || relative.is_absolute())
            throw std::runtime_error("bad fixture path: " + relativePath);
        for (const auto &part : relative) {
            if (part == "..")
                throw std::runtime_error("bad fixture path: " + relativePath);
        }
        return std::filesystem::path(options.fixturesDir) / relative;
    }

    std::string fixture(const std::string &relativePath) const override
    {
        const auto path = fixturePath(relativePath);
        // Held while the file is read, so two requests for the same new fixture do not both load
        // it. Contents are cached for the whole run, so later edits on disk are not seen; a failed
        // read is not cached and is tried again.
        std::lock_guard lock(fixturesMutex);
        if (const auto it = fixtureCache.find(relativePath); it != fixtureCache.end())
            return it->second;
        std::ifstream in(path, std::ios::binary);
        // Opening a directory can succeed on some systems, so the kind of file is checked as well.
        if (!in || !std::filesystem::is_regular_file(path))
            throw std::runtime_error("missing fixture: " + relativePath);
        std::ostringstream contents;
        contents << in.rdbuf();
        return fixtureCache.emplace(relativePath, contents.str()).first->second;
    }

    bool hasFixture(const std::string &relativePath) const override
    {
        // A bad path counts as absent here, whereas fixture throws for it.
        try {
            return std::filesystem::is_regular_file(fixturePath(relativePath));
        } catch (const std::exception &) {
            return false;
        }
    }

    std::string mediaDir() const override { return options.mediaDir; }

    std::string env(const std::string &key) const override
    {
        for (const auto &[name, value] : finalEnv) {
            if (name == key)
                return value;
        }
        return {};
    }

    // Serving
    static Request toRequest(const httplib::Request &in)
    {
        Request request;
        request.method = in.method;
        request.path = in.path;
        // Cuts the target at the query or fragment but leaves percent-encoding alone, as
        // hasValidSignature needs. If neither is there, find_first_of returns npos and the whole
        // target is kept.
        request.rawPath = in.target.substr(0, in.target.find_first_of("?#"));
        for (const auto &[key, value] : in.params)
            request.query.emplace(key, value);
        for (const auto &[name, value] : in.headers)
            request.headers.emplace(lower(name), value);
        request.body = in.body;
        return request;
    }

    // The entry is built before the lock is taken, so other threads wait only for the push and the
    // trimming.
    void record(const Request &request)
    {
        LoggedRequest entry{request.method, request.path, request.query, {}, request.body};
        for (const auto &[name, value] : request.headers)
            entry.headers.emplace(name, isSecretHeader(name) ? "***" : value);
        std::lock_guard lock(logMutex);
        log.push_back(std::move(entry));
        while (log.size() > kMaxLoggedRequests)
            log.pop_front();
    }

    // Finds the fault for a path and uses up one of its counted hits. Doing both under one lock
    // keeps two simultaneous requests from sharing the last hit.
    std::optional<Fault> takeFault(const std::string &path)
    {
        std::lock_guard lock(faultsMutex);
        // The newest matching fault holds, so a later, narrower fault can override a prefix.
        for (auto it = faults.rbegin(); it != faults.rend(); ++it) {
            if (!it->matches(path))
                continue;
            // Copied first, because the erase below destroys the stored fault.
            Fault fault = *it;
            // With times 2, the first hit leaves 1 and the second leaves 0 and removes the fault.
            // A stored 0 skips the countdown, so that fault stays until cleared.
            if (it->times > 0 && --it->times == 0)
                faults.erase(std::next(it).base());
            // `it` is a reverse iterator and erase needs a forward one; std::next(it).base()
            // points at the same element.
            return fault;
        }
        return std::nullopt;
    }

    void waitUntilGone(const Fault &fault)
    {
        std::unique_lock lock(faultsMutex);
        faultsChanged.wait_for(lock, std::chrono::minutes(2), [&] {
            return std::none_of(faults.begin(), faults.end(), [&](const Fault &f) { return f.id == fault.id; });
        });
    }

    Response control(const Request &request)
    {
        const std::string &path = request.path;
        const std::string &method = request.method;
        const Response ok = Response::json(R"({"ok":true})");
        if (path == "/__control/health" && method == "GET")
            return ok;
        if (method == "DELETE" && path == "/__control/requests") {
            std::lock_guard lock(logMutex);
            log.clear();
            return ok;
        }
        if (method == "DELETE" && path == "/__control/faults") {
            std::lock_guard lock(faultsMutex);
            faults.clear();
            faultsChanged.notify_all();
            return ok;
        }
        if (path == "/__control/requests" && method == "GET") {
            QJsonArray entries;
            std::lock_guard lock(logMutex);
            for (const auto &entry : log) {
                entries.append(QJsonObject{{"method", qs(entry.method)},
                                           {"path", qs(entry.path)},
                                           {"query", multimapToJson(entry.query, nullptr)},
                                           {"headers", multimapToJson(entry.headers, ", ")},
                                           {"body", qs(entry.body)}});
            }
            return Response::json(toJson(QJsonDocument(entries)));
        }
        if (path == "/__control/faults" && method == "POST") {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
            const QJsonObject object = document.object();
            if (error.error != QJsonParseError::NoError || !document.isObject() || !object.value("path").isString()
                || object.value("path").toString().isEmpty())
                return Response::json(errorJson("expected {path, status, delayMs, junk}"), 400);
            Fault fault;
            fault.path = object.value("path").toString().toStdString();
            fault.status = object.value("status").toInt();
            fault.delayMs = std::clamp(object.value("delayMs").toInt(), 0, 120000);
            fault.junk = object.value("junk").toBool();
            fault.body = object.value("body").toString().toStdString();
            fault.times = std::max(0, object.value("times").toInt());
            fault.hold = object.value("hold").toBool();
            if (fault.status != 0 && (fault.status < 100 || fault.status > 599))
                return Response::json(errorJson("status must be 0 or an HTTP status"), 400);
            std::lock_guard lock(faultsMutex);
            std::erase_if(faults, [&](const Fault &f) { return f.path == fault.path; });
            fault.id = ++lastFaultId;
            faults.push_back(fault);
            faultsChanged.notify_all();
            return ok;
        }
        if (path == "/__control/faults" && method == "GET") {
            QJsonArray entries;
            std::lock_guard lock(faultsMutex);
            for (const auto &fault : faults) {
                entries.append(QJsonObject{{"path", qs(fault.path)},
                                           {"status", fault.status},
                                           {"delayMs", fault.delayMs},
                                           {"junk", fault.junk},
                                           {"times", fault.times}});
            }
            return Response::json(toJson(QJsonDocument(entries)));
        }
        return Response::notFound();
    }

    // Looks through all routes for the best match, fills the parameters from the winner only and
    // calls its handler.
    Response route(Request &request)
    {
        // A HEAD request uses the GET route, while the handler still sees "HEAD" in
        // request.method.
        const std::string method = request.method == "HEAD" ? "GET" : request.method;
        const Route *best = nullptr;
        // The match holds iterators into request.path, so the path must not change before the
        // parameters are copied out below.
        std::smatch bestMatch;
        bool otherMethod = false;
        for (const auto &candidate : routes) {
            std::smatch match;
            if (!std::regex_match(request.path, match, candidate.regex))
                continue;
            if (candidate.method != method) {
                // Remembers that the path exists under another method, which makes the answer 405
                // instead of 404.
                otherMethod = true;
                continue;
            }
            if (!best || candidate.specificity > best->specificity) {
                best = &candidate;
                bestMatch = match;
            }
        }
        if (!best)
            return otherMethod ? Response::json(errorJson("method not allowed"), 405) : Response::notFound();
        // Group 0 is the whole match, so the parameters start at group 1.
        for (size_t i = 0; i < best->names.size(); ++i)
            request.params[best->names[i]] = bestMatch[i + 1].str();
        return best->handler(request, *this);
    }

    Response serve(Request &request)
    {
        if (request.path.rfind("/__control/", 0) == 0)
            return control(request);
        record(request);
        if (const auto fault = takeFault(request.path)) {
            if (fault->hold)
                waitUntilGone(*fault);
            if (fault->delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
            if (fault->status != 0) {
                if (fault->junk)
                    return Response::text("<html><body>Bad Gateway</body></html>", "text/html", fault->status);
                return Response::json(fault->body.empty() ? errorJson("injected fault") : fault->body, fault->status);
            }
            if (fault->junk)
                return Response::text("<html><body>This is not JSON {", "text/html", 200);
        }
        if (request.path == "/community")
            return Response::text("<!doctype html><title>Velmora community</title><p>Velmora community channel "
                                  "(stand-in).</p>",
                                  "text/html; charset=utf-8");
        try {
            return route(request);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "stand-in: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(),
                         error.what());
            return Response::json(errorJson(std::string("handler failed: ") + error.what()), 500);
        }
    }

    // httplib compresses a body set whole with brotli at its default, slowest quality: several
    // milliseconds of this machine's processor per answer, charged to every test and bench beside
    // it, where a real service does that on its own machines. Handed over in pieces, as a
    // stream's are, a body goes out as it is. Null for an empty body.
    static std::shared_ptr<Response::Stream> wholeBody(const std::string &body)
    {
        if (body.empty())
            return nullptr;
        auto bytes = std::make_shared<const std::string>(body);
        auto stream = std::make_shared<Response::Stream>();
        stream->length = bytes->size();
        stream->read = [bytes](std::size_t offset, char *buffer, std::size_t capacity) {
            const std::size_t count = std::min(capacity, bytes->size() - offset);
            std::memcpy(buffer, bytes->data() + offset, count);
            return count;
        };
        return stream;
    }

    void handle(const httplib::Request &in, httplib::Response &out)
    {
        Request request = toRequest(in);
        const Response response = serve(request);
        out.status = response.status;
        for (const auto &[name, value] : response.headers)
            out.set_header(name, value);
        if (const auto stream = response.stream ? response.stream : wholeBody(response.body)) {
            out.set_content_provider(stream->length, response.contentType.c_str(),
                                     [stream](size_t offset, size_t length, httplib::DataSink &sink) {
                                         char buffer[64 * 1024];
                                         const size_t wrote = stream->read(offset, buffer, std::min(length, sizeof buffer));
                                         return wrote > 0 && sink.write(buffer, wrote);
                                     });
        } else {
            out.set_content(response.body, response.contentType.c_str());
        }
        if (options.verbose)
            std::fprintf(stderr, "%s %s -> %d\n", request.method.c_str(), request.path.c_str(), response.status);
    }
};

Server::Server(ServerOptions options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
    auto services = registeredServices();
    std::sort(services.begin(), services.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[name, registration] : services) {
        d->currentService = name;
        registration(*d);
    }
    d->currentService.clear();

    // Enough workers that delayed answers and idle keep-alive connections never starve the rest.
    d->http.new_task_queue = [] { return new httplib::ThreadPool(64); };
    d->http.set_keep_alive_max_count(1000);
    // As a real server does: without it, an answer's body waits behind its headers for the
    // client's delayed acknowledgement, 40 ms on each request of a kept-alive connection.
    d->http.set_tcp_nodelay(true);
    // Catch-all routes rather than a pre-routing handler: only routed requests get their body read.
    const auto handler = [this](const httplib::Request &in, httplib::Response &out) { d->handle(in, out); };
    d->http.Get(".*", handler);
    d->http.Post(".*", handler);
    d->http.Put(".*", handler);
    d->http.Patch(".*", handler);
    d->http.Delete(".*", handler);
    d->http.Options(".*", handler);
}

// Defined here because destroying the unique_ptr needs the complete Impl type, which only this
// file has.
Server::~Server() = default;

// Fixes the port first and then the environment, since many values contain the base address. Call
// it before listen and envText; it throws if the port cannot be had.
int Server::bind()
{
    // Port 0 lets the system choose a free one; a failure in either branch ends up as a value not
    // above 0.
    if (d->options.port == 0)
        d->port = d->http.bind_to_any_port("127.0.0.1");
    else
        d->port = d->http.bind_to_port("127.0.0.1", d->options.port) ? d->options.port : -1;
    if (d->port <= 0)
        throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(d->options.port));

    // Hosts and the signing key belong to the framework; the other fixed keys only fill gaps.
    static const std::vector<std::string> fixedKeys = {"BACKEND_HOST", "TMDB_HOST", "BACKEND_SECRET_KEY", "STAND_IN_ORIGIN"};
    const std::string base = baseUrl();
    // Replaces a value in place, so each key appears once in envText and the last setting wins.
    // When two services set the same key, the later name in sorted order decides.
    auto set = [this](const std::string &key, const std::string &value) {
        for (auto &entry : d->finalEnv) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        d->finalEnv.emplace_back(key, value);
    };
    for (const auto &[service, key, value] : d->serviceEnv) {
        if (std::find(fixedKeys.begin(), fixedKeys.end(), key) != fixedKeys.end()) {
            std::fprintf(stderr, "stand-in: service %s may not set %s; ignored\n", service.c_str(), key.c_str());
            continue;
        }
        set(key, replaceAll(value, "{base}", base));
    }
    // These two defaults come after the services' values and apply only where none was given or it
    // was empty.
    if (d->env("BOX_KEY_NAME").empty())
        set("BOX_KEY_NAME", "velmora_box_key");
    if (d->env("TELEGRAM_LINK").empty())
        set("TELEGRAM_LINK", base + "/community");
    // The one plain-http origin that the application's https-only checks accept.
    set("STAND_IN_ORIGIN", base);
    set("BACKEND_HOST", "127.0.0.1");
    set("TMDB_HOST", "127.0.0.1");
    // A fresh key per run: nothing built in, and the .env is the only place it is written.
    set("BACKEND_SECRET_KEY", "standin-" + randomHex(16));
    return d->port;
}

std::string Server::baseUrl() const
{
    return d->baseUrl();
}

// Gives one KEY=value line per variable, without quoting. Before bind there is only the heading,
// with port 0 in its address.
std::string Server::envText() const
{
    std::string text = "# Written by the stand-in backend for " + baseUrl() + "\n";
    for (const auto &[key, value] : d->finalEnv)
        text += key + "=" + value + "\n";
    return text;
}

// Blocks the calling thread until the server stops, so stop has to come from another thread or a
// handler. bind must have succeeded first.
bool Server::listen()
{
    return d->http.listen_after_bind();
}

void Server::stop()
{
    d->http.stop();
}

bool Server::running() const
{
    return d->http.is_running();
}

} // namespace standin
