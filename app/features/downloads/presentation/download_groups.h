#pragma once

// The finished downloads as the downloads page lists them: one group per title and season,
// filtered by kind and sorted by title or by the newest download; and the rule that tells
// when a new state of the downloads state machine changes the page's body at all (progress
// of running downloads only moves their own cards).

#include "features/downloads/data/models/download_model.h"
#include "features/downloads/presentation/bloc/downloads_state.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

class AppLocalizations;

struct DownloadGroup {
    QString key;   // id "_" season (0 when none)
    QString title; // the first record's base title
    std::optional<QString> posterUrl;
    QString mediaType;
    std::optional<int> seasonNumber;
    QList<DownloadModel> items;

    bool isSeries() const { return mediaType == QLatin1String("tv"); }
    QDateTime newest() const;
    int subtitleTrackCount() const;
};

enum class DownloadFilter { all, movie, series };
enum class DownloadSort { date, title };

DownloadFilter downloadFilterFrom(const QString &name);   // "movie", "series", else all
DownloadSort downloadSortFrom(const QString &name);       // "title", else date

// `items` newest first, as the state machine keeps them.
QList<DownloadGroup> buildDownloadGroups(const QList<DownloadModel> &items, DownloadFilter filter, DownloadSort sort);

// "Season 2 • 3 Episodes" (without the season part below 1) for a series; "Movie" for a film
// kept once, else "2 quality".
QString downloadGroupSummary(const DownloadGroup &group, const AppLocalizations &messages);
// The single record's size, else "3 items".
QString downloadGroupSizeText(const DownloadGroup &group, const AppLocalizations &messages);

// Whether the page's body must be made again for this change of state.
bool downloadsBodyChanged(const DownloadsState &previous, const DownloadsState &next);

} // namespace velmora
