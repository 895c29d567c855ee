#pragma once

// What the players need of a video engine: open a network address (with request headers) or
// a local file; play, pause, seek, speed, volume; track lists and selection; position,
// duration, buffered range, buffering, seek, end and error reports. The picture fills the
// surface it is drawn in: the page sizes the surface to the shape it wants.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <utility>
#include <vector>

namespace velmora {

struct MediaTrack {
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString language MEMBER language)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool isDefault MEMBER isDefault)
    Q_PROPERTY(int width MEMBER width)
    Q_PROPERTY(int height MEMBER height)
public:
    int id = 0;
    QString type;     // "video", "audio" or "sub"
    QString title;
    QString language;
    bool selected = false;
    bool isDefault = false;
    int width = 0;
    int height = 0;
    friend bool operator==(const MediaTrack &, const MediaTrack &) = default;
};

using HttpHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

class PlayerEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(qint64 bufferedPosition READ bufferedPosition NOTIFY bufferedPositionChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool buffering READ isBuffering NOTIFY bufferingChanged)
    Q_PROPERTY(bool completed READ isCompleted NOTIFY completedChanged)
    Q_PROPERTY(bool initialized READ isInitialized NOTIFY initializedChanged)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorOccurred)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoSizeChanged)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoSizeChanged)
    Q_PROPERTY(QVariantList audioTracks READ audioTrackList NOTIFY tracksChanged)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTrackList NOTIFY tracksChanged)
    Q_PROPERTY(QVariantList videoTracks READ videoTrackList NOTIFY tracksChanged)
public:
    using QObject::QObject;

    // False (and an error report) for an address that is not http(s) or a header that is
    // not allowed. The format hint "hls" is passed to the demuxer.
    virtual bool open(const QString &address, const HttpHeaders &headers = {}, const QString &formatHint = {}) = 0;
    // A file the application itself wrote (a download).
    virtual bool openFile(const QString &path) = 0;
    virtual void stop() = 0;

    Q_INVOKABLE virtual void play() = 0;
    Q_INVOKABLE virtual void pause() = 0;
    Q_INVOKABLE virtual void seek(qint64 positionMs) = 0;
    virtual void setSpeed(double speed) = 0;
    virtual void setVolume(double volume) = 0; // 0..100

    virtual QList<MediaTrack> tracks() const = 0;
    // 0 switches the kind off (subtitles); ids are those of tracks().
    Q_INVOKABLE virtual void selectAudioTrack(int id) = 0;
    Q_INVOKABLE virtual void selectSubtitleTrack(int id) = 0;
    Q_INVOKABLE virtual void selectVideoTrack(int id) = 0;

    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    // The end of the buffered range ahead of the position (ms); 0 when nothing is buffered.
    virtual qint64 bufferedPosition() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isBuffering() const = 0;
    virtual bool isCompleted() const = 0;
    virtual bool isInitialized() const = 0;
    virtual double speed() const = 0;
    virtual double volume() const = 0;
    virtual QString errorText() const = 0;
    virtual int videoWidth() const = 0;
    virtual int videoHeight() const = 0;

    QVariantList audioTrackList() const { return trackList(QStringLiteral("audio")); }
    QVariantList subtitleTrackList() const { return trackList(QStringLiteral("sub")); }
    QVariantList videoTrackList() const { return trackList(QStringLiteral("video")); }

    // Header names and values that may be passed on: no CR, LF or NUL, a token name, no Host.
    static bool isAllowedHeader(const QByteArray &name, const QByteArray &value);

Q_SIGNALS:
    void positionChanged();
    void durationChanged();
    void bufferedPositionChanged();
    void playingChanged();
    void bufferingChanged();
    void completedChanged();
    void initializedChanged();
    void speedChanged();
    void volumeChanged();
    void videoSizeChanged();
    void tracksChanged();
    void errorOccurred(const QString &message);
    // The first frame of the opened media is ready (video shown, or audio started).
    void firstFrame();
    // A seek asked for by seek() is done: playback restarted at the target, or the engine
    // refused it. One report per seek; a new open() ends the seeks still running.
    void seekFinished();

private:
    QVariantList trackList(const QString &type) const;
};

} // namespace velmora

Q_DECLARE_METATYPE(velmora::MediaTrack)
