#include "core/video/mpv_player_engine.h"

#include "core/platform/process_heap/process_heap.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

#include <atomic>
#include <clocale>
#include <cmath>
#include <utility>
#include <vector>

namespace velmora {

namespace {

std::atomic<bool> g_lowLatencyDefault{false};

enum Observed : uint64_t {
    ObsTimePos = 1,
    ObsDuration,
    ObsPause,
    ObsPausedForCache,
    ObsEofReached,
    ObsTrackList,
    ObsSpeed,
    ObsVolume,
    ObsWidth,
    ObsHeight,
    ObsSeeking,
    ObsCacheTime,
};

// The reply tag of seek commands (the others are sent without one).
constexpr uint64_t seekReply = 0x5EEC;

QString nodeString(const mpv_node &node)
{
    return node.format == MPV_FORMAT_STRING ? QString::fromUtf8(node.u.string) : QString();
}

qint64 nodeInt(const mpv_node &node)
{
    if (node.format == MPV_FORMAT_INT64)
        return node.u.int64;
    if (node.format == MPV_FORMAT_DOUBLE)
        return qint64(node.u.double_);
    return 0;
}

bool nodeFlag(const mpv_node &node)
{
    return node.format == MPV_FORMAT_FLAG && node.u.flag;
}

// A list or map node whose strings point into `storage`, which must outlive it.
struct NodeBuilder {
    std::vector<QByteArray> strings;
    std::vector<std::vector<mpv_node>> values;
    std::vector<std::vector<char *>> keys;
    std::vector<mpv_node_list> lists;

    NodeBuilder() { lists.reserve(8); values.reserve(8); keys.reserve(8); strings.reserve(64); }

    char *keep(const QByteArray &s)
    {
        strings.push_back(s);
        return strings.back().data();
    }
    mpv_node string(const QByteArray &s)
    {
        mpv_node n{};
        n.format = MPV_FORMAT_STRING;
        n.u.string = keep(s);
        return n;
    }
    mpv_node map(const std::vector<std::pair<QByteArray, mpv_node>> &entries)
    {
        values.emplace_back();
        keys.emplace_back();
        for (const auto &[k, v] : entries) {
            keys.back().push_back(keep(k));
            values.back().push_back(v);
        }
        lists.push_back(mpv_node_list{int(entries.size()), values.back().data(), keys.back().data()});
        mpv_node n{};
        n.format = MPV_FORMAT_NODE_MAP;
        n.u.list = &lists.back();
        return n;
    }
    mpv_node array(const std::vector<mpv_node> &items)
    {
        values.push_back(items);
        lists.push_back(mpv_node_list{int(items.size()), values.back().data(), nullptr});
        mpv_node n{};
        n.format = MPV_FORMAT_NODE_ARRAY;
        n.u.list = &lists.back();
        return n;
    }
};

void wakeup(void *context)
{
    // Called on an mpv thread: hand over to the UI loop. Queued calls to an object that has
    // been destroyed are dropped by Qt, and the callback is removed before destruction.
    QMetaObject::invokeMethod(static_cast<QObject *>(context), "processEvents", Qt::QueuedConnection);
}

} // namespace

MpvHandle::~MpvHandle()
{
    if (!m_handle)
        return;
    // Made ahead and neither taken nor freed by a render job (the window went first): freed
    // here, where no GL context may be current, so its GL objects may stay with that context.
    if (m_prepared)
        mpv_render_context_free(m_prepared);
    mpv_terminate_destroy(m_handle);
    // Its threads have ended, and what they held (the stream's cache, pictures) is free.
    ProcessHeap::releaseFreePages();
}

void MpvHandle::load(const QByteArray &target, const QByteArray &fileOptions)
{
    const std::lock_guard lock(m_mutex);
    if (m_renderContextReady) {
        m_pendingLoad.reset();
        start({target, fileOptions});
    } else {
        m_pendingLoad = Load{target, fileOptions};
    }
}

void MpvHandle::setPaused(bool paused)
{
    const std::lock_guard lock(m_mutex);
    // A load still waiting starts in the state asked for last, not playing regardless.
    if (m_pendingLoad)
        m_pendingLoad->paused = paused;
    int flag = paused ? 1 : 0;
    mpv_set_property_async(m_handle, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvHandle::dropPendingLoad()
{
    const std::lock_guard lock(m_mutex);
    m_pendingLoad.reset();
}

void MpvHandle::noteRenderContextReady()
{
    const std::lock_guard lock(m_mutex);
    m_renderContextReady = true;
    if (m_pendingLoad)
        start(*std::exchange(m_pendingLoad, std::nullopt));
}

void MpvHandle::prepareRenderContext(mpv_render_context *(*create)(mpv_handle *))
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_renderContextReady)
            return;
    }
    // Both callers are on the render thread, so no renderer makes one meanwhile.
    mpv_render_context *context = create(m_handle);
    if (!context)
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_prepared = context;
    }
    noteRenderContextReady();
}

