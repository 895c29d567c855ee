#pragma once

// One running application per box folder: a second start would find every box locked after
// it had shown its window. The lock is an flock on a file in the runtime folder named after
// the box folder, so the system drops it with the process, however that ends.

#include <QString>

namespace velmora {

class SingleInstance {
public:
    // Takes the lock of the folder, held until destruction.
    explicit SingleInstance(const QString &boxFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Another process holds the lock. (Where no lock file can be made at all, the box locks
    // remain the only guard and this stays false.)
    bool anotherIsRunning() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_busy = false;
};

} // namespace velmora
