#include "support/test_support.h"

#include "core/constants/dot_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <stdexcept>

namespace velmora::test {

void await(QCoro::Task<> task, std::chrono::milliseconds timeout)
{
    auto valued = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    await(valued(std::move(task)), timeout);
}

bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void waitPastTimers(std::chrono::milliseconds span)
{
    bool fired = false;
    QObject guard; // the timer goes with this call
    QTimer::singleShot(span, Qt::PreciseTimer, &guard, [&fired] { fired = true; });
    // The deadline is only against a dead event loop: the timer fires once the loop runs.
    waitUntil([&] { return fired; }, span + std::chrono::minutes(1));
}

TemporaryHome::TemporaryHome() : m_oldHome(qgetenv("HOME"))
{
    const QString home = m_dir.path();
    qputenv("HOME", home.toUtf8());
    for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR",
                             "XDG_DOWNLOAD_DIR"})
        qunsetenv(name);
    QDir(home).mkpath(QStringLiteral("Documents"));
    QDir(home).mkpath(QStringLiteral("Downloads"));
}

TemporaryHome::~TemporaryHome()
{
    qputenv("HOME", m_oldHome);
}

StandInBackend::StandInBackend() : m_process(std::make_unique<QProcess>())
{
    const QString envFile = m_dir.filePath(QStringLiteral(".env"));
    m_process->setProgram(QStringLiteral(VELMORA_STAND_IN_BINARY));
    m_process->setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--env-out"), envFile});
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start();
    if (!m_process->waitForStarted(10000))
        throw std::runtime_error("stand-in backend did not start");
    // It prints "listening http://127.0.0.1:PORT" once it accepts connections.
    QDeadlineTimer deadline(15000);
    QByteArray out;
    while (m_port == 0 && !deadline.hasExpired()) {
        m_process->waitForReadyRead(200);
        out += m_process->readAllStandardOutput();
        const qsizetype at = out.indexOf("listening http://127.0.0.1:");
        const qsizetype end = out.indexOf('\n', at);
        if (at >= 0 && end > at)
            m_port = out.mid(at + 27, end - at - 27).trimmed().toInt();
    }
    if (m_port == 0)
        throw std::runtime_error("stand-in backend did not report its port: " + out.toStdString()
                                 + m_process->readAllStandardError().toStdString());
}

StandInBackend::~StandInBackend()
{
    stop();
}

void StandInBackend::stop()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(3000))
        m_process->kill();
    m_process->waitForFinished(3000);
}

QString StandInBackend::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString StandInBackend::envFile() const
{
    return m_dir.filePath(QStringLiteral(".env"));
}

void StandInBackend::loadEnv() const
{
    DotEnv::load(envFile());
}

QByteArray StandInBackend::control(const QByteArray &method, const QString &path, const QByteArray &body) const
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray data = reply->readAll();
    reply->deleteLater();
    return data;
}

QJsonArray StandInBackend::requests() const
{
    return QJsonDocument::fromJson(control("GET", QStringLiteral("/__control/requests"))).array();
}

QJsonArray StandInBackend::requestsTo(const QString &pathPrefix) const
{
    QJsonArray out;
    for (const QJsonValue &entry : requests())
        if (entry.toObject().value(QStringLiteral("path")).toString().startsWith(pathPrefix))
            out.append(entry);
    return out;
}

QString StandInBackend::queryValue(const QJsonValue &request, const QString &key)
{
    const QJsonValue query = request.toObject().value(QStringLiteral("query"));
    if (query.isObject())
        return query.toObject().value(key).toVariant().toString();
    for (const QJsonValue &pair : query.toArray()) {
        const QJsonArray kv = pair.toArray();
        if (kv.size() == 2 && kv.at(0).toString() == key)
            return kv.at(1).toString();
    }
    return {};
}

void StandInBackend::clearRequests() const
{
    control("DELETE", QStringLiteral("/__control/requests"));
}

void StandInBackend::setFault(const QString &path, int status, int delayMs, bool junk, const QByteArray &body) const
{
    const QJsonObject fault{
        {"path", path}, {"status", status}, {"delayMs", delayMs}, {"junk", junk}, {"body", QString::fromUtf8(body)}};
    control("POST", QStringLiteral("/__control/faults"), QJsonDocument(fault).toJson(QJsonDocument::Compact));
}

void StandInBackend::holdAnswers(const QString &path) const
{
    control("POST", QStringLiteral("/__control/faults"),
            QJsonDocument(QJsonObject{{"path", path}, {"hold", true}}).toJson(QJsonDocument::Compact));
}

void StandInBackend::letGo(const QString &path) const
{
    // A fault that does nothing in its place.
    control("POST", QStringLiteral("/__control/faults"),
            QJsonDocument(QJsonObject{{"path", path}}).toJson(QJsonDocument::Compact));
}

void StandInBackend::clearFaults() const
{
    control("DELETE", QStringLiteral("/__control/faults"));
}

QByteArray StandInBackend::get(const QString &pathAndQuery, int *status) const
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(baseUrl() + pathAndQuery)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray data = reply->readAll();
    reply->deleteLater();
    return data;
}

} // namespace velmora::test
