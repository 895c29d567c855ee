#pragma once

// The HLS master of the first stream a player's lookup finds, read as soon as it is found. A
// lookup the chooser started has often answered before the pick; its page then opens the
// stream with the master already read instead of waiting for it while the page is built.
// A reading goes with its lookup when no page takes it, and nothing but the master is read:
// nothing plays before the pick.
//
//   HlsMasterReadAhead::follow<VaravirStreamSource>(*bloc);                         // lookup starts
//   if (auto reading = HlsMasterReadAhead::take(url, headers)) ...                  // its page opens

#include "features/player/presentation/core/playable_stream.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace velmora {

class StreamSource;

class HlsMasterReading : public QObject {
    Q_OBJECT
public:
    HlsMasterReading(QString url, HttpHeaders headers) : m_url(std::move(url)), m_headers(std::move(headers)) {}

    const QString &url() const { return m_url; }
    const HttpHeaders &headers() const { return m_headers; }
    bool isDone() const { return m_done; }
    // The master's text once done; none when it could not be read.
    const std::optional<QString> &text() const { return m_text; }
    void finish(std::optional<QString> text);

Q_SIGNALS:
    void done();

private:
    QString m_url;
    HttpHeaders m_headers;
    std::optional<QString> m_text;
    bool m_done = false;
};

namespace HlsMasterReadAhead {

// Reads the master of the first stream `source` reports ready, when it is HLS, with the
// headers the page opens it with. `source` goes after that stream, or with `lookup`; so
// does a reading no page took. `source` must not keep `lookup` alive.
void follow(std::unique_ptr<StreamSource> source, QObject &lookup);

// The same with the player's own stream source over its state machine, which that source
// holds without owning: a lookup the chooser drops goes at once, follower and all.
template <typename Source, typename Bloc>
void follow(Bloc &lookup)
{
    follow(std::make_unique<Source>(std::shared_ptr<Bloc>(std::shared_ptr<Bloc>(), &lookup)), lookup);
}

// The reading `lookup`'s stream started (running or done) while no page has taken it; null
// when there is none.
std::shared_ptr<HlsMasterReading> readingOf(const QObject &lookup);

// The reading of `url` with `headers` (running or done), taken; null when there is none.
std::shared_ptr<HlsMasterReading> take(const QString &url, const HttpHeaders &headers);

} // namespace HlsMasterReadAhead

// The headers a stream is opened and its master read with: the player's defaults unless the
// source brings the whole set, then the source's own as the engine accepts them.
HttpHeaders openingHeaders(const PlayableStream &stream);

} // namespace velmora
