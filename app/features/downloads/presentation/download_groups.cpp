#include "features/downloads/presentation/download_groups.h"

#include "features/downloads/presentation/download_labels.h"
#include "l10n/bidi_text.h"
#include "l10n/app_localizations.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace velmora {

QDateTime DownloadGroup::newest() const
{
    QDateTime latest;
    for (const DownloadModel &item : items)
        if (!latest.isValid() || item.downloadedAt > latest)
            latest = item.downloadedAt;
    return latest;
}

int DownloadGroup::subtitleTrackCount() const
{
    int count = 0;
    for (const DownloadModel &item : items)
        count += int(item.subtitles.size());
    return count;
}

DownloadFilter downloadFilterFrom(const QString &name)
{
    if (name == QLatin1String("movie"))
        return DownloadFilter::movie;
    if (name == QLatin1String("series"))
        return DownloadFilter::series;
    return DownloadFilter::all;
}

DownloadSort downloadSortFrom(const QString &name)
{
    return name == QLatin1String("title") ? DownloadSort::title : DownloadSort::date;
}

QList<DownloadGroup> buildDownloadGroups(const QList<DownloadModel> &items, DownloadFilter filter, DownloadSort sort)
{
    QList<DownloadGroup> groups;
    for (const DownloadModel &item : items) {
        const QString key = QStringLiteral("%1_%2").arg(item.id).arg(item.seasonNumber.value_or(0));
        auto group = std::find_if(groups.begin(), groups.end(), [&](const DownloadGroup &g) { return g.key == key; });
        if (group == groups.end()) {
            groups.append({key, downloadBaseTitle(item.title), item.posterUrl, item.mediaType, item.seasonNumber, {}});
            group = groups.end() - 1;
        }
        group->items.append(item);
    }
    for (DownloadGroup &group : groups)
        std::stable_sort(group.items.begin(), group.items.end(), [](const DownloadModel &a, const DownloadModel &b) {
            const auto order = [](const DownloadModel &m) {
                return std::make_tuple(m.seasonNumber.value_or(0), m.episodeNumber.value_or(0));
            };
            if (order(a) != order(b))
                return order(a) < order(b);
            return a.quality < b.quality;   // code-unit order
        });
    if (filter != DownloadFilter::all) {
        const QLatin1String kind(filter == DownloadFilter::movie ? "movie" : "tv");
        groups.removeIf([&](const DownloadGroup &group) { return group.mediaType != kind; });
    }
    if (sort == DownloadSort::title)
        std::stable_sort(groups.begin(), groups.end(),
                         [](const DownloadGroup &a, const DownloadGroup &b) { return a.title < b.title; });
    else
        std::stable_sort(groups.begin(), groups.end(),
                         [](const DownloadGroup &a, const DownloadGroup &b) { return a.newest() > b.newest(); });
    return groups;
}

QString downloadGroupSummary(const DownloadGroup &group, const AppLocalizations &messages)
{
    const int count = int(group.items.size());
    if (group.isSeries()) {
        const QString episodes = messages.episodes(count);
        if (group.seasonNumber && *group.seasonNumber >= 1)
            return BidiText::joinParts({messages.season(*group.seasonNumber), episodes});
        return episodes;
    }
    if (count == 1)
        return messages.movie();
    return QString::number(count) + QLatin1Char(' ') + messages.qualityLabel().toLower();
}

QString downloadGroupSizeText(const DownloadGroup &group, const AppLocalizations &messages)
{
    if (group.items.size() == 1)
        return group.items.first().fileSize;
    return messages.itemsCount(int(group.items.size()));
}

bool downloadsBodyChanged(const DownloadsState &previous, const DownloadsState &next)
{
    const auto *before = std::get_if<DownloadsLoaded>(&previous);
    const auto *after = std::get_if<DownloadsLoaded>(&next);
    if (!before || !after)
        return true;
    if (!before->items.isSharedWith(after->items) && !(before->items.isEmpty() && after->items.isEmpty()))
        return true;
    if (before->storageUsed != after->storageUsed)
        return true;
    const auto keys = [](const ActiveDownloads &active) {
        QSet<QString> set;
        for (const auto &entry : active.entries())
            set.insert(entry.first);
        return set;
    };
    if (keys(before->activeDownloads) != keys(after->activeDownloads))
        return true;
    if (before->subtitleDownloads.size() != after->subtitleDownloads.size())
        return true;
    for (auto it = after->subtitleDownloads.cbegin(); it != after->subtitleDownloads.cend(); ++it) {
        const auto old = before->subtitleDownloads.constFind(it.key());
        if (old == before->subtitleDownloads.cend() || old->done != it->done || old->total != it->total)
            return true;
    }
    return false;
}

} // namespace velmora
