#include "features/moviebox_player/presentation/moviebox_source_options.h"

#include "features/moviebox_player/presentation/moviebox_player_bloc.h"

#include <algorithm>

namespace velmora::MovieBoxSourceOptions {

QString sourceLabel(const MovieBoxSource &source)
{
    const QString provider = source.provider.trimmed();
    const QString lower = provider.toLower();
    if (lower.contains(QLatin1String("hindi")))
        return QStringLiteral("Velmora (Hindi)");
    if (lower.contains(QLatin1String("original")))
        return QStringLiteral("Velmora (Original Language)");
    if (provider.isEmpty())
        return QStringLiteral("Velmora");
    return provider;
}

QString qualityKey(const QString &quality)
{
    const QString key = quality.trimmed().toLower();
    return key.isEmpty() ? QStringLiteral("auto") : key;
}

QList<MovieBoxSource> sourceOptions(const QList<MovieBoxSource> &sources)
{
    QList<MovieBoxSource> options;
    QStringList seen;
    for (const MovieBoxSource &source : sources) {
        const QString label = sourceLabel(source);
        if (seen.contains(label))
            continue;
        seen << label;
        options << source;
    }
    return options;
}

QList<MovieBoxSource> qualityOptions(const QList<MovieBoxSource> &sources,
                                     const std::optional<MovieBoxSource> &current)
{
    QList<MovieBoxSource> candidates;
    QStringList addresses;
    const QString label = current ? sourceLabel(*current) : QString();
    for (const MovieBoxSource &source : sources) {
        if (current && sourceLabel(source) != label)
            continue;
        const QString address = source.url.trimmed();
        if (!address.isEmpty()) {
            if (addresses.contains(address))
                continue;
            addresses << address;
        }
        candidates << source;
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const MovieBoxSource &a, const MovieBoxSource &b) {
        return MovieBoxPlayerBloc::qualityNumber(a.quality) > MovieBoxPlayerBloc::qualityNumber(b.quality);
    });
    return candidates;
}

QString qualityLabel(const MovieBoxSource &source, const QList<MovieBoxSource> &options, const QString &autoLabel)
{
    const QString trimmed = source.quality.trimmed();
    const QString label = trimmed.isEmpty() ? autoLabel : trimmed;
    const QString key = qualityKey(source.quality);
    QList<MovieBoxSource> sameKey;
    for (const MovieBoxSource &option : options)
        if (qualityKey(option.quality) == key)
            sameKey << option;
    if (sameKey.size() <= 1)
        return label;
    qsizetype at = sameKey.indexOf(source);
    if (at < 0) {
        const QString address = source.url.trimmed();
        const auto found = std::find_if(sameKey.cbegin(), sameKey.cend(),
                                        [&](const MovieBoxSource &o) { return o.url.trimmed() == address; });
        at = found == sameKey.cend() ? -1 : found - sameKey.cbegin();
    }
    return at < 0 ? label : label + QStringLiteral(" (") + QString::number(at + 1) + QLatin1Char(')');
}

QString subtitleLabel(const SubtitleSource &track, const QString &autoLabel)
{
    if (const QString name = track.languageName.trimmed(); !name.isEmpty())
        return name;
    if (const QString language = track.language.trimmed(); !language.isEmpty())
        return language;
    const QString id = track.id.trimmed();
    if (id.isEmpty() || track.id == QLatin1String("auto") || track.id == QLatin1String("no"))
        return autoLabel;
    return id;
}

} // namespace velmora::MovieBoxSourceOptions
