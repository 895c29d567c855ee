/*
 * Turns the route's record and the page's current state into plain values: display texts, the
 * record passed on to playback and lists, and the choice a button tap leads to. A loaded film or
 * series is first flattened into one common set of fields, so filling gaps in a record needs no
 * separate film and series code. Display values go the other way round: they start from the
 * route's record and loaded values replace them. Nothing is remembered here between calls except
 * the episode order, which lives in the settings box.
 */
#include "features/media_details/presentation/details_meta.h"

#include "core/storage/box.h"
#include "core/widgets/media_tiles.h"
#include "l10n/app_localizations.h"

namespace velmora {

namespace {

constexpr const char *settingsBox = "settings_box";
constexpr const char *episodesOrderKey = "episodes_order_desc";

// Treats a missing text and an empty one alike, so an empty path or title in a record counts as a
// gap.
bool isEmpty(const std::optional<QString> &text) { return !text || text->isEmpty(); }

// Splits the minutes into hours and a rest and picks the message without a zero part: 45 gives
// minutes alone, 120 gives 2 hours, 135 gives 2 hours and 15 minutes. Zero or negative minutes
// give an empty label.
QString runtimeLabel(qint64 minutes, const AppLocalizations &messages)
{
    if (minutes < 1)
        return {};
    const int hours = int(minutes / 60);
    const int rest = int(minutes % 60);
    if (hours == 0)
        return messages.runtimeMinutes(rest);
    if (rest == 0)
        return messages.runtimeHours(hours);
    return messages.runtimeHoursMinutes(hours, rest);
}

// The values of a loaded film or series that a saved record can take over.
struct LoadedFields {
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    std::optional<QString> releaseDate;
    std::optional<QString> originalTitle;
    std::optional<QString> originalLanguage;
    QString overview;
    QList<int> genreIds;
    QStringList originCountries;
    double voteAverage = 0;
    int voteCount = 0;
    double popularity = 0;
};

// Gives nothing in the initial, loading and error states. The braces fill LoadedFields by
// position, so the values must follow its member order; neighbours share a type, and swapping two
// of them would still compile.
std::optional<LoadedFields> loadedFields(const MediaDetailsState &state)
{
    if (const auto *movie = std::get_if<MovieDetailsLoaded>(&state)) {
        const MovieDetailsModel &m = movie->movie;
        return LoadedFields{m.posterPath, m.backdropPath, m.releaseDate, m.originalTitle, m.originalLanguage,
                            m.overview, genreIdsOf(m.genres), m.originCountry, m.voteAverage, int(m.voteCount),
                            m.popularity};
    }
    if (const auto *series = std::get_if<SeriesDetailsLoaded>(&state)) {
        const SeriesDetailsModel &s = series->series;
        return LoadedFields{s.posterPath, s.backdropPath, s.firstAirDate, s.originalName, s.originalLanguage,
                            s.overview, genreIdsOf(s.genres), s.originCountry, s.voteAverage, int(s.voteCount),
                            s.popularity};
    }
    return std::nullopt;
}

// Fills gaps and nothing else: a value the record already has wins over the loaded one, the
// reverse of resolveDetailsMeta. Numbers count as missing at zero or below, so a record with
// voteAverage 0 and voteCount 12 takes the loaded average but keeps its 12 votes. Id, media type
// and title are left alone.
void fillFrom(MediaListModel &record, const LoadedFields &loaded)
{
    auto fill = [](std::optional<QString> &field, const std::optional<QString> &value) {
        if (isEmpty(field) && !isEmpty(value))
            field = value;
    };
    fill(record.posterPath, loaded.posterPath);
    fill(record.backdropPath, loaded.backdropPath);
    fill(record.releaseDate, loaded.releaseDate);
    fill(record.originalTitle, loaded.originalTitle);
    fill(record.originalLanguage, loaded.originalLanguage);
    if (record.overview.isEmpty())
        record.overview = loaded.overview;
    if (record.genreIds.isEmpty())
        record.genreIds = loaded.genreIds;
    if (record.originCountries.isEmpty())
        record.originCountries = loaded.originCountries;
    if (record.voteAverage <= 0)
        record.voteAverage = loaded.voteAverage;
    if (record.voteCount <= 0)
        record.voteCount = loaded.voteCount;
    if (record.popularity <= 0)
        record.popularity = loaded.popularity;
}

} // namespace

DetailsMeta resolveDetailsMeta(const MediaListModel &item, const MediaDetailsState &state,
                               const AppLocalizations &messages)
{
    DetailsMeta meta;
    // These values stand on their own while nothing is loaded or after a failure; genres, length
    // label, trailer key and collection then stay empty.
    meta.title = item.title.value_or(QString());
    meta.posterUrl = item.posterUrl().value_or(QString());
    meta.backdropUrl = item.backdropUrl().value_or(QString());
    meta.ratingText = MediaTiles::ratingText(item.voteAverage, item.voteCount);
    meta.year = item.year();
    meta.overview = item.overview;

    // Writes into meta through the captured reference. An empty loaded value leaves the route's
    // value standing, but the genres are replaced even by an empty list, since nothing was set for
    // them before.
    auto takeOver = [&meta](const std::optional<QString> &title, const QString &poster, const QString &backdrop,
                            const QString &rating, const std::optional<QString> &date, const QString &overview,
                            const QStringList &genres, const std::optional<QString> &trailerKey) {
        if (!isEmpty(title))
            meta.title = *title;
        if (!poster.isEmpty())
            meta.posterUrl = poster;
        if (!backdrop.isEmpty())
            meta.backdropUrl = backdrop;
        if (!rating.isEmpty())
            meta.ratingText = rating;
        // A year needs at least four characters: "1999-03-31" gives "1999", while a shorter date
        // keeps the route's year.
        if (date && date->size() >= 4)
            meta.year = date->left(4);
        if (!overview.isEmpty())
            meta.overview = overview;
        meta.genres = genres;
        if (trailerKey)
            meta.trailerKey = *trailerKey;
    };
    if (const auto *movie = std::get_if<MovieDetailsLoaded>(&state)) {
        const MovieDetailsModel &m = movie->movie;
        takeOver(m.title, m.posterUrl(), m.backdropUrl(), MediaTiles::ratingText(m.voteAverage, double(m.voteCount)),
                 m.releaseDate, m.overview, m.genreNames(), m.trailerKey);
        meta.lengthLabel = runtimeLabel(m.runtime, messages);
        meta.collection = m.belongsToCollection;
    } else if (const auto *series = std::get_if<SeriesDetailsLoaded>(&state)) {
        const SeriesDetailsModel &s = series->series;
        takeOver(s.name, s.posterUrl(), s.backdropUrl(), MediaTiles::ratingText(s.voteAverage, double(s.voteCount)),
                 s.firstAirDate, s.overview, s.genreNames(), s.trailerKey);
        // The count comes from the record's own numberOfSeasons, independent of how many seasons
        // listedSeasons returns.
        meta.lengthLabel = messages.seasonsCount(int(s.numberOfSeasons));
    }
    return meta;
}

bool hasPlaceholderTitle(const MediaListModel &item, const QString &loadingTitle)
{
    // The comparison is exact, so a loading title in another language than the one passed in
    // counts as a real title.
    return isEmpty(item.title) || *item.title == loadingTitle;
}

MediaListModel detailsPlayItem(const MediaListModel &item, const MediaDetailsState &state, const QString &loadingTitle,
                               const AppLocalizations &messages)
{
    const std::optional<LoadedFields> loaded = loadedFields(state);
    // A record with a real title is copied whole, which keeps its id, title and remaining fields,
    // and just its gaps are filled.
    if (!hasPlaceholderTitle(item, loadingTitle)) {
        MediaListModel record = item;
        if (loaded)
            fillFrom(record, *loaded);
        return record;
    }
    // Made from what the page shows; the image paths are the loaded ones (or the route's),
    // which give the same addresses as those on screen.
    const DetailsMeta meta = resolveDetailsMeta(item, state, messages);
    MediaListModel record;
    record.adult = false;
    record.id = item.id;
    record.mediaType = item.mediaType;
    record.genreIds = item.genreIds;
    record.title = meta.title;
    record.overview = meta.overview;
    record.posterPath = item.posterPath;
    record.backdropPath = item.backdropPath;
    // The displayed text is parsed back into a number, so "7.8" is stored as 7.8. An empty text
    // gives 0, which fillFrom below treats as missing and replaces with the loaded average.
    record.voteAverage = meta.ratingText.toDouble();
    if (loaded) {
        // The paths are assigned directly because fillFrom would keep the route's path, whereas
        // here a loaded path has to win, as it does in resolveDetailsMeta.
        if (!isEmpty(loaded->posterPath))
            record.posterPath = loaded->posterPath;
        if (!isEmpty(loaded->backdropPath))
            record.backdropPath = loaded->backdropPath;
        fillFrom(record, *loaded);
    }
    return record;
}

WatchNowPlan watchNowPlan(bool isSeries, const MediaDetailsState &state)
{
    if (!isSeries)
        return {};
    // The episode stays empty because the picker that opens leaves that choice to the user.
    if (std::holds_alternative<SeriesDetailsLoaded>(state))
        return {true, 1, std::nullopt};
    return {false, 1, 1};
}

QList<SeriesSeason> listedSeasons(const SeriesDetailsModel &series)
{
    QList<SeriesSeason> seasons;
    for (const SeriesSeason &season : series.seasons)
        if (season.seasonNumber > 0)
            seasons << season;
    return seasons;
}

TitleDownloads titleDownloads(int id, const QList<std::pair<QString, double>> &entries)
{
    // The underscore is part of the prefix so that ids with the same leading digits stay apart:
    // for id 12, "12_1_3" matches and "123_1" does not.
    const QString prefix = QString::number(id) + u'_';
    TitleDownloads downloads;
    double sum = 0;
    for (const auto &[key, progress] : entries) {
        if (!key.startsWith(prefix))
            continue;
        ++downloads.count;
        sum += progress;
    }
    // Guards the division; without a match the mean stays 0. Entries at 0.2 and 0.6 give a count
    // of 2 and a mean of 0.4.
    if (downloads.count > 0)
        downloads.meanProgress = sum / downloads.count;
    return downloads;
}

DownloadAction downloadAction(bool hasActiveDownloads, bool isSeries, const MediaDetailsState &state)
{
    // Checked first, so running downloads can be shown even while the details are still loading or
    // have failed.
    if (hasActiveDownloads)
        return DownloadAction::ShowProgress;
    if (!isSeries)
        return DownloadAction::ChooseQuality;
    const auto *series = std::get_if<SeriesDetailsLoaded>(&state);
    // An empty season list is treated like a series that is not loaded, while a list with no
    // season numbered above 0 passes this test and ends as Nothing.
    if (!series || series->series.seasons.isEmpty())
        return DownloadAction::EpisodesStillLoading;
    return listedSeasons(series->series).isEmpty() ? DownloadAction::Nothing : DownloadAction::PickEpisode;
}

// A width of exactly 900 still gives the sheet.
bool episodesPickerIsDialog(double logicalWidth) { return logicalWidth > 900; }

bool readEpisodesOrderDescending()
{
    try {
        const BoxPtr box = BoxStore::box(QString::fromLatin1(settingsBox));
        if (!box || !box->isOpen())
            return false;
        const BoxValue stored = box->get(QString::fromLatin1(episodesOrderKey));
        // The type is tested before the conversion, so a number or text stored under the key is
        // not turned into an order.
        return stored.isBool() && stored.toBool();
    } catch (const std::exception &) {
        return false;
    }
}

namespace {
// Takes the box by value, because the coroutine can outlive its caller and needs its own pointer
// until the write is done. The catch has to sit in here: an exception after the first suspension
// can no longer reach the try block in saveEpisodesOrderDescending.
QCoro::Task<> storeOrder(BoxPtr box, bool descending)
{
    try {
        co_await box->put(QString::fromLatin1(episodesOrderKey), BoxValue(descending));
    } catch (...) {
    }
}
} // namespace

void saveEpisodesOrderDescending(bool descending)
{
    try {
        if (const BoxPtr box = BoxStore::box(QString::fromLatin1(settingsBox)))
            storeOrder(box, descending); // not awaited; a failed write keeps the order in memory
    } catch (...) {
    }
}

} // namespace velmora
