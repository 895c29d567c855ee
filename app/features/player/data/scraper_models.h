#pragma once

// The scraper backend's records: a server and one playable source of a title.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace velmora {

struct ScraperServer {
    int id = 0;
    QString name;
    QString scraper;  // the key ServerNameHelper names
    QString quality;
    bool isActive = true;

    static ScraperServer fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    friend bool operator==(const ScraperServer &, const ScraperServer &) = default;
};

struct ScraperSource {
    QString url;
    QString quality;  // "1080p", "auto", ...
    QString type;     // "hls" or "mp4"
    QString label;    // names the audio language where the source has one
    std::vector<std::pair<QByteArray, QByteArray>> headers; // request headers for the stream

    bool isHls() const
    {
        return type.compare(QLatin1String("hls"), Qt::CaseInsensitive) == 0 || url.contains(QLatin1String(".m3u8"));
    }
    static ScraperSource fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    friend bool operator==(const ScraperSource &, const ScraperSource &) = default;
};

} // namespace velmora
