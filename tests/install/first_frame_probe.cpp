// Test instrumentation, preloaded (LD_PRELOAD) into the installed program so that the program
// itself stays as installed. It prints on standard output "window" when the program's first
// window is exposed, then the program's desktop file name ("desktop-file NAME"); at the first
// frame that shows the application's root (the desktop or TV shell) the sizes of its window
// icon ("icon 16 22 ...", handed over once the root has drawn), then "frame".

#include "support/first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool showsRoot(QQuickItem *item)
{
    if (item->objectName() == QLatin1String("velmoraApp") || item->objectName() == QLatin1String("tvApp"))
        return true;
    for (QQuickItem *child : item->childItems())
        if (showsRoot(child))
            return true;
    return false;
}

class Probe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = event->type() == QEvent::Expose ? qobject_cast<QQuickWindow *>(watched) : nullptr;
        if (window && !m_window) {
            m_window = window;
            say("window");
            say(("desktop-file " + QGuiApplication::desktopFileName()).toUtf8().constData());
            // Frames before the root is attached show the bare window; the next one after it shows the root.
            m_watch = connect(window, &QQuickWindow::frameSwapped, this, [this] {
                if (!showsRoot(m_window->contentItem()))
                    return;
                disconnect(m_watch);
                velmora::test::atNextFrame(m_window, [this] {
                    sayIconSizes();
                    say("frame");
                });
            });
        }
        return false;
    }

private:
    void sayIconSizes() const
    {
        QList<int> widths;
        for (const QSize &size : m_window->icon().availableSizes())
            widths << size.width();
        std::sort(widths.begin(), widths.end());
        QString sizes = QStringLiteral("icon");
        for (const int width : widths)
            sizes += u' ' + QString::number(width);
        say(sizes.toUtf8().constData());
    }

    QQuickWindow *m_window = nullptr;
    QMetaObject::Connection m_watch;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new Probe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
