#include "core/widgets/gsettings.h"

#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace velmora::gsettings {

namespace {

std::optional<QString> outputOf(QProcess &process)
{
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

} // namespace

std::optional<QString> get(const QString &schema, const QString &key, int timeoutMs)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
    if (!process.waitForStarted(timeoutMs))
        return std::nullopt;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(100);
        return std::nullopt;
    }
    return outputOf(process);
}

void getAsync(QObject *context, const QString &schema, const QString &key, int timeoutMs,
              std::function<void(std::optional<QString>)> done)
{
    auto *process = new QProcess(context);
    auto answered = std::make_shared<bool>(false);
    auto finish = [process, answered, done = std::move(done)](std::optional<QString> result) {
        if (*answered)
            return;
        *answered = true;
        if (process->state() != QProcess::NotRunning)
            process->kill();
        process->deleteLater();
        done(std::move(result));
    };
    QObject::connect(process, &QProcess::finished, process, [process, finish] { finish(outputOf(*process)); });
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(std::nullopt);
    });
    QTimer::singleShot(timeoutMs, process, [finish] { finish(std::nullopt); });
    process->start(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
}

} // namespace velmora::gsettings
