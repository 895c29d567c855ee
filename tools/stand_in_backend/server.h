#pragma once

// The loopback server that hosts every registered service, its request log and its faults.

#include <memory>
#include <string>

namespace standin {

struct ServerOptions {
    int port = 0;             // 0: any free port
    std::string fixturesDir;  // root of fixtures/<service>/
    std::string mediaDir;     // the media made by ffmpeg, shared with other servers
    bool verbose = false;     // one line per request on stderr
};

class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Binds 127.0.0.1 and fixes the .env values; returns the port. Throws on failure.
    int bind();
    std::string baseUrl() const;
    // The application's .env: every service key with {base} filled in, then the fixed keys.
    std::string envText() const;
    // Serves until stop(); false when the server could not run.
    bool listen();
    void stop();
    bool running() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace standin
