// velmora_stand_in: the loopback server that stands in for every outside service.
//
//   velmora_stand_in [--port N] [--env-out PATH] [--fixtures DIR] [--media-dir DIR] [--verbose]
//   velmora_stand_in --make-media DIR
//
// Prints "listening http://127.0.0.1:PORT" once it accepts connections; SIGTERM or SIGINT stop it.
// The media it serves are the build tree's unless --media-dir names another folder; the build
// makes them with --make-media, which makes them afresh and exits.

#include "media_maker.h"
#include "server.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

int usage(const char *message)
{
    std::fprintf(stderr,
                 "velmora_stand_in: %s\n"
                 "usage: velmora_stand_in [--port N] [--env-out PATH] [--fixtures DIR] [--media-dir DIR] [--verbose]\n"
                 "       velmora_stand_in --make-media DIR\n",
                 message);
    return 2;
}

bool writeFileAtomically(const std::string &path, const std::string &text)
{
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace

int main(int argc, char **argv)
{
    standin::ServerOptions options;
    options.fixturesDir = STAND_IN_FIXTURES_DIR;
    options.mediaDir = STAND_IN_MEDIA_DIR;
    std::string envOut;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        const char *next = value();
        if (!next)
            return usage(("missing value for " + arg).c_str());
        if (arg == "--port") {
            char *end = nullptr;
            const long port = std::strtol(next, &end, 10);
            if (*next == '\0' || *end != '\0' || port < 0 || port > 65535)
                return usage("--port takes a number from 0 to 65535");
            options.port = static_cast<int>(port);
        } else if (arg == "--env-out") {
            envOut = next;
        } else if (arg == "--fixtures") {
            options.fixturesDir = next;
        } else if (arg == "--media-dir") {
            options.mediaDir = next;
        } else if (arg == "--make-media") {
            if (standin::remakeMedia(next))
                return 0;
            std::fprintf(stderr, "velmora_stand_in: ffmpeg could not make the media in %s\n", next);
            return 1;
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }
    if (!std::filesystem::is_directory(options.fixturesDir))
        return usage(("no fixtures folder at " + options.fixturesDir).c_str());

    // Stop with the process that started us (a test that crashed leaves no server behind).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGPIPE, SIG_IGN);
    // Stop signals are taken by sigwait below; block them before any worker thread exists.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    int status = 0;
    {
        standin::Server server(options);
        try {
            server.bind();
            if (!envOut.empty() && !writeFileAtomically(envOut, server.envText()))
                throw std::runtime_error("cannot write " + envOut);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "velmora_stand_in: %s\n", error.what());
            return 1;
        }

        std::atomic<bool> failed = false;
        std::thread serving([&] {
            failed = !server.listen();
            // Wake the main thread whatever ended the serving loop.
            kill(getpid(), SIGTERM);
        });
        for (int waited = 0; !server.running() && !failed && waited < 5000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool started = server.running();
        if (started) {
            std::cout << "listening " << server.baseUrl() << std::endl;
            int received = 0;
            sigwait(&stopSignals, &received);
        } else {
            std::fprintf(stderr, "velmora_stand_in: the server did not start\n");
        }
        server.stop();
        serving.join();
        status = failed || !started ? 1 : 0;
    }
    return status;
}
