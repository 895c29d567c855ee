#pragma once

// The video engine on libmpv. Events are read on the UI loop (mpv wakes it up through a
// queued call); the picture is drawn by VideoSurface through libmpv's render API.
// Locked down: no scripts, no configuration files, no youtube-dl, network addresses only
// over http(s), and request headers checked and handed over as a list.

#include "core/video/player_engine.h"

#include <qqmlregistration.h>

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;
struct mpv_node;

namespace velmora {

// Shared between the engine and the renderer: freed after the last of them, so the render
// context is always released before the player it belongs to.
class MpvHandle {
public:
    // The reply tag of loadfile: a refused load ends the opening with an error.
    static constexpr uint64_t loadReply = 0x10AD;

    // `needsRenderContext`: video is drawn through a surface, so loads wait for its context.
    MpvHandle(mpv_handle *handle, bool needsRenderContext)
        : m_handle(handle), m_renderContextReady(!needsRenderContext) {}
    ~MpvHandle();
    MpvHandle(const MpvHandle &) = delete;
    MpvHandle &operator=(const MpvHandle &) = delete;
    mpv_handle *get() const { return m_handle; }

    // Loads `target` with these per-file options and plays it. libmpv's video output can only
    // start with a render context, so until the surface has one the load waits, and the
    // render thread starts it the moment the context exists (no trip through the UI loop,
    // which may be busy with the page that is opening).
    void load(const QByteArray &target, const QByteArray &fileOptions);
    void dropPendingLoad();
    // Pause or play; a load that waits keeps the choice for its start.
    void setPaused(bool paused);
    // From the renderer, on the render thread.
    void noteRenderContextReady();

    // A render context made ahead of the surface's renderer (VideoSurface::prepare), on the
    // render thread with the window's GL context current, which starts a waiting load at once.
    // `create` runs unless a context exists already (libmpv allows one).
    void prepareRenderContext(mpv_render_context *(*create)(mpv_handle *));
    // The renderer's: the context made ahead, handed over once; null when none was made.
    mpv_render_context *takePreparedRenderContext();
    // Frees a context made ahead that no renderer took (render thread, GL context current).
    void freePreparedRenderContext();
    bool hasPreparedRenderContext();

private:
    struct Load {
        QByteArray target;
        QByteArray fileOptions;
        bool paused = false;
    };
    void start(const Load &load);

    mpv_handle *m_handle;
    std::mutex m_mutex;
    bool m_renderContextReady;
    std::optional<Load> m_pendingLoad;
    mpv_render_context *m_prepared = nullptr;
};

class MpvPlayerEngine : public PlayerEngine {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool lowLatency READ lowLatency CONSTANT)
    Q_PROPERTY(int renderedFrames READ renderedFrames NOTIFY renderedFramesChanged)
public:
    struct Options {
        bool videoOutput = true;  // false: decode only (vo=null), for headless runs
        bool audioOutput = true;  // false: ao=null
        std::optional<bool> lowLatency; // unset: the process default
    };

    // The engine the application starts with: low latency on or off for every engine made later.
    static void setLowLatencyDefault(bool on);
    static bool lowLatencyDefault();

    // Opens libmpv on a worker thread now instead of at the first engine (an engine made
    // meanwhile waits for it there).
    static void preloadLibrary();

    using OptionList = std::vector<std::pair<QByteArray, QByteArray>>;
    // The options an engine starts libmpv with, in order (a bare libmpv client given the same
    // ones is what the engine is measured against).
    static OptionList startOptions(const Options &options);
    // The demuxer properties set before each load of a stream with this protocol whitelist
    // and format hint.
    static OptionList loadProperties(const QString &whitelist, bool lowLatency, const QString &formatHint = {});
    // The per-file options of loadfile for this format hint (empty for none).
    static QByteArray fileOptions(const QString &formatHint);

    explicit MpvPlayerEngine(QObject *parent = nullptr);
    MpvPlayerEngine(const Options &options, QObject *parent = nullptr);
    ~MpvPlayerEngine() override;

    bool open(const QString &address, const HttpHeaders &headers = {}, const QString &formatHint = {}) override;
    bool openFile(const QString &path) override;
    Q_INVOKABLE bool openAddress(const QString &address) { return open(address); }
    Q_INVOKABLE void stop() override;

    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    void setSpeed(double speed) override;
    void setVolume(double volume) override;

    QList<MediaTrack> tracks() const override { return m_tracks; }
    void selectAudioTrack(int id) override;
    void selectSubtitleTrack(int id) override;
    void selectVideoTrack(int id) override;

    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    qint64 bufferedPosition() const override { return m_buffered; }
    bool isPlaying() const override { return m_loaded && !m_paused; }
    bool isBuffering() const override { return m_buffering; }
    bool isCompleted() const override { return m_completed; }
    bool isInitialized() const override { return m_loaded; }
    double speed() const override { return m_speed; }
    double volume() const override { return m_volume; }
    QString errorText() const override { return m_error; }
    int videoWidth() const override { return m_videoWidth; }
    int videoHeight() const override { return m_videoHeight; }
    bool lowLatency() const { return m_lowLatency; }
    int renderedFrames() const { return m_renderedFrames; }

    // For VideoSurface: the shared handle (null when libmpv could not start).
    std::shared_ptr<MpvHandle> handle() const { return m_handle; }
    bool hasVideoOutput() const { return m_videoOutput; }
    // Called by VideoSurface on the UI thread after it drew a new frame.
    void noteFrameRendered();

Q_SIGNALS:
    void renderedFramesChanged();

private:
    Q_INVOKABLE void processEvents();
    void handleEvent(const mpv_event &event);
    void fail(const QString &message);
    bool load(const QString &target, const QString &whitelist, const QString &formatHint);
    void resetMediaState();
    void readTracks(const mpv_node &node);
    void setFlag(bool &field, bool value, void (MpvPlayerEngine::*signal)());
    // A time property in seconds into a field in milliseconds.
    void setTime(qint64 &field, double seconds, void (MpvPlayerEngine::*signal)());
    void finishSeeks();

    std::shared_ptr<MpvHandle> m_handle;
    bool m_videoOutput = true;
    bool m_lowLatency = false;
    bool m_loaded = false;
    bool m_paused = false;
    bool m_buffering = false;
    bool m_completed = false;
    bool m_awaitingFirstFrame = false;
    qint64 m_position = 0;
    qint64 m_playedPosition = 0; // libmpv's last report, without the seek asked for
    qint64 m_duration = 0;
    qint64 m_buffered = 0;
    int m_seeksRunning = 0;
    double m_speed = 1.0;
    double m_volume = 100.0;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    int m_renderedFrames = 0;
    QString m_error;
    QList<MediaTrack> m_tracks;
};

} // namespace velmora
