// Runs the download manager on one task until it is killed: download_manager_worker BOXES URL FILE.
// The test kills it mid-transfer to stand for a process that ends without warning.

#include "core/platform/download_manager/download_manager.h"
#include "core/storage/box.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace velmora;

namespace {
QCoro::Task<> start(DownloadTask task)
{
    auto enqueueing = DownloadManager::instance().enqueue(task);
    const bool accepted = co_await std::move(enqueueing);
    std::printf("%s\n", accepted ? "enqueued" : "refused");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: download_manager_worker BOXES URL FILE\n");
        return 2;
    }
    BoxStore::init(QString::fromLocal8Bit(argv[1]));
    DownloadManagerOptions options;
    options.notifications = false;
    DownloadManager::resetInstance(options);
    DownloadTask task;
    task.taskId = QStringLiteral("file_kill");
    task.url = QString::fromLocal8Bit(argv[2]);
    task.filename = QString::fromLocal8Bit(argv[3]);
    task.directory = QStringLiteral("media");
    task.group = QStringLiteral("kill");
    task.retries = 5;
    task.allowPause = true;
    QTimer::singleShot(0, [task] { start(task); });
    return app.exec();
}
