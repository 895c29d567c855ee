/*
 * Reads servers and sources from JSON leniently and writes them back under the same keys. A
 * missing or wrongly typed field takes a default instead of rejecting the record, so callers must
 * drop records they cannot use.
 */
#include "features/player/data/scraper_models.h"

namespace velmora {

namespace {
QString text(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    // Fifteen significant digits keep whole numbers readable: 12345678 stays as it is, where the
    // default six would give 1.23457e+07.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return QString();
}
} // namespace

ScraperServer ScraperServer::fromJson(const QJsonObject &json)
{
    ScraperServer s;
    const QJsonValue id = json.value(QLatin1String("id"));
    // Both 7 and "7" give 7; text that is not a number gives 0.
    s.id = id.isString() ? id.toString().toInt() : id.toInt();
    s.name = text(json.value(QLatin1String("name")));
    s.scraper = text(json.value(QLatin1String("scraper")));
    s.quality = text(json.value(QLatin1String("quality")));
    const QJsonValue active = json.value(QLatin1String("active"));
    // Only a JSON boolean can switch a server off; a missing value or the text "false" leaves it
    // active.
    s.isActive = active.isBool() ? active.toBool() : true;
    return s;
}

QJsonObject ScraperServer::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("scraper"), scraper},
            {QStringLiteral("quality"), quality}, {QStringLiteral("active"), isActive}};
}

ScraperSource ScraperSource::fromJson(const QJsonObject &json)
{
    ScraperSource s;
    s.url = text(json.value(QLatin1String("url")));
    s.quality = text(json.value(QLatin1String("quality")));
    s.type = text(json.value(QLatin1String("type")));
    s.label = text(json.value(QLatin1String("label")));
    const QJsonObject headers = json.value(QLatin1String("headers")).toObject();
    // Header values that are not strings are skipped, not converted as text() would do.
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it->isString())
            s.headers.emplace_back(it.key().toUtf8(), it->toString().toUtf8());
    return s;
}

QJsonObject ScraperSource::toJson() const
{
    QJsonObject headerObject;
    // The vector may repeat a name but an object cannot, so the last value wins.
    for (const auto &[name, value] : headers)
        headerObject.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    return {{QStringLiteral("url"), url}, {QStringLiteral("quality"), quality}, {QStringLiteral("type"), type},
            {QStringLiteral("label"), label}, {QStringLiteral("headers"), headerObject}};
}

} // namespace velmora
