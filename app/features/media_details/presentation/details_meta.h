#pragma once

// What the three details layouts show and hand on, worked out from the route's record and the
// state of the page's state machine: the display values, the record handed to playback, the
// watchlist and the playlists, what Watch Now and the download button do, and the seasons the
// pickers list. Plain functions, so every layout follows the same rules.

#include "core/models/media_list_model.h"
#include "features/media_details/presentation/media_details_bloc.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace velmora {

class AppLocalizations;

struct DetailsMeta {
    QString title;
    QString posterUrl;
    QString backdropUrl;
    QString ratingText;   // one decimal; "" when no vote gave it or it is outside 0-10
    QString year;
    QString lengthLabel;  // a film's runtime or a series' season count, in the interface language
    QString overview;
    QStringList genres;
    QString trailerKey;
    std::optional<MovieCollectionRef> collection; // films only

    // The rating badge is left out for an empty or zero rating.
    bool showsRating() const { return !ratingText.isEmpty() && ratingText != u"0.0"; }
};

// The route record's values, replaced by the loaded film's or series' where those have them.
DetailsMeta resolveDetailsMeta(const MediaListModel &item, const MediaDetailsState &state,
                               const AppLocalizations &messages);

// A record without a title of its own: none, empty, or the placeholder's loading title.
bool hasPlaceholderTitle(const MediaListModel &item, const QString &loadingTitle);

// The record handed to playback, sharing, the watchlist and the playlists: the route record
// when it has a title of its own, else one made from the values on screen; either way the
// fields it lacks (release date, genres, images, overview, votes) are taken from the loaded
// details, so what is saved is as full as what is shown.
MediaListModel detailsPlayItem(const MediaListModel &item, const MediaDetailsState &state, const QString &loadingTitle,
                               const AppLocalizations &messages);

// Watch Now: a loaded series opens the episodes picker on season 1; a series whose details
// are not there (loading or failed) plays season 1 episode 1; a film plays without numbers.
struct WatchNowPlan {
    bool openEpisodes = false;
    std::optional<int> season;
    std::optional<int> episode;
    bool operator==(const WatchNowPlan &) const = default;
};
WatchNowPlan watchNowPlan(bool isSeries, const MediaDetailsState &state);

// The seasons the pickers and the season rows list: those numbered above 0, in order.
QList<SeriesSeason> listedSeasons(const SeriesDetailsModel &series);

// Running downloads of one title among (storage key, progress) entries: a key belongs to the
// title when it starts with the id and "_". The ring shows their mean progress.
struct TitleDownloads {
    int count = 0;
    double meanProgress = 0;
    bool operator==(const TitleDownloads &) const = default;
};
TitleDownloads titleDownloads(int id, const QList<std::pair<QString, double>> &entries);

// The download button's tap.
enum class DownloadAction {
    ShowProgress,         // the title downloads already: the progress sheet
    ChooseQuality,        // a film: the quality sheet
    PickEpisode,          // a loaded series: the episodes picker with its first listed season
    Nothing,              // a loaded series without a numbered season
    EpisodesStillLoading, // a series whose seasons are not known: a short message
};
DownloadAction downloadAction(bool hasActiveDownloads, bool isSeries, const MediaDetailsState &state);

// The episodes picker is a centred dialog on views wider than 900 logical pixels, else a sheet.
bool episodesPickerIsDialog(double logicalWidth);

// The remembered episode order (newest first when true) under "episodes_order_desc" in
// settings_box: anything but a stored boolean, or a box that cannot be read, reads as false.
// Writing does not wait and ignores failures.
bool readEpisodesOrderDescending();
void saveEpisodesOrderDescending(bool descending);

} // namespace velmora
