#include "features/varavir_player/data/varavir_models.h"

#include <QHash>

#include <utility>

namespace velmora::varavir {

QVariantMap ScraperSource::toVariantMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("url"), url},
        {QStringLiteral("quality"), quality},
        {QStringLiteral("label"), label},
        {QStringLiteral("subtitleListUrl"), subtitleListUrl},
    };
}

QString ScraperServer::displayName(const QString &key)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("bigbang"), QStringLiteral("BigBang")}, {QStringLiteral("vexon"), QStringLiteral("Vexon")},
        {QStringLiteral("evion"), QStringLiteral("Evion")},     {QStringLiteral("orion"), QStringLiteral("Orion")},
        {QStringLiteral("prime"), QStringLiteral("Prime")},     {QStringLiteral("turbo"), QStringLiteral("Turbo")},
        {QStringLiteral("selfhost"), QStringLiteral("Direct")}, {QStringLiteral("cine"), QStringLiteral("Cine")},
        {QStringLiteral("atlas"), QStringLiteral("Atlas")},     {QStringLiteral("anime"), QStringLiteral("Anime")},
        {QStringLiteral("animedub"), QStringLiteral("Anime Dub")}, {QStringLiteral("megaplay"), QStringLiteral("MegaPlay")},
        {QStringLiteral("titan"), QStringLiteral("Titan")},     {QStringLiteral("lyra"), QStringLiteral("Lyra")},
        {QStringLiteral("vela"), QStringLiteral("Vela")},       {QStringLiteral("comet"), QStringLiteral("Comet")},
    };
    return names.value(key, key);
}

int ScraperServer::idFor(const QString &key)
{
    // Seeded explicitly, so the same key gives the same id throughout the run.
    return int(qHash(key, size_t(0x5eed)) & 0x7fffffff);
}

ScraperServer ScraperServer::forProvider(const QString &key)
{
    return ScraperServer{idFor(key), displayName(key), key, QString()};
}

QVariantMap ScraperServer::toVariantMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("scraper"), scraper},
        {QStringLiteral("quality"), quality},
    };
}

} // namespace velmora::varavir
