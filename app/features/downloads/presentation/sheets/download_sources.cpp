#include "features/downloads/presentation/sheets/download_sources.h"

#include "features/downloads/data/models/download_model.h"

#include <QRegularExpression>

namespace velmora {

QString downloadProviderName(const MovieBoxSource &source, const QString &defaultName)
{
    return source.provider.isEmpty() ? defaultName : source.provider;
}

QStringList downloadProviderTabs(const QList<MovieBoxSource> &sources, const QString &defaultName)
{
    QStringList tabs;
    for (const MovieBoxSource &source : sources) {
        const QString name = downloadProviderName(source, defaultName);
        if (!tabs.contains(name))
            tabs.append(name);
    }
    return tabs;
}

QList<MovieBoxSource> downloadSourcesOfTab(const QList<MovieBoxSource> &sources, const QString &tab,
                                           const QString &defaultName)
{
    QList<MovieBoxSource> kept;
    QStringList addresses;
    for (const MovieBoxSource &source : sources) {
        if (downloadProviderName(source, defaultName) != tab)
            continue;
        const QString address = source.url.trimmed();
        if (!address.isEmpty()) {
            if (addresses.contains(address))
                continue;
            addresses.append(address);
        }
        kept.append(source);
    }
    return kept;
}

QString downloadQualityKey(const MovieBoxSource &source)
{
    const QString quality = source.quality.trimmed().toLower();
    return quality.isEmpty() ? QStringLiteral("__default__") : quality;
}

QString downloadQualityLabel(const QList<MovieBoxSource> &rows, qsizetype index, const QString &defaultName)
{
    if (index < 0 || index >= rows.size())
        return {};
    const MovieBoxSource &source = rows.at(index);
    const QString trimmed = source.quality.trimmed();
    const QString base = trimmed.isEmpty() ? defaultName : trimmed;
    const QString key = downloadQualityKey(source);
    int position = 0;
    int same = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (downloadQualityKey(rows.at(i)) != key)
            continue;
        ++same;
        if (i == index)
            position = same;
    }
    return same < 2 ? base : QStringLiteral("%1 (%2)").arg(base).arg(position);
}

QString downloadQualityForRequest(const QString &label)
{
    static const QRegularExpression number(QStringLiteral("\\s\\(\\d+\\)$"));
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9 ._+()-]"));
    const QRegularExpressionMatch numbered = number.match(label);
    const QString suffix = numbered.hasMatch() ? numbered.captured() : QString();
    QString base = label.left(label.size() - suffix.size());
    base.remove(unsafe);
    while (base.contains(QLatin1String("..")))
        base.replace(QLatin1String(".."), QLatin1String("."));
    base = base.trimmed();
    while (!base.isEmpty() && !base.front().isLetterOrNumber())
        base.remove(0, 1);
    // A label in another script keeps its number after a word of ours.
    if (base.isEmpty())
        base = QStringLiteral("Default");
    return (base + suffix).left(40).trimmed();
}

QString downloadRowStorageKey(int mediaId, const QString &label, std::optional<int> season, std::optional<int> episode)
{
    return downloadStorageKey(mediaId, downloadQualityForRequest(label), season, episode);
}

} // namespace velmora
