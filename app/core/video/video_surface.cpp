#include "core/video/video_surface.h"

#include <mpv/render_gl.h>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QRunnable>

namespace velmora {

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// On the render thread with the window's GL context current; null when libmpv refuses.
mpv_render_context *makeRenderContext(mpv_handle *handle)
{
    mpv_opengl_init_params gl{procAddress, nullptr};
    int advanced = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context *context = nullptr;
    return mpv_render_context_create(&context, handle, params) < 0 ? nullptr : context;
}

// Lives on the render thread; the render context is made and freed there with GL current.
class MpvRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvRenderer(std::shared_ptr<VideoSurfaceLink> link) : m_link(std::move(link)) {}
    ~MpvRenderer() override { release(); }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
        return new QOpenGLFramebufferObject(size, format);
    }

    void synchronize(QQuickFramebufferObject *item) override
    {
        auto *surface = static_cast<VideoSurface *>(item);
        auto *engine = qobject_cast<MpvPlayerEngine *>(surface->engine());
        std::shared_ptr<MpvHandle> handle = engine && engine->hasVideoOutput() ? engine->handle() : nullptr;
        if (handle != m_handle) {
            release();
            m_handle = std::move(handle);
        }
        // Taken or made here, with the render thread's GL context current, rather than at the
        // first draw: a stream still waiting for it starts loading while the rest of the
        // page's first frame is prepared.
        if (m_handle && !m_context)
            create();
    }

    void render() override
    {
        if (!m_context)
            return;
        QOpenGLFramebufferObject *fbo = framebufferObject();
        mpv_opengl_fbo target{int(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &target},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        const uint64_t flags = mpv_render_context_update(m_context);
        mpv_render_context_render(m_context, params);
        if (flags & MPV_RENDER_UPDATE_FRAME)
            m_link->queue("frameRendered");
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    // The context made ahead as the page opened, else a new one.
    void create()
    {
        m_context = m_handle->takePreparedRenderContext();
        if (!m_context) {
            m_context = makeRenderContext(m_handle->get());
            if (!m_context) {
                m_handle.reset();
                return;
            }
            m_handle->noteRenderContextReady();
        }
        mpv_render_context_set_update_callback(m_context, &MpvRenderer::onUpdate, this);
    }

    void release()
    {
        if (m_context) {
            mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
            mpv_render_context_free(m_context);
            m_context = nullptr;
        }
        m_handle.reset();
    }

    // On an mpv thread: ask the item for a new frame through the UI loop. The item may be
    // going on the UI thread meanwhile (a player page closing), so only through the link.
    static void onUpdate(void *self) { static_cast<MpvRenderer *>(self)->m_link->queue("update"); }

    std::shared_ptr<VideoSurfaceLink> m_link;
    std::shared_ptr<MpvHandle> m_handle;
    mpv_render_context *m_context = nullptr;
};

} // namespace

void VideoSurfaceLink::queue(const char *method)
{
    const QMutexLocker locked(&lock);
    if (surface)
        QMetaObject::invokeMethod(surface, method, Qt::QueuedConnection);
}

// libmpv draws into the framebuffer object in OpenGL's own orientation (flip_y 0), which is
// how the item shows it: no mirroring.
VideoSurface::VideoSurface(QQuickItem *parent)
    : QQuickFramebufferObject(parent), m_link(std::make_shared<VideoSurfaceLink>())
{
    m_link->surface = this;
}

VideoSurface::~VideoSurface()
{
    // A call queued before this point is dropped with the item's posted events.
    const QMutexLocker locked(&m_link->lock);
    m_link->surface = nullptr;
}

void VideoSurface::setEngine(QObject *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    setFrameTime(-1);
    // A new opening: the picture drawn belongs to the media before.
    if (auto *player = qobject_cast<PlayerEngine *>(engine))
        connect(player, &PlayerEngine::initializedChanged, this, [this, player] {
            if (!player->isInitialized())
                setFrameTime(-1);
        });
    Q_EMIT engineChanged();
    update();
}

void VideoSurface::prepare(QQuickWindow *window, MpvPlayerEngine &engine)
{
    const std::shared_ptr<MpvHandle> handle = engine.hasVideoOutput() ? engine.handle() : nullptr;
    if (!window || !handle)
        return;
    // Weak: a job still queued keeps no engine alive that has gone.
    window->scheduleRenderJob(QRunnable::create([made = std::weak_ptr<MpvHandle>(handle)] {
                                  if (const std::shared_ptr<MpvHandle> handle = made.lock())
                                      handle->prepareRenderContext(&makeRenderContext);
                              }),
                              QQuickWindow::NoStage);
    // A context no renderer took goes where it was made, before its player.
    QObject::connect(&engine, &QObject::destroyed, window, [window, handle] {
        if (handle->hasPreparedRenderContext())
            window->scheduleRenderJob(QRunnable::create([handle] { handle->freePreparedRenderContext(); }),
                                      QQuickWindow::NoStage);
    });
}

QQuickFramebufferObject::Renderer *VideoSurface::createRenderer() const
{
    return new MpvRenderer(m_link);
}

void VideoSurface::frameRendered()
{
    ++m_renderedFrames;
    Q_EMIT renderedFramesChanged();
    if (auto *engine = qobject_cast<MpvPlayerEngine *>(m_engine.data())) {
        engine->noteFrameRendered();
        // libmpv moves the position as it hands the frame over to be drawn, so the position
        // now is that of the picture just drawn (within a frame).
        if (engine->isInitialized())
            setFrameTime(double(engine->position()));
    }
}

void VideoSurface::setFrameTime(double ms)
{
    if (ms == m_frameTime)
        return;
    m_frameTime = ms;
    Q_EMIT frameTimeChanged();
}

} // namespace velmora
