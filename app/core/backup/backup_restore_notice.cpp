#include "core/backup/backup_restore_notice.h"

namespace velmora {

BackupRestoreNotice &BackupRestoreNotice::instance()
{
    static BackupRestoreNotice notice;
    return notice;
}

} // namespace velmora
