#include "program/single_instance.h"

#include <QCryptographicHash>
#include <QDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora {

namespace {

QString lockPath(const QString &boxFolder)
{
    // The session's runtime folder; without one (no login session) the temporary folder.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir(runtime).exists())
        runtime = QDir::tempPath();
    const QByteArray folder = QDir::cleanPath(QDir(boxFolder).absolutePath()).toUtf8();
    const QByteArray id = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return QDir(runtime).filePath(QStringLiteral("velmora-%1.lock").arg(QString::fromLatin1(id)));
}

} // namespace

SingleInstance::SingleInstance(const QString &boxFolder)
{
    const int fd = ::open(QFile::encodeName(lockPath(boxFolder)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_busy = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    m_fd = fd;
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd); // drops the lock
}

} // namespace velmora