mpv_render_context *MpvHandle::takePreparedRenderContext()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_prepared, nullptr);
}

bool MpvHandle::hasPreparedRenderContext()
{
    const std::lock_guard lock(m_mutex);
    return m_prepared;
}

void MpvHandle::freePreparedRenderContext()
{
    if (mpv_render_context *context = takePreparedRenderContext())
        mpv_render_context_free(context);
}

// Asynchronous, as the render thread may call it; a refused load is answered as an event.
void MpvHandle::start(const Load &load)
{
    const char *command[] = {"loadfile", load.target.constData(), "replace",
                             load.fileOptions.isEmpty() ? nullptr : load.fileOptions.constData(), nullptr};
    mpv_command_async(m_handle, loadReply, command);
    int flag = load.paused ? 1 : 0;
    mpv_set_property_async(m_handle, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvPlayerEngine::setLowLatencyDefault(bool on)
{
    g_lowLatencyDefault = on;
}

bool MpvPlayerEngine::lowLatencyDefault()
{
    return g_lowLatencyDefault;
}

MpvPlayerEngine::OptionList MpvPlayerEngine::startOptions(const Options &options)
{
    OptionList list{
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"osc", "no"},
        {"terminal", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"load-unsafe-playlists", "no"},
        {"idle", "yes"},
        {"keep-open", "yes"},
        {"hwdec", "auto-safe"},
        // The surface's geometry is the picture's: the page sizes it to the ratio it wants.
        {"keepaspect", "no"},
        {"vo", options.videoOutput ? "libmpv" : "null"},
    };
    if (!options.audioOutput)
        list.emplace_back("ao", "null");
    if (options.lowLatency.value_or(g_lowLatencyDefault.load()))
        list.emplace_back("profile", "low-latency");
    return list;
}

namespace {

bool isHls(const QString &formatHint)
{
    return formatHint.compare(QLatin1String("hls"), Qt::CaseInsensitive) == 0;
}

} // namespace

MpvPlayerEngine::OptionList MpvPlayerEngine::loadProperties(const QString &whitelist, bool lowLatency,
                                                            const QString &formatHint)
{
    // Nested opens of the demuxer (HLS playlists and segments) may use only these protocols.
    QByteArray lavf = "protocol_whitelist=[" + whitelist.toUtf8() + "]";
    // HLS keeps the packets its stream probe reads (see fileOptions); dropping them would
    // start the picture at the second segment. The probe stops once it knows every stream
    // rather than decoding frames of every variant to guess a frame rate (the timestamps
    // give it).
    if (isHls(formatHint))
        lavf += ",fpsprobesize=0";
    else if (lowLatency)
        lavf += ",fflags=+nobuffer";
    return {{"demuxer-lavf-o", lavf}};
}

QByteArray MpvPlayerEngine::fileOptions(const QString &formatHint)
{
    // The format goes with this file only: once set, the option cannot be emptied again
    // (libmpv then looks for a format named ""), so an MP4 after an HLS stream would fail.
    // HLS segments are MPEG-TS, whose clock starts late (1.4 s from ffmpeg's muxer): only
    // the stream probe reads that start, so positions count from the first picture. The
    // low-latency profile skips the probe.
    // The probe must also learn the picture's size: the demuxer seeks on the stream it
    // knows best, and with separate audio renditions that would be the audio, whose seek
    // lets the picture start at the next keyframe (up to a segment past the target). The
    // profile's 0.1 s of analysis stops before that; the probe ends as soon as every stream
    // is known (it guesses no frame rate, see loadProperties), so the longer limit costs
    // only what the size needs.
    return isHls(formatHint) ? QByteArray("demuxer-lavf-format=hls,demuxer-lavf-probe-info=yes,"
                                          "demuxer-lavf-analyzeduration=1")
                             : QByteArray();
}

MpvPlayerEngine::MpvPlayerEngine(QObject *parent) : MpvPlayerEngine(Options{}, parent) {}

MpvPlayerEngine::MpvPlayerEngine(const Options &options, QObject *parent)
    : PlayerEngine(parent), m_videoOutput(options.videoOutput),
      m_lowLatency(options.lowLatency.value_or(g_lowLatencyDefault.load()))
{
    // libmpv parses numbers with the C locale and refuses to start otherwise.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *h = mpv_create();
    if (!h) {
        m_error = QStringLiteral("The video engine could not be created.");
        return;
    }
    for (const auto &[name, value] : startOptions({options.videoOutput, options.audioOutput, m_lowLatency}))
        mpv_set_option_string(h, name.constData(), value.constData());
    if (mpv_initialize(h) < 0) {
        mpv_terminate_destroy(h);
        m_error = QStringLiteral("The video engine could not be started.");
        return;
    }
    m_handle = std::make_shared<MpvHandle>(h, m_videoOutput);
    mpv_observe_property(h, ObsTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, ObsDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, ObsPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(h, ObsPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(h, ObsEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(h, ObsTrackList, "track-list", MPV_FORMAT_NODE);
    mpv_observe_property(h, ObsSpeed, "speed", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, ObsVolume, "volume", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, ObsWidth, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(h, ObsHeight, "dheight", MPV_FORMAT_INT64);
    mpv_observe_property(h, ObsSeeking, "seeking", MPV_FORMAT_FLAG);
    mpv_observe_property(h, ObsCacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    mpv_set_wakeup_callback(h, wakeup, this);
}

MpvPlayerEngine::~MpvPlayerEngine()
{
    if (!m_handle)
        return;
    mpv_set_wakeup_callback(m_handle->get(), nullptr, nullptr);
    // Asynchronous: a surface's render thread may be drawing, and a blocking stop would wait on it.
    const char *command[] = {"stop", nullptr};
    mpv_command_async(m_handle->get(), 0, command);
    // A surface's renderer may still hold the handle; it is destroyed with the last holder.
}

void MpvPlayerEngine::fail(const QString &message)
{
    m_error = message;
    Q_EMIT errorOccurred(message);
}

void MpvPlayerEngine::finishSeeks()
{
    for (; m_seeksRunning > 0; --m_seeksRunning)
        Q_EMIT seekFinished();
}

void MpvPlayerEngine::resetMediaState()
{
    finishSeeks();
    m_loaded = false;
    m_completed = false;
    m_buffering = true;
    m_awaitingFirstFrame = true;
    m_position = m_playedPosition = 0;
    m_duration = 0;
    m_buffered = 0;
    m_error.clear();
    m_tracks.clear();
    Q_EMIT initializedChanged();
    Q_EMIT completedChanged();
    Q_EMIT bufferingChanged();
    Q_EMIT positionChanged();
    Q_EMIT durationChanged();
    Q_EMIT bufferedPositionChanged();
    Q_EMIT tracksChanged();
}

bool MpvPlayerEngine::load(const QString &target, const QString &whitelist, const QString &formatHint)
{
    for (const auto &[name, value] : loadProperties(whitelist, m_lowLatency, formatHint))
        mpv_set_property_string(m_handle->get(), name.constData(), value.constData());
    resetMediaState();
    m_handle->load(target.toUtf8(), fileOptions(formatHint));
    return true;
}

bool MpvPlayerEngine::open(const QString &address, const HttpHeaders &headers, const QString &formatHint)
{
    if (!m_handle) {
        fail(m_error);
        return false;
    }
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        fail(QStringLiteral("Only http and https addresses can be played."));
        return false;
    }
    NodeBuilder b;
    std::vector<mpv_node> fields;
    QByteArray userAgent;
    QByteArray referrer;
    for (const auto &[name, value] : headers) {
        if (!isAllowedHeader(name, value)) {
            fail(QStringLiteral("A request header of this stream is not allowed."));
            return false;
        }
        if (name.compare("User-Agent", Qt::CaseInsensitive) == 0)
            userAgent = value;
        else if (name.compare("Referer", Qt::CaseInsensitive) == 0)
            referrer = value;
        else
            fields.push_back(b.string(name + ": " + value));
    }
    mpv_node list = b.array(fields);
    mpv_set_property(m_handle->get(), "http-header-fields", MPV_FORMAT_NODE, &list);
    mpv_set_property_string(m_handle->get(), "user-agent", userAgent.isEmpty() ? "Mozilla/5.0" : userAgent.constData());
    mpv_set_property_string(m_handle->get(), "referrer", referrer.constData());
    return load(url.toString(QUrl::FullyEncoded), QStringLiteral("http,https,tcp,tls,crypto,data"), formatHint);
}

bool MpvPlayerEngine::openFile(const QString &path)
{
    if (!m_handle) {
        fail(m_error);
        return false;
    }
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile() || !info.isReadable()) {
        fail(QStringLiteral("The file cannot be read."));
        return false;
    }
    mpv_node empty{};
    empty.format = MPV_FORMAT_NODE_ARRAY;
    mpv_node_list none{0, nullptr, nullptr};
    empty.u.list = &none;
    mpv_set_property(m_handle->get(), "http-header-fields", MPV_FORMAT_NODE, &empty);
    // A path, never an address: a leading "/" keeps mpv from reading it as a protocol.
    return load(info.absoluteFilePath(), QStringLiteral("file,crypto,data"), {});
}

void MpvPlayerEngine::stop()
{
    if (!m_handle)
        return;
    m_handle->dropPendingLoad();
    const char *command[] = {"stop", nullptr};
    mpv_command_async(m_handle->get(), 0, command);
    finishSeeks();
    m_loaded = false;
    Q_EMIT initializedChanged();
}

void MpvPlayerEngine::play()
{
    if (m_handle)
        m_handle->setPaused(false);
}

void MpvPlayerEngine::pause()
{
    if (m_handle)
        m_handle->setPaused(true);
}

void MpvPlayerEngine::seek(qint64 positionMs)
{
    if (!m_handle) {
        Q_EMIT seekFinished();
        return;
    }
    const QByteArray target = QByteArray::number(double(std::max<qint64>(0, positionMs)) / 1000.0, 'f', 3);
    const char *command[] = {"seek", target.constData(), "absolute", nullptr};
    if (mpv_command_async(m_handle->get(), seekReply, command) >= 0)
        ++m_seeksRunning;
    else
        Q_EMIT seekFinished();
    if (m_completed) {
        m_completed = false;
        Q_EMIT completedChanged();
    }
    m_position = std::max<qint64>(0, positionMs);
    Q_EMIT positionChanged();
}

void MpvPlayerEngine::setSpeed(double speed)
{
    if (!m_handle || !std::isfinite(speed) || speed <= 0)
        return;
    mpv_set_property_async(m_handle->get(), 0, "speed", MPV_FORMAT_DOUBLE, &speed);
}

void MpvPlayerEngine::setVolume(double volume)
{
    if (!m_handle || !std::isfinite(volume))
        return;
    volume = std::clamp(volume, 0.0, 100.0);
    mpv_set_property_async(m_handle->get(), 0, "volume", MPV_FORMAT_DOUBLE, &volume);
}

void MpvPlayerEngine::selectAudioTrack(int id)
{
    if (!m_handle)
        return;
    const QByteArray value = id > 0 ? QByteArray::number(id) : QByteArray("no");
    mpv_set_property_string(m_handle->get(), "aid", value.constData());
}

void MpvPlayerEngine::selectSubtitleTrack(int id)
{
    if (!m_handle)
        return;
    const QByteArray value = id > 0 ? QByteArray::number(id) : QByteArray("no");
    mpv_set_property_string(m_handle->get(), "sid", value.constData());
}

void MpvPlayerEngine::selectVideoTrack(int id)
{
    if (!m_handle)
        return;
    const QByteArray value = id > 0 ? QByteArray::number(id) : QByteArray("no");
    mpv_set_property_string(m_handle->get(), "vid", value.constData());
}

void MpvPlayerEngine::noteFrameRendered()
{
    // The first play's start (its decoders, the GL driver compiling the renderer's shaders) ran
    // with glibc's fast lists; what is freed from now on merges.
    if (++m_renderedFrames == 1)
        ProcessHeap::mergeSmallBlocksWhenFreed();
    Q_EMIT renderedFramesChanged();
}

void MpvPlayerEngine::setFlag(bool &field, bool value, void (MpvPlayerEngine::*signal)())
{
    if (field == value)
        return;
    field = value;
    (this->*signal)();
}

void MpvPlayerEngine::setTime(qint64 &field, double seconds, void (MpvPlayerEngine::*signal)())
{
    const qint64 ms = qint64(std::llround(seconds * 1000.0));
    if (field == ms)
        return;
    field = ms;
    (this->*signal)();
}

void MpvPlayerEngine::processEvents()
{
    if (!m_handle)
        return;
    while (true) {
        mpv_event *event = mpv_wait_event(m_handle->get(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

// From the observed property's own copy: asking libmpv synchronously here could wait on a
// render thread that itself waits on this (UI) thread.
void MpvPlayerEngine::readTracks(const mpv_node &node)
{
    QList<MediaTrack> tracks;
    if (node.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < node.u.list->num; ++i) {
            const mpv_node &entry = node.u.list->values[i];
            if (entry.format != MPV_FORMAT_NODE_MAP)
                continue;
            MediaTrack t;
            for (int k = 0; k < entry.u.list->num; ++k) {
                const QByteArray key(entry.u.list->keys[k]);
                const mpv_node &v = entry.u.list->values[k];
                if (key == "id") t.id = int(nodeInt(v));
                else if (key == "type") t.type = nodeString(v);
                else if (key == "title") t.title = nodeString(v);
                else if (key == "lang") t.language = nodeString(v);
                else if (key == "selected") t.selected = nodeFlag(v);
                else if (key == "default") t.isDefault = nodeFlag(v);
                else if (key == "demux-w") t.width = int(nodeInt(v));
                else if (key == "demux-h") t.height = int(nodeInt(v));
            }
            tracks << t;
        }
    }
    if (tracks != m_tracks) {
        m_tracks = tracks;
        Q_EMIT tracksChanged();
    }
}

void MpvPlayerEngine::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_FILE_LOADED:
        setFlag(m_loaded, true, &MpvPlayerEngine::initializedChanged);
        break;
    case MPV_EVENT_COMMAND_REPLY:
        // A refused seek ends here; an accepted one ends at the playback restart it leads to.
        if (event.reply_userdata == seekReply && event.error < 0 && m_seeksRunning > 0) {
            // Nothing moved: the position is where the picture still is, not the target.
            --m_seeksRunning;
            if (m_position != m_playedPosition) {
                m_position = m_playedPosition;
                Q_EMIT positionChanged();
            }
            Q_EMIT seekFinished();
        } else if (event.reply_userdata == MpvHandle::loadReply && event.error < 0) {
            setFlag(m_buffering, false, &MpvPlayerEngine::bufferingChanged);
            fail(QString::fromUtf8(mpv_error_string(event.error)));
        }
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        setFlag(m_buffering, false, &MpvPlayerEngine::bufferingChanged);
        finishSeeks();
        if (m_awaitingFirstFrame) {
            m_awaitingFirstFrame = false;
            Q_EMIT firstFrame();
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (!end)
            break;
        if (end->reason == MPV_END_FILE_REASON_EOF) {
            setFlag(m_completed, true, &MpvPlayerEngine::completedChanged);
        } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
            finishSeeks();
            setFlag(m_buffering, false, &MpvPlayerEngine::bufferingChanged);
            fail(QString::fromUtf8(mpv_error_string(end->error)));
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *p = static_cast<const mpv_event_property *>(event.data);
        if (!p)
            break;
        const bool has = p->format != MPV_FORMAT_NONE && p->data;
        switch (event.reply_userdata) {
        case ObsTimePos:
            if (has) {
                const qint64 ms = qint64(std::llround(*static_cast<double *>(p->data) * 1000.0));
                m_playedPosition = ms;
                if (ms != m_position) {
                    m_position = ms;
                    Q_EMIT positionChanged();
                }
            }
            break;
        case ObsDuration:
            setTime(m_duration, has ? *static_cast<double *>(p->data) : 0.0, &MpvPlayerEngine::durationChanged);
            break;
        case ObsCacheTime:
            setTime(m_buffered, has ? *static_cast<double *>(p->data) : 0.0, &MpvPlayerEngine::bufferedPositionChanged);
            break;
        case ObsPause:
            if (has && m_paused != bool(*static_cast<int *>(p->data))) {
                m_paused = *static_cast<int *>(p->data);
                Q_EMIT playingChanged();
            }
            break;
        case ObsPausedForCache:
        case ObsSeeking:
            if (has)
                setFlag(m_buffering, *static_cast<int *>(p->data) != 0, &MpvPlayerEngine::bufferingChanged);
            break;
        case ObsEofReached:
            if (has && *static_cast<int *>(p->data))
                setFlag(m_completed, true, &MpvPlayerEngine::completedChanged);
            break;
        case ObsTrackList:
            if (has)
                readTracks(*static_cast<const mpv_node *>(p->data));
            break;
        case ObsSpeed:
            if (has && m_speed != *static_cast<double *>(p->data)) {
                m_speed = *static_cast<double *>(p->data);
                Q_EMIT speedChanged();
            }
            break;
        case ObsVolume:
            if (has && m_volume != *static_cast<double *>(p->data)) {
                m_volume = *static_cast<double *>(p->data);
                Q_EMIT volumeChanged();
            }
            break;
        case ObsWidth:
        case ObsHeight: {
            const int value = has ? int(*static_cast<int64_t *>(p->data)) : 0;
            int &field = event.reply_userdata == ObsWidth ? m_videoWidth : m_videoHeight;
            if (field != value) {
                field = value;
                Q_EMIT videoSizeChanged();
            }
            break;
        }
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace velmora
