#pragma once

// Draws the pictures of an MpvPlayerEngine through libmpv's OpenGL render API. Needs an
// OpenGL scene graph (a real display or Xvfb; the offscreen platform has none).

#include "core/video/mpv_player_engine.h"

#include <QMutex>
#include <QPointer>
#include <QQuickFramebufferObject>
#include <qqmlregistration.h>

#include <memory>

namespace velmora {

class VideoSurface;

// How the renderer's threads (the render thread, libmpv's own) reach the item: under the lock,
// so the item cannot be destroyed between the look and the queued call made to it.
struct VideoSurfaceLink {
    QMutex lock;
    VideoSurface *surface = nullptr;
    // Queues the item's method, unless the item is gone.
    void queue(const char *method);
};

class VideoSurface : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    // Pictures of the libmpv engine; any other engine draws nothing.
    Q_PROPERTY(QObject *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(int renderedFrames READ renderedFrames NOTIFY renderedFramesChanged)
    // The position (ms) of the picture the surface last drew; -1 before a picture of the
    // media now open.
    Q_PROPERTY(double frameTime READ frameTime NOTIFY frameTimeChanged)
public:
    explicit VideoSurface(QQuickItem *parent = nullptr);
    ~VideoSurface() override;

    QObject *engine() const { return m_engine; }
    void setEngine(QObject *engine);
    int renderedFrames() const { return m_renderedFrames; }
    double frameTime() const { return m_frameTime; }

    Renderer *createRenderer() const override;

    // Makes the engine's render context on `window`'s render thread now, so that its first
    // stream starts loading while the page that draws it is still being built.
    static void prepare(QQuickWindow *window, MpvPlayerEngine &engine);

    // From the renderer (queued onto the UI thread).
    Q_INVOKABLE void frameRendered();

Q_SIGNALS:
    void engineChanged();
    void renderedFramesChanged();
    void frameTimeChanged();

private:
    void setFrameTime(double ms);

    QPointer<QObject> m_engine;
    int m_renderedFrames = 0;
    double m_frameTime = -1;
    std::shared_ptr<VideoSurfaceLink> m_link;
};

} // namespace velmora
