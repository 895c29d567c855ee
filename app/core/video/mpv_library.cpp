// libmpv is opened on first use instead of at process start: with its codec and output
// libraries it is about two hundred shared objects, whose loading and symbol binding cost the
// application's start-up around 100 ms while the home screen needs none of them. The client
// functions the engine and the surface call are defined here and forward to the library.

#include "core/video/mpv_player_engine.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <QThreadPool>

#include <dlfcn.h>

namespace {

#define VELMORA_MPV_FUNCTIONS(X)                                                                                \
    X(mpv_create) X(mpv_initialize) X(mpv_terminate_destroy) X(mpv_error_string) X(mpv_set_option_string)     \
    X(mpv_set_property) X(mpv_set_property_string) X(mpv_set_property_async) X(mpv_observe_property)           \
    X(mpv_command) X(mpv_command_async) X(mpv_wait_event) X(mpv_set_wakeup_callback)                           \
    X(mpv_render_context_create) X(mpv_render_context_free) X(mpv_render_context_render)                       \
    X(mpv_render_context_set_update_callback) X(mpv_render_context_update)

struct MpvApi {
#define VELMORA_MPV_POINTER(name) decltype(&::name) name = nullptr;
    VELMORA_MPV_FUNCTIONS(VELMORA_MPV_POINTER)
#undef VELMORA_MPV_POINTER
    bool loaded = false;
};

// Opened once, thread-safely: the render thread may be the first caller of a render function.
const MpvApi &api()
{
    static const MpvApi loaded = [] {
        MpvApi result;
        void *library = dlopen(VELMORA_MPV_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return result;
        bool complete = true;
#define VELMORA_MPV_RESOLVE(name)                                                  \
    result.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));      \
    complete = complete && result.name;
        VELMORA_MPV_FUNCTIONS(VELMORA_MPV_RESOLVE)
#undef VELMORA_MPV_RESOLVE
        result.loaded = complete;
        return result;
    }();
    return loaded;
}

} // namespace

namespace velmora {

void MpvPlayerEngine::preloadLibrary()
{
    QThreadPool::globalInstance()->start([] { (void)api(); });
}

} // namespace velmora

extern "C" {

// Without the library no handle is ever made, so the functions that take one are never
// reached; the two that can be called first answer as libmpv does on failure.
mpv_handle *mpv_create(void)
{
    return api().loaded ? api().mpv_create() : nullptr;
}

const char *mpv_error_string(int error)
{
    return api().loaded ? api().mpv_error_string(error) : "the video library could not be loaded";
}

int mpv_initialize(mpv_handle *ctx) { return api().mpv_initialize(ctx); }
void mpv_terminate_destroy(mpv_handle *ctx) { api().mpv_terminate_destroy(ctx); }
int mpv_set_option_string(mpv_handle *ctx, const char *name, const char *data) { return api().mpv_set_option_string(ctx, name, data); }
int mpv_set_property(mpv_handle *ctx, const char *name, mpv_format format, void *data) { return api().mpv_set_property(ctx, name, format, data); }
int mpv_set_property_string(mpv_handle *ctx, const char *name, const char *data) { return api().mpv_set_property_string(ctx, name, data); }
int mpv_set_property_async(mpv_handle *ctx, uint64_t reply, const char *name, mpv_format format, void *data)
{
    return api().mpv_set_property_async(ctx, reply, name, format, data);
}
int mpv_observe_property(mpv_handle *mpv, uint64_t reply, const char *name, mpv_format format)
{
    return api().mpv_observe_property(mpv, reply, name, format);
}
int mpv_command(mpv_handle *ctx, const char **args) { return api().mpv_command(ctx, args); }
int mpv_command_async(mpv_handle *ctx, uint64_t reply, const char **args) { return api().mpv_command_async(ctx, reply, args); }
mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout) { return api().mpv_wait_event(ctx, timeout); }
void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d) { api().mpv_set_wakeup_callback(ctx, cb, d); }

int mpv_render_context_create(mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params)
{
    return api().mpv_render_context_create(res, mpv, params);
}
void mpv_render_context_free(mpv_render_context *ctx) { api().mpv_render_context_free(ctx); }
int mpv_render_context_render(mpv_render_context *ctx, mpv_render_param *params) { return api().mpv_render_context_render(ctx, params); }
void mpv_render_context_set_update_callback(mpv_render_context *ctx, mpv_render_update_fn callback, void *callback_ctx)
{
    api().mpv_render_context_set_update_callback(ctx, callback, callback_ctx);
}
uint64_t mpv_render_context_update(mpv_render_context *ctx) { return api().mpv_render_context_update(ctx); }

} // extern "C"
