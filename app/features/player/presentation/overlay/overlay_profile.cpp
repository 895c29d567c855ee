#include "features/player/presentation/overlay/overlay_profile.h"

namespace velmora {

QString engines::routeOf(const QString &engineKey)
{
    if (engineKey == QLatin1String(movieBox))
        return QStringLiteral("moviebox_player");
    if (engineKey == QLatin1String(main))
        return QStringLiteral("player");
    if (engineKey == QLatin1String(varavir))
        return QStringLiteral("varavir_player");
    return {};
}

const QStringList &engines::pillOrder()
{
    static const QStringList order{QString::fromLatin1(movieBox), QString::fromLatin1(main),
                                   QString::fromLatin1(varavir)};
    return order;
}

QVariantMap engineSwitchArguments(const PlayerTitle &playing, qint64 positionMs, const QString &streamUrl)
{
    const auto optional = [](const auto &value) { return value ? QVariant(*value) : QVariant(); };
    QVariantList genres;
    for (const int id : playing.genreIds)
        genres << id;
    return {
        {QStringLiteral("mediaId"), playing.mediaId},
        {QStringLiteral("mediaType"), playing.mediaType},
        {QStringLiteral("title"), playing.title},
        {QStringLiteral("subtitle"), optional(playing.subtitle)},
        {QStringLiteral("year"), playing.year},
        {QStringLiteral("seasonNumber"), optional(playing.seasonNumber)},
        {QStringLiteral("episodeNumber"), optional(playing.episodeNumber)},
        {QStringLiteral("startPositionMs"), positionMs},
        {QStringLiteral("streamUrl"), streamUrl},
        {QStringLiteral("genreIds"), genres},
    };
}

} // namespace velmora
