#include "features/player/intro_skip/data/intro_skip_repository.h"

#include "core/constants/dot_env.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <memory>

namespace velmora {

namespace {
constexpr int timeoutMs = 10000;

std::optional<qint64> milliseconds(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < 0)
        return std::nullopt;
    return qint64(value.toDouble());
}
} // namespace

IntroSkipRepository::IntroSkipRepository(std::optional<QString> baseUrl)
    : m_baseUrl(std::move(baseUrl)), m_network(new QNetworkAccessManager)
{
}

IntroSkipRepository::~IntroSkipRepository()
{
    m_network->deleteLater();
}

QString IntroSkipRepository::cacheKey(int mediaId, const QString &mediaType, std::optional<int> season,
                                      std::optional<int> episode)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(mediaType)
        .arg(mediaId)
        .arg(season ? QString::number(*season) : QString())
        .arg(episode ? QString::number(*episode) : QString());
}

QList<IntroSkipSegment> IntroSkipRepository::parse(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw IntroSkipError("the intro-segment answer is not a JSON object");
    const QJsonValue list = document.object().value(QLatin1String("segments"));
    if (!list.isArray())
        throw IntroSkipError("the intro-segment answer has no segment list");
    static const QStringList known{QStringLiteral("intro"), QStringLiteral("recap"), QStringLiteral("credits"),
                                   QStringLiteral("preview")};
    QList<IntroSkipSegment> segments;
    for (const auto &entry : list.toArray()) {
        const QJsonObject o = entry.toObject();
        IntroSkipSegment s;
        s.type = o.value(QLatin1String("type")).toString().trimmed().toLower();
        const auto start = milliseconds(o.value(QLatin1String("start_ms")));
        if (!known.contains(s.type) || !start)
            continue;
        s.startMs = *start;
        s.endMs = milliseconds(o.value(QLatin1String("end_ms")));
        if (s.endMs && *s.endMs <= s.startMs)
            continue;
        segments << s;
    }
    return segments;
}

QCoro::Task<QList<IntroSkipSegment>> IntroSkipRepository::getSegments(int mediaId, QString mediaType,
                                                                     std::optional<int> season,
                                                                     std::optional<int> episode, QObject *context)
{
    const QString key = cacheKey(mediaId, mediaType, season, episode);
    if (const auto found = m_cache.constFind(key); found != m_cache.constEnd())
        co_return *found;
    const QString base = m_baseUrl ? *m_baseUrl : DotEnv::get(QString::fromLatin1(baseUrlKey));
    if (base.trimmed().isEmpty())
        co_return {};
    QUrl url(base.trimmed() + QStringLiteral("/v4/media"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tmdb_id"), QString::number(mediaId));
    query.addQueryItem(QStringLiteral("type"), mediaType);
    if (season)
        query.addQueryItem(QStringLiteral("season"), QString::number(*season));
    if (episode)
        query.addQueryItem(QStringLiteral("episode"), QString::number(*episode));
    url.setQuery(query);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw IntroSkipError("the intro-segment address is not an http(s) address");

    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setRawHeader("Accept", "application/json");
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(m_network->get(request),
                                                                   [](QNetworkReply *r) { r->deleteLater(); });
    if (context)
        QObject::connect(context, &QObject::destroyed, reply.get(), &QNetworkReply::abort);
    // The repository is a process-wide singleton: it outlives the request.
    co_await qCoro(reply.get()).waitForFinished();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0)
        throw IntroSkipError("the intro-segment service cannot be reached");
    if (status == 404) {
        m_cache.insert(key, {});
        co_return {};
    }
    if (status != 200)
        throw IntroSkipError("the intro-segment service answered status " + std::to_string(status));
    QList<IntroSkipSegment> segments = parse(reply->readAll());
    m_cache.insert(key, segments);
    co_return segments;
}

} // namespace velmora
