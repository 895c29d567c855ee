#pragma once

// Helpers for tests that run against real parts: coroutines driven to completion on the
// event loop, temporary homes, and the stand-in backend as a real process on loopback.

#include <QCoroTask>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace velmora::test {

// Runs the event loop until the task completes (or the timeout passes) and returns its value.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(20));
void await(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Spins the event loop until the predicate holds; false on timeout.
bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// For a check that something does NOT happen: spins the event loop until a timer of `span`
// started now has fired. Timers fire in the order they fall due, so every timer of this thread
// due within the span has had its turn by then, however slow the machine is.
void waitPastTimers(std::chrono::milliseconds span);

// A temporary folder set as HOME and the XDG folders for the life of the object.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
};

// The stand-in backend, started as its own process on a free loopback port.
class StandInBackend {
public:
    StandInBackend();
    ~StandInBackend();
    // Shuts the server down, as every outside service gone; later requests find nobody.
    void stop();

    QString baseUrl() const;                  // http://127.0.0.1:PORT
    QString envFile() const;                  // the .env it wrote for the application
    // Loads that .env into the application's loader.
    void loadEnv() const;
    // The requests it has seen, newest last: [{method, path, query, headers}]. Each is
    // recorded before it is answered, so once the application has an answer its request is
    // here; a request still on its way is waited for (waitUntil on the count), never read once.
    QJsonArray requests() const;
    // Those whose path starts with the prefix.
    QJsonArray requestsTo(const QString &pathPrefix) const;
    // One query value of a recorded request ("" when it has none of that name).
    static QString queryValue(const QJsonValue &request, const QString &key);
    void clearRequests() const;
    // Per-path faults: status (0 = none), delay in ms, junk body, or this body as the answer.
    void setFault(const QString &path, int status, int delayMs = 0, bool junk = false, const QByteArray &body = {}) const;
    void clearFaults() const;
    // Answers to the path wait until letGo(path) or clearFaults() (at most two minutes).
    void holdAnswers(const QString &path) const;
    void letGo(const QString &path) const;
    // Plain blocking GET for assertions on the backend itself.
    QByteArray get(const QString &pathAndQuery, int *status = nullptr) const;

private:
    QByteArray control(const QByteArray &method, const QString &path, const QByteArray &body = {}) const;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds timeout)
{
    std::optional<T> result;
    std::exception_ptr failure;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            result = co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    };
    auto running = runner();
    if (!waitUntil([&] { return done; }, timeout))
        throw std::runtime_error("task did not complete in time");
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

// A suite of tests sharing one stand-in backend: starting it per test only costs time.
class StandInSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend = new StandInBackend; }
    static void TearDownTestSuite()
    {
        delete backend;
        backend = nullptr;
    }

    static inline StandInBackend *backend = nullptr;
};

} // namespace velmora::test
