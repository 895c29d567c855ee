#include "support/first_frame.h"

#include <QQuickWindow>

namespace velmora::test {

void atNextFrame(QQuickWindow *window, std::function<void()> done)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, std::move(done), Qt::SingleShotConnection);
    window->update();
}

} // namespace velmora::test
