#pragma once

// Skip segments (intro, recap, credits, preview) of a title from the intro-segment service
// at "<INTRODB_URL>/v4/media". A plain HTTP client: no base address, cache, signing or logger;
// answers are kept in memory per title.

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace velmora {

struct IntroSkipSegment {
    QString type;                // "intro", "recap", "credits" or "preview"
    qint64 startMs = 0;
    std::optional<qint64> endMs; // none: runs to the end of the title

    bool contains(qint64 positionMs) const
    {
        return positionMs >= startMs && (!endMs || positionMs < *endMs);
    }
    // Intros and recaps are skipped by seeking; credits and previews end the title.
    bool skipsToEnd() const { return type == QLatin1String("credits") || type == QLatin1String("preview"); }
    friend bool operator==(const IntroSkipSegment &, const IntroSkipSegment &) = default;
};

class IntroSkipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IntroSkipRepository {
public:
    static constexpr const char *baseUrlKey = "INTRODB_URL";

    // The base address comes from INTRODB_URL at each request unless one is given.
    explicit IntroSkipRepository(std::optional<QString> baseUrl = std::nullopt);
    ~IntroSkipRepository();
    IntroSkipRepository(const IntroSkipRepository &) = delete;
    IntroSkipRepository &operator=(const IntroSkipRepository &) = delete;

    // Segments in the service's order; unknown types and malformed entries are left out.
    // Throws IntroSkipError when the service cannot be asked or gives no usable answer.
    // An unset INTRODB_URL gives no segments. The request is aborted when the context (if
    // given) goes.
    QCoro::Task<QList<IntroSkipSegment>> getSegments(int mediaId, QString mediaType, std::optional<int> season,
                                                     std::optional<int> episode, QObject *context = nullptr);

    static QString cacheKey(int mediaId, const QString &mediaType, std::optional<int> season, std::optional<int> episode);
    static QList<IntroSkipSegment> parse(const QByteArray &body);
    int cachedEntries() const { return int(m_cache.size()); }

private:
    std::optional<QString> m_baseUrl;
    QNetworkAccessManager *m_network;
    QHash<QString, QList<IntroSkipSegment>> m_cache;
};

} // namespace velmora
