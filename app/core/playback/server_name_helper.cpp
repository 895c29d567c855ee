#include "core/playback/server_name_helper.h"

namespace velmora {

const QList<std::pair<QString, QString>> &ServerNameHelper::table()
{
    // The scraper keys this build knows; an unknown key shows the server's own name.
    static const QList<std::pair<QString, QString>> entries{
        {QStringLiteral("nimbus"), QStringLiteral("Nimbus HD")},
        {QStringLiteral("cobalt"), QStringLiteral("Cobalt")},
        {QStringLiteral("ember"), QStringLiteral("Ember 4K")},
        {QStringLiteral("quartz"), QStringLiteral("Quartz")},
        {QStringLiteral("vortex"), QStringLiteral("Vortex")},
        {QStringLiteral("lumen"), QStringLiteral("Lumen")},
        {QStringLiteral("orbit"), QStringLiteral("Orbit")},
        {QStringLiteral("zephyr"), QStringLiteral("Zephyr")},
        {QStringLiteral("harbor"), QStringLiteral("Harbor")},
        {QStringLiteral("sable"), QStringLiteral("Sable")},
        {QStringLiteral("tidal"), QStringLiteral("Tidal Multi")},
        {QStringLiteral("aster"), QStringLiteral("Aster")},
    };
    return entries;
}

QString ServerNameHelper::nameFor(const QString &scraperKey, const QString &ownName)
{
    const QString key = scraperKey.trimmed().toLower();
    for (const auto &[k, name] : table())
        if (k == key)
            return name;
    return ownName;
}

QString ServerNameHelper::friendlyLabel(const QString &text)
{
    QString out = text;
    for (const auto &[key, name] : table())
        out.replace(key, name, Qt::CaseInsensitive);
    return out;
}

} // namespace velmora
