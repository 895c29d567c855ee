/*
 * Keeps playback state in plain fields and decodes nothing. Commands from the core are logged in
 * public members and change that state, emitting the matching signals synchronously. A test then
 * drives the other side: open() leaves the engine uninitialized and buffering until initialize()
 * gives it a duration, after which moveTo(), setBuffering(), fail() and the like report further
 * events. Seeks are counted as running until finishSeek() ends them, either at once or when the
 * test chooses.
 */
#pragma once

// A video engine the tests move by hand: it records what the core asks of it (opens with
// their headers, seeks, play, pause, speed, volume) and reports what the test makes it
// report. Stands in for libmpv where a test checks the core's rules, not real decoding.

#include "core/video/player_engine.h"

#include <QList>
#include <QString>

#include <vector>

namespace velmora::test {

class FakePlayerEngine : public PlayerEngine {
public:
    struct Open {
        QString address;
        HttpHeaders headers;
        QString formatHint;
    };

    bool open(const QString &address, const HttpHeaders &headers, const QString &formatHint) override
    {
        // Logged before acceptOpen is checked, so refused opens appear in the list too.
        opens.push_back({address, headers, formatHint});
        m_initialized = false;
        m_position = m_duration = m_buffered = 0;
        m_paused = false; // like libmpv, an opened address plays once loaded unless paused
        m_buffering = true;
        m_error.clear();
        Q_EMIT initializedChanged();
        Q_EMIT positionChanged();
        Q_EMIT bufferingChanged();
        // A refusal comes after the reset and its signals, so listeners see the old state cleared
        // first, then the error, and only then does the caller get false.
        if (!acceptOpen) {
            m_error = QStringLiteral("refused");
            Q_EMIT errorOccurred(m_error);
            return false;
        }
        return true;
    }
    // Goes through open(), so files land in the same list, with no headers and the hint "file".
    bool openFile(const QString &path) override { return open(path, {}, QStringLiteral("file")); }
    void stop() override
    {
        ++stops;
        // isPlaying() turns false through this flag alone; position, duration and the paused flag
        // keep their values.
        m_initialized = false;
        Q_EMIT initializedChanged();
    }
    void play() override { setPlaying(true); }
    void pause() override { setPlaying(false); }
    void seek(qint64 positionMs) override
    {
        seeks.push_back(positionMs);
        m_position = positionMs;
        // Raised before positionChanged goes out, so a slot already sees the seek as running. With
        // autoFinishSeeks on, seekFinished is emitted before seek() returns; with it off, two
        // seeks leave the count at 2 until finishSeek() is called twice.
        ++m_seeksRunning;
        Q_EMIT positionChanged();
        if (autoFinishSeeks)
            finishSeek();
    }
    void setSpeed(double speed) override
    {
        m_speed = speed;
        Q_EMIT speedChanged();
    }
    void setVolume(double volume) override
    {
        m_volume = volume;
        Q_EMIT volumeChanged();
    }
    QList<MediaTrack> tracks() const override { return {}; }
    void selectAudioTrack(int) override {}
    void selectSubtitleTrack(int) override {}
    void selectVideoTrack(int) override {}

    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    qint64 bufferedPosition() const override { return m_buffered; }
    // Both flags matter: after open() nothing is paused, yet this stays false until initialize().
    bool isPlaying() const override { return m_initialized && !m_paused; }
    bool isBuffering() const override { return m_buffering; }
    bool isCompleted() const override { return false; }
    bool isInitialized() const override { return m_initialized; }
    double speed() const override { return m_speed; }
    double volume() const override { return m_volume; }
    QString errorText() const override { return m_error; }
    int videoWidth() const override { return m_width; }
    int videoHeight() const override { return m_height; }

    // ---- what the test makes the engine report ----
    void initialize(qint64 durationMs)
    {
        m_initialized = true;
        m_duration = durationMs;
        m_buffering = false;
        Q_EMIT durationChanged();
        Q_EMIT bufferingChanged();
        Q_EMIT initializedChanged();
        // Needed because isPlaying() depends on m_initialized, so becoming ready can start
        // playback without any play() call.
        Q_EMIT playingChanged();
    }
    void setDuration(qint64 durationMs)
    {
        m_duration = durationMs;
        Q_EMIT durationChanged();
    }
    void moveTo(qint64 positionMs)
    {
        // Moves the position as playback would, without adding to seeks or the running count.
        m_position = positionMs;
        Q_EMIT positionChanged();
    }
    void setBuffering(bool buffering)
    {
        m_buffering = buffering;
        Q_EMIT bufferingChanged();
    }
    void setVideoSize(int width, int height)
    {
        m_width = width;
        m_height = height;
        Q_EMIT videoSizeChanged();
    }
    void finishSeek()
    {
        // Without a running seek nothing is emitted, and the count can't go below zero. Each call
        // ends one seek.
        if (m_seeksRunning == 0)
            return;
        --m_seeksRunning;
        Q_EMIT seekFinished();
    }
    void fail(const QString &message)
    {
        m_error = message;
        m_buffering = false;
        Q_EMIT errorOccurred(message);
    }
    int seeksRunning() const { return m_seeksRunning; }

    std::vector<Open> opens;
    std::vector<qint64> seeks;
    int stops = 0;
    int plays = 0;  // changes from paused to playing
    int pauses = 0; // changes from playing to paused
    bool acceptOpen = true;
    bool autoFinishSeeks = true;

private:
    void setPlaying(bool playing)
    {
        // Asking for the state already held counts nothing and emits nothing. Since open() clears
        // the paused flag, play() right after it leaves plays at 0; pause() and then play() give
        // pauses 1 and plays 1.
        if (m_paused == !playing)
            return;
        m_paused = !playing;
        ++(playing ? plays : pauses);
        Q_EMIT playingChanged();
    }

    bool m_initialized = false;
    bool m_paused = false;
    bool m_buffering = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    qint64 m_buffered = 0;
    double m_speed = 1.0;
    double m_volume = 100.0;
    int m_width = 0;
    int m_height = 0;
    int m_seeksRunning = 0;
    QString m_error;
};

} // namespace velmora::test
