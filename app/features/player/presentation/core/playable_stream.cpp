#include "features/player/presentation/core/playable_stream.h"

#include "core/playback/source_player_support.h"

namespace velmora {

PlayerTitle PlayerTitle::fromArguments(const QVariantMap &arguments)
{
    PlayerTitle title;
    title.mediaId = sourceArgumentInt(arguments, QStringLiteral("mediaId")).value_or(0);
    if (const QString type = arguments.value(QStringLiteral("mediaType")).toString(); !type.isEmpty())
        title.mediaType = type;
    title.title = arguments.value(QStringLiteral("title")).toString();
    title.year = arguments.value(QStringLiteral("year")).toString();
    if (const QVariant line = arguments.value(QStringLiteral("subtitle")); line.isValid() && !line.isNull())
        title.subtitle = line.toString();
    title.seasonNumber = sourceArgumentInt(arguments, QStringLiteral("seasonNumber"));
    title.episodeNumber = sourceArgumentInt(arguments, QStringLiteral("episodeNumber"));
    if (sourceArgumentInt(arguments, QStringLiteral("startPositionMs")))
        title.startPositionMs = arguments.value(QStringLiteral("startPositionMs")).toLongLong();
    for (const QVariant &genre : arguments.value(QStringLiteral("genreIds")).toList())
        if (genre.canConvert<int>())
            title.genreIds << genre.toInt();
    return title;
}

SourcePlayerStartArguments StreamRequest::startArguments() const
{
    SourcePlayerStartArguments arguments;
    arguments.mediaId = title.mediaId;
    arguments.mediaType = title.mediaType;
    arguments.title = title.title;
    arguments.subtitle = title.subtitle;
    arguments.seasonNumber = title.seasonNumber;
    arguments.episodeNumber = title.episodeNumber;
    arguments.startPositionMs = title.startPositionMs;
    arguments.isContinuation = isContinuation;
    arguments.preferredAudioLanguage = audio.preferred;
    arguments.lastSelectedAudioLanguage = audio.lastSelected;
    return arguments;
}

} // namespace velmora
