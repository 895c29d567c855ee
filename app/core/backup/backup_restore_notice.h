#pragma once

// Says that a restore rewrote the boxes, after the stores' own state machines were told to
// reload: the composition root connects what else keeps a copy (the home rows).

#include <QObject>

namespace velmora {

class BackupRestoreNotice : public QObject {
    Q_OBJECT
public:
    static BackupRestoreNotice &instance();

Q_SIGNALS:
    void restored();
};

} // namespace velmora
