#include "program/first_frame_warm_up.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace velmora {

namespace {

const char *const warmUpUrl = "qrc:/qt/qml/Velmora/App/FirstFrameWarmUp.qml";
constexpr std::chrono::milliseconds pollEvery{1};

bool drawsWithShaders(QQuickWindow *window)
{
    const QSGRendererInterface *renderer = window->rendererInterface();
    return renderer && renderer->graphicsApi() != QSGRendererInterface::Software;
}

} // namespace

void askForFrameNow(QQuickWindow *window)
{
    // Posted, not sent: the frame is synchronised once the caller's step has run to its end.
    QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest));
}

FirstFrameWarmUp::FirstFrameWarmUp(QQmlEngine &engine, QQuickWindow *window)
    : m_window(window)
    , m_component(new QQmlComponent(&engine, QUrl(QString::fromLatin1(warmUpUrl)), QQmlComponent::Asynchronous, &engine))
{
}

FirstFrameWarmUp::~FirstFrameWarmUp()
{
    clear();
    delete m_component.data();
}

// Each wait polls, so that it ends by its deadline whatever the loader and the render thread
// do (and holds no lambda in an awaited call: such a temporary trips GCC 12).
QCoro::Task<> FirstFrameWarmUp::drawOnce()
{
    if (!m_window || !drawsWithShaders(m_window) || m_items)
        co_return;
    const QDeadlineTimer fileRead(fileWaitsAtMost);
    while (m_component && m_component->isLoading() && !fileRead.hasExpired())
        co_await QCoro::sleepFor(pollEvery);
    if (!m_component || !m_component->isReady() || !m_window)
        co_return;
    m_items = qobject_cast<QQuickItem *>(m_component->create());
    if (!m_items)
        co_return;
    std::shared_ptr<std::atomic_bool> synced = m_synced;
    QObject::connect(m_window, &QQuickWindow::afterSynchronizing, m_items, [synced] { *synced = true; },
                     Qt::DirectConnection);
    m_items->setParentItem(m_window->contentItem());
    askForFrameNow(m_window);
    const QDeadlineTimer frameTaken(frameWaitsAtMost);
    while (!*m_synced && !frameTaken.hasExpired())
        co_await QCoro::sleepFor(pollEvery);
}

void FirstFrameWarmUp::clear()
{
    delete m_items.data();
}

} // namespace velmora
