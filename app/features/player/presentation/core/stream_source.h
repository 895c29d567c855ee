#pragma once

// The stream-finding strategy of one player (MovieBox, Varavir, the main player's scraper):
// it wraps that player's state machine, reports what it finds, and carries the player's own
// choice lists and subtitle request rules. The core never touches the state machine itself.

#include "features/player/presentation/core/playable_stream.h"
#include "features/player/presentation/core/player_choice_model.h"

#include <QObject>

#include <optional>

namespace velmora {

class StreamSource : public QObject {
    Q_OBJECT
public:
    enum class Choice { Source, Quality, Server, Audio };

    using QObject::QObject;

    // Reports the state the lookup is in now, once the core listens.
    virtual void sync() = 0;
    // The page closes: let go of what the lookup holds open (servers, requests).
    virtual void close() {}
    // A fresh lookup (next episode, recovery after a long pause).
    virtual void start(const StreamRequest &request) = 0;
    // "Try another source" of the error view: the player's own fallback rules.
    virtual void tryNext() = 0;

    // The stream has opened and plays, with these request headers (a player may read more
    // of it, such as an HLS master's variants); `masterText` is the HLS master as the core
    // already read it, when it did.
    virtual void opened(const PlayableStream &, const HttpHeaders &, const std::optional<QString> & /*masterText*/) {}

    // The lists the controls offer; null when the player has none of that kind.
    virtual PlayerChoiceModel *options(Choice) { return nullptr; }
    // The summary of the current entry of a list ("" when none).
    virtual QString currentLabel(Choice) const { return {}; }
    // An entry picked at the given position; the audio language it names, to be remembered.
    virtual std::optional<QString> choose(Choice, int index, qint64 positionMs);

    // The label of one of this player's subtitle tracks in the controls.
    virtual QString subtitleLabel(const SubtitleSource &track) const;
    // Request headers of a subtitle file of this player's tracks.
    virtual HttpHeaders subtitleFileHeaders(const QString &fileUrl, const QString &streamUrl) const;
    // Request headers of a track list and the origin its relative addresses are resolved
    // against (players whose streams bring track lists).
    virtual HttpHeaders subtitleListHeaders() const { return {}; }
    virtual QString subtitleListOrigin() const { return {}; }

    // The user agent of subtitle requests.
    static QByteArray browserUserAgent();

Q_SIGNALS:
    void resolving(const QString &statusText);
    void ready(const velmora::PlayableStream &stream);
    void failed(const velmora::StreamFailure &failure);
    void optionsChanged();
    // A message for the user that changes nothing else (a choice that could not be applied).
    void notice(const QString &text);
};

} // namespace velmora
