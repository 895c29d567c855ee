#include "features/player/presentation/core/hls_master_read_ahead.h"

#include "features/player/presentation/core/hls_variant_choice.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/presentation/core/stream_source.h"

#include <QList>
#include <QPointer>

#include <algorithm>

namespace velmora {

void HlsMasterReading::finish(std::optional<QString> text)
{
    m_text = std::move(text);
    m_done = true;
    Q_EMIT done();
}

namespace {

struct Waiting {
    QPointer<QObject> lookup;
    std::shared_ptr<HlsMasterReading> reading;
};

// The readings no page has taken yet.
QList<Waiting> &waiting()
{
    static QList<Waiting> readings;
    return readings;
}

QCoro::Task<> read(std::shared_ptr<HlsMasterReading> reading)
{
    std::optional<QString> text =
        co_await fetchHlsPlaylist(reading->url(), reading->headers(), PlayerCore::playedMasterTimeoutMs);
    reading->finish(std::move(text));
}

void forget(QObject *lookup)
{
    waiting().removeIf([lookup](const Waiting &entry) { return !entry.lookup || entry.lookup == lookup; });
}

} // namespace

void HlsMasterReadAhead::follow(std::unique_ptr<StreamSource> source, QObject &lookup)
{
    StreamSource *follower = source.release();
    follower->setParent(&lookup);
    QObject::connect(&lookup, &QObject::destroyed, &lookup, &forget);
    QObject::connect(follower, &StreamSource::ready, follower, [follower, &lookup](const PlayableStream &stream) {
        follower->disconnect();
        follower->deleteLater();
        if (!stream.hls || stream.localFile)
            return;
        auto reading = std::make_shared<HlsMasterReading>(stream.url, openingHeaders(stream));
        waiting().append({&lookup, reading});
        read(reading);
    });
    QObject::connect(follower, &StreamSource::failed, follower, [follower] {
        follower->disconnect();
        follower->deleteLater();
    });
}

std::shared_ptr<HlsMasterReading> HlsMasterReadAhead::readingOf(const QObject &lookup)
{
    for (const Waiting &entry : std::as_const(waiting()))
        if (entry.lookup == &lookup)
            return entry.reading;
    return nullptr;
}

std::shared_ptr<HlsMasterReading> HlsMasterReadAhead::take(const QString &url, const HttpHeaders &headers)
{
    QList<Waiting> &readings = waiting();
    const auto found = std::find_if(readings.begin(), readings.end(), [&](const Waiting &entry) {
        return entry.lookup && entry.reading->url() == url && entry.reading->headers() == headers;
    });
    if (found == readings.end())
        return nullptr;
    std::shared_ptr<HlsMasterReading> reading = found->reading;
    readings.erase(found);
    return reading;
}

HttpHeaders openingHeaders(const PlayableStream &stream)
{
    HttpHeaders headers;
    if (!stream.onlyOwnHeaders)
        headers = {{"Accept", "*/*"}, {"Accept-Encoding", "identity"}, {"Connection", "keep-alive"}};
    for (const auto &[name, value] : stream.headers) {
        // Outside headers pass only in the form the engine accepts.
        if (!PlayerEngine::isAllowedHeader(name, value))
            continue;
        const auto same = std::find_if(headers.begin(), headers.end(), [&](const auto &h) { return h.first == name; });
        if (same != headers.end())
            same->second = value;
        else
            headers.emplace_back(name, value);
    }
    return headers;
}

} // namespace velmora
