#pragma once

// The stand-in backend: one loopback HTTP server that answers for every outside service
// the application calls. A service is one file under services/ that registers its routes
// with STAND_IN_SERVICE, plus its fixture files under fixtures/<service>/.

#include <functional>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin {

struct Request {
    std::string method;
    std::string path;                            // without the query, percent-decoded
    std::string rawPath;                         // without the query, exactly as sent (what clients sign)
    std::multimap<std::string, std::string> query;
    std::multimap<std::string, std::string> headers; // names lower-cased
    std::string body;
    std::map<std::string, std::string> params;   // ":name" parts of the route pattern

    std::string queryValue(const std::string &key, const std::string &fallback = "") const;
    std::string header(const std::string &name) const;  // name in any case; "" when absent
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::map<std::string, std::string> headers;
    // A body made in pieces instead of `body` (large, slow or broken transfers): `length` bytes
    // in all; `read` fills the buffer with the bytes from `offset` on and returns how many it
    // wrote, or 0 to cut the connection short. The server cuts a Range request's part itself.
    struct Stream {
        std::size_t length = 0;
        std::function<std::size_t(std::size_t offset, char *buffer, std::size_t capacity)> read;
    };
    std::shared_ptr<Stream> stream;

    static Response json(std::string body, int status = 200);
    static Response text(std::string body, std::string contentType, int status = 200);
    static Response notFound();
    // TMDB's own answer for an unknown resource (status 404, status_code 34).
    static Response tmdbNotFound();
};

// What a handler can reach besides its request.
class Context {
public:
    virtual ~Context() = default;
    // The server's own address, "http://127.0.0.1:PORT" (for links inside answers).
    virtual std::string baseUrl() const = 0;
    // Contents of fixtures/<relativePath>; throws std::runtime_error when missing.
    virtual std::string fixture(const std::string &relativePath) const = 0;
    virtual bool hasFixture(const std::string &relativePath) const = 0;
    // The folder of the media made by ffmpeg (media_maker.h).
    virtual std::string mediaDir() const = 0;
    // The value the server wrote to .env for a key.
    virtual std::string env(const std::string &key) const = 0;
};

using Handler = std::function<Response(const Request &, Context &)>;

// True when the request carries X-Timestamp (ms since the epoch, within 15 minutes of now) and
// X-Signature, the lowercase hex HMAC-SHA-256 of rawPath + ":" + timestamp keyed with the
// BACKEND_SECRET_KEY written to .env. Services that the application signs for answer 401 otherwise.
bool hasValidSignature(const Request &request, const Context &context);
// The 401 answer for a missing or wrong signature.
Response unauthorized();

class Routes {
public:
    virtual ~Routes() = default;
    // Patterns are paths with ":name" parts, e.g. "/tmdb/3/movie/:id"; a trailing "*" matches the rest.
    virtual void add(const std::string &method, const std::string &pattern, Handler handler) = 0;
    void get(const std::string &pattern, Handler handler) { add("GET", pattern, std::move(handler)); }
    void post(const std::string &pattern, Handler handler) { add("POST", pattern, std::move(handler)); }
    // .env keys this service contributes; a value may contain {base} for the server's address.
    virtual void env(const std::string &key, const std::string &value) = 0;
};

using ServiceRegistration = void (*)(Routes &);

// Collected at static initialisation from every services/*.cpp of the executable.
std::vector<std::pair<std::string, ServiceRegistration>> &registeredServices();

struct ServiceRegistrar {
    ServiceRegistrar(const char *name, ServiceRegistration registration)
    {
        registeredServices().emplace_back(name, registration);
    }
};

} // namespace standin

#define STAND_IN_SERVICE(name)                                                                  \
    static void standInRegister_##name(::standin::Routes &routes);                             \
    static ::standin::ServiceRegistrar standInRegistrar_##name(#name, &standInRegister_##name); \
    static void standInRegister_##name(::standin::Routes &routes)
