#include "program/window_share_context.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

// The toolkit's hook for the context windows share, as the web engine reads it back
// (qt_gl_global_share_context).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace velmora {

namespace {

QThread *maker = nullptr;
QOpenGLContext *made = nullptr;

} // namespace

WindowShareContext::WindowShareContext()
{
    Q_ASSERT(!maker);
    QThread *uiThread = QCoreApplication::instance()->thread();
    maker = QThread::create([uiThread] {
        auto *context = new QOpenGLContext;
        context->setFormat(QSurfaceFormat::defaultFormat());
        context->create();
        context->moveToThread(uiThread);
        made = context;
    });
    maker->start();
}

WindowShareContext::~WindowShareContext() { install(); }

void WindowShareContext::install()
{
    if (!maker)
        return;
    maker->wait();
    delete maker;
    maker = nullptr;
    // Freed with the application object's children, before the platform it was made on goes.
    made->setParent(QCoreApplication::instance());
    QObject::connect(made, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
    qt_gl_set_global_share_context(made);
    made = nullptr;
}

} // namespace velmora
