#pragma once

// The Varavir player's own records. They share their names with the main player's scraper
// records but are other types with other fields, hence the namespace.

#include <QList>
#include <QString>
#include <QVariantMap>

namespace velmora::varavir {

// One stream of one provider.
struct ScraperSource {
    QString id;              // provider key, "-", the stream's index
    QString url;             // the proxied address when there is one
    QString quality;         // the stream's name, or the provider key
    QString label;           // same as quality; the audio ranking and pickers read it
    QString subtitleListUrl; // absolute, or ""

    QVariantMap toVariantMap() const;
    friend bool operator==(const ScraperSource &, const ScraperSource &) = default;
};

// One provider.
struct ScraperServer {
    int id = 0;              // hash of the provider key
    QString name;
    QString scraper;         // the provider key
    QString quality;         // always ""

    // The server of a provider key, named from the provider table.
    static ScraperServer forProvider(const QString &key);
    static QString displayName(const QString &key);
    static int idFor(const QString &key);

    QVariantMap toVariantMap() const;
    friend bool operator==(const ScraperServer &, const ScraperServer &) = default;
};

// A provider that gave sources (never an empty list).
struct ServerSourcesResult {
    ScraperServer server;
    QList<ScraperSource> sources;
};

} // namespace velmora::varavir
