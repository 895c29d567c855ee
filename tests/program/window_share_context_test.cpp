// The context every window shares, made on a thread of its own, on a virtual display with
// OpenGL: once installed it is the toolkit's, lives on the UI thread, and a window's own context
// shares with it (as the web engine's contexts do).

#include "program/window_share_context.h"
#include "support/frames.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

TEST(WindowShareContext, IsTheToolkitsOnTheUiThreadAndEveryWindowSharesWithIt)
{
    ASSERT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    WindowShareContext making;
    WindowShareContext::install();
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->isValid());
    EXPECT_EQ(shared->thread(), QCoreApplication::instance()->thread());
    WindowShareContext::install(); // a second call changes nothing
    EXPECT_EQ(QOpenGLContext::globalShareContext(), shared);

    QQuickWindow window;
    window.resize(320, 180);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(test::waitForFrame(&window));
    auto *own = static_cast<QOpenGLContext *>(
        window.rendererInterface()->getResource(&window, QSGRendererInterface::OpenGLContextResource));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(QOpenGLContext::areSharing(own, shared));
}

} // namespace
