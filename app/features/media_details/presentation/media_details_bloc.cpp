#include "features/media_details/presentation/media_details_bloc.h"

#include "core/models/locale_settings.h"
#include "core/analytics/data/analytics_repository.h"

namespace velmora {

namespace {

// The way through JSON means a value that is not an object ends as an empty map.
QVariantMap toVariantMap(const BoxValue &value) { return value.toJson().toObject().toVariantMap(); }

// Takes the first four characters: "2008-01-20" gives "2008", while a shorter or empty date gives
// an empty text.
QString yearOf(const QString &date) { return date.size() >= 4 ? date.left(4) : QString(); }

// The keys repeat the field names given to m_cast in the constructor. This holds for the other row
// builders and their models too, so a field has to be added or renamed in both places.
QList<QVariantMap> castRows(const QList<MovieCastMember> &cast)
{
    QList<QVariantMap> rows;
    for (const MovieCastMember &member : cast)
        rows << QVariantMap{{"id", member.id},
                            {"name", member.name},
                            {"character", member.character},
                            {"profileUrl", member.profileUrl()}};
    return rows;
}

QList<QVariantMap> videoRows(const QList<MediaVideo> &videos)
{
    QList<QVariantMap> rows;
    for (const MediaVideo &video : videos)
        rows << QVariantMap{{"key", video.key},
                            {"name", video.name},
                            {"type", video.type},
                            {"official", video.official},
                            {"thumbnailUrl", video.thumbnailUrl()}};
    return rows;
}

QList<QVariantMap> seasonRows(const QList<SeriesSeason> &seasons)
{
    QList<QVariantMap> rows;
    for (const SeriesSeason &season : seasons)
        rows << QVariantMap{{"id", season.id},
                            {"seasonNumber", season.seasonNumber},
                            {"name", season.name},
                            {"overview", season.overview},
                            {"episodeCount", season.episodeCount},
                            {"airDate", season.airDate.value_or(QString())},
                            {"posterUrl", season.posterUrl()},
                            {"voteAverage", season.voteAverage}};
    return rows;
}

// An episode without a runtime carries an invalid QVariant, which toInt reads as 0, the value
// EpisodeOrderModel turns into an empty label. That model finds the field by the name "runtime".
QList<QVariantMap> episodeRows(const QList<EpisodeModel> &episodes)
{
    QList<QVariantMap> rows;
    for (const EpisodeModel &episode : episodes)
        rows << QVariantMap{{"id", episode.id},
                            {"name", episode.name},
                            {"overview", episode.overview},
                            {"episodeNumber", episode.episodeNumber},
                            {"seasonNumber", episode.seasonNumber},
                            {"stillUrl", episode.stillUrl()},
                            {"durationText", episode.durationText()},
                            {"runtime", episode.runtime ? QVariant(*episode.runtime) : QVariant()}};
    return rows;
}

// The empty list is ruled out before first(), which must not be called on one.
std::optional<int> firstCastId(const QList<MovieCastMember> &cast)
{
    if (cast.isEmpty())
        return std::nullopt;
    return int(cast.first().id);
}

} // namespace

// The list models are made once with this object as their parent, so Qt deletes them along with
// it. Later changes replace their rows and not the models, which is why the properties exposing
// them can be constant.
MediaDetailsBloc::MediaDetailsBloc(std::shared_ptr<MediaDetailsRepository> repository,
                                   std::shared_ptr<AnalyticsRepository> analytics, QObject *parent)
    : Bloc(MediaDetailsInitial{}, parent),
      m_repository(std::move(repository)),
      m_analytics(std::move(analytics)),
      m_cast(new RecordListModel({"id", "name", "character", "profileUrl"}, this)),
      m_videos(new RecordListModel({"key", "name", "type", "official", "thumbnailUrl"}, this)),
      m_seasons(new RecordListModel(
          {"id", "seasonNumber", "name", "overview", "episodeCount", "airDate", "posterUrl", "voteAverage"}, this)),
      m_episodes(new RecordListModel(
          {"id", "name", "overview", "episodeNumber", "seasonNumber", "stillUrl", "durationText", "runtime"}, this)),
      m_similar(new MediaListModelList(this))
{
    on<MediaDetailsRequested>(&MediaDetailsBloc::onMediaDetailsRequested);
    on<MediaSeasonSelected>(&MediaDetailsBloc::onMediaSeasonSelected);
}

MediaDetailsBloc::~MediaDetailsBloc() = default;

void MediaDetailsBloc::requestIfIdle(int id, const QString &type)
{
    // The flag stays set after an error, so a failed page is not loaded again through this method;
    // requestDetails does that.
    if (!m_requested)
        requestDetails(id, type);
}

// Seasons numbered 0, 1 and 2 give season 1, and a lone season 0 gives that one. The made-up
// season for an empty list lets the caller ask for episodes in that case too.
SeriesSeason MediaDetailsBloc::initialSeason(const SeriesDetailsModel &series)
{
    for (const SeriesSeason &season : series.seasons) {
        if (season.seasonNumber > 0)
            return season;
    }
    if (!series.seasons.isEmpty())
        return series.seasons.first();
    SeriesSeason placeholder;
    placeholder.seasonNumber = 1;
    placeholder.name = QStringLiteral("Season 1");
    return placeholder;
}

QCoro::Task<> MediaDetailsBloc::onMediaDetailsRequested(MediaDetailsRequested event, Emitter &emit)
{
    // Raised before the first await, so an earlier request finds a mismatch when it resumes: if
    // request 1 is waiting and request 2 starts, m_requestOp is 2 and the result of request 1 is
    // dropped.
    const quint64 request = ++m_requestOp;
    ++m_seasonOp; // a season still loading for the previous request no longer counts
    m_requested = true;
    // A request that overtakes one still loading finds this state already in place and does not
    // emit it again.
    if (!stateIs<MediaDetailsLoading>())
        emit(MediaDetailsLoading{});

    if (m_analytics) {
        // Fire and forget: the page never waits for the usage event.
        m_analytics->sendEvent(AnalyticsEvent::mediaView, {.mediaId = QString::number(event.id), .mediaType = event.type});
    }

    // The local copy keeps the repository alive across the awaits.
    auto repository = m_repository;
    // Read once, so the record, the episodes and the similar titles are asked for in the same
    // language even if the setting changes meanwhile.
    const QString language = readMetadataLocaleCode();
    auto overtaken = [this, request] { return request != m_requestOp; };
    try {
        if (event.type == u"movie") {
            const MovieDetailsModel movie = co_await repository->getMovieDetails(event.id, language, requestContext());
            if (overtaken())
                co_return;
            // Shown with an empty similar list first, so the film does not wait for the second
            // request.
            emit(MovieDetailsLoaded{movie, {}});
            const QList<MediaListModel> similar =
                co_await repository->getSimilars(int(movie.id), genreIdsOf(movie.genres), language,
                                                 firstCastId(movie.cast), QStringLiteral("movie"), requestContext());
            // Applied to what is shown now; a page that moved on keeps its own state.
            const auto *current = stateAs<MovieDetailsLoaded>();
            if (overtaken() || !current)
                co_return;
            emit(current->copyWith(similar));
        } else if (event.type == u"tv") {
            const SeriesDetailsModel series = co_await repository->getSeriesDetails(event.id, language, requestContext());
            if (overtaken())
                co_return;
            const int season = int(initialSeason(series).seasonNumber);
            // The series appears with no episodes and the loading flag set; both are settled once
            // the episodes arrive.
            emit(SeriesDetailsLoaded{series, season, {}, true, {}});
            // Copied before the two requests start. A season chosen while they run raises
            // m_seasonOp, and the comparison below then fails.
            const quint64 seasonOp = m_seasonOp;
            // Both requests run side by side.
            auto episodesTask = repository->getSeasonEpisodes(int(series.id), season, language, requestContext());
            auto similarTask = repository->getSimilars(int(series.id), genreIdsOf(series.genres), language,
                                                       firstCastId(series.cast), QStringLiteral("tv"), requestContext());
            // Waiting for one after the other costs no extra time, as both already run. Their
            // results go out in a single emit, so the opening season's episodes also wait for the
            // similar titles.
            const QList<EpisodeModel> episodes = co_await std::move(episodesTask);
            const QList<MediaListModel> similar = co_await std::move(similarTask);
            // Looked up after both awaits, because the state may have been replaced by a season
            // choice that the new state has to keep.
            const auto *current = stateAs<SeriesDetailsLoaded>();
            if (overtaken() || !current)
                co_return;
            SeriesDetailsLoaded next = *current;
            next.similar = similar;
            // After a season choice just the similar titles are taken over; the episodes and the
            // loading flag are left to onMediaSeasonSelected. For example, with m_seasonOp at 1
            // here, a choice makes it 2 and the opening season's episodes are dropped.
            if (seasonOp == m_seasonOp) { // no season chosen meanwhile
                next.episodes = episodes;
                next.isLoadingEpisodes = false;
            }
            emit(std::move(next));
        } else {
            // A type other than "movie" or "tv" ends in the error state without asking the
            // repository.
            emit(MediaDetailsError{});
        }
    } catch (const std::exception &) {
        // An exception from the awaited calls ends here, also when the record is already on
        // screen. An overtaken request stays silent, so its failure cannot replace the state of
        // the newer one.
        if (!overtaken())
            emit(MediaDetailsError{});
    }
}

QCoro::Task<> MediaDetailsBloc::onMediaSeasonSelected(MediaSeasonSelected event, Emitter &emit)
{
    const auto *start = stateAs<SeriesDetailsLoaded>();
    if (!start)
        co_return;
    const quint64 request = m_requestOp;
    // Makes episode loads still under way stale, including the opening season's. When season 2 and
    // then season 3 are chosen, the result for season 3 is applied even if that of season 2
    // arrives last.
    const quint64 choice = ++m_seasonOp;
    // No episodes are passed, so the previous season's list stays in the state while the flag
    // reports loading.
    emit(start->copyWith(event.seasonNumber, true));

    auto repository = m_repository;
    const QList<EpisodeModel> episodes =
        co_await repository->getSeasonEpisodes(event.seriesId, event.seasonNumber, readMetadataLocaleCode(),
                                           requestContext());
    // Looked up again because similar titles may have arrived during the wait; building on the
    // state from before it would lose them.
    const auto *current = stateAs<SeriesDetailsLoaded>();
    if (request != m_requestOp || choice != m_seasonOp || !current)
        co_return; // a later choice or request owns the list now
    emit(current->copyWith(event.seasonNumber, false, episodes));
}

void MediaDetailsBloc::syncModels()
{
    // The lists start empty, so a state without a title clears the models and a film clears the
    // seasons and episodes.
    QList<QVariantMap> cast, videos, seasons, episodes;
    QList<MediaListModel> similar;
    if (const auto *movie = stateAs<MovieDetailsLoaded>()) {
        cast = castRows(movie->movie.cast);
        videos = videoRows(movie->movie.youtubeVideos);
        similar = movie->similar;
    } else if (const auto *series = stateAs<SeriesDetailsLoaded>()) {
        cast = castRows(series->series.cast);
        videos = videoRows(series->series.youtubeVideos);
        seasons = seasonRows(series->series.seasons);
        episodes = episodeRows(series->episodes);
        similar = series->similar;
    }
    m_cast->setRows(cast);
    m_videos->setRows(videos);
    m_seasons->setRows(seasons);
    m_episodes->setRows(episodes);
    // Comparing first spares the similar list a reset when a state change leaves it as it was,
    // such as a season choice.
    if (similar != m_similar->items())
        m_similar->setItems(similar);
}

// ---- Read by the layouts ----------------------------------------------------------------------

QString MediaDetailsBloc::status() const
{
    // The numbers are positions in MediaDetailsState. Reordering its alternatives, or inserting
    // one, would shift these names without a compile error; the error state is the last one and
    // falls under default.
    switch (state().index()) {
    case 0: return QStringLiteral("initial");
    case 1: return QStringLiteral("loading");
    case 2: return QStringLiteral("movie");
    case 3: return QStringLiteral("series");
    default: return QStringLiteral("error");
    }
}

// Runs just the function that fits the loaded title. Callers name Value themselves, because it
// cannot be deduced when the fallback is left out.
template <typename Value, typename FromMovie, typename FromSeries>
Value MediaDetailsBloc::fromTitle(FromMovie fromMovie, FromSeries fromSeries, Value fallback) const
{
    if (const auto *m = stateAs<MovieDetailsLoaded>())
        return fromMovie(m->movie);
    if (const auto *s = stateAs<SeriesDetailsLoaded>())
        return fromSeries(s->series);
    return fallback;
}

namespace {
using Movie = const MovieDetailsModel &;
using Series = const SeriesDetailsModel &;
} // namespace

int MediaDetailsBloc::mediaId() const
{
    // 0 stands for no loaded title.
    return fromTitle<int>([](Movie m) { return int(m.id); }, [](Series s) { return int(s.id); }, 0);
}

QString MediaDetailsBloc::title() const
{
    return fromTitle<QString>([](Movie m) { return m.title.value_or(QString()); },
                              [](Series s) { return s.name.value_or(QString()); });
}

QString MediaDetailsBloc::originalTitle() const
{
    return fromTitle<QString>([](Movie m) { return m.originalTitle.value_or(QString()); },
                              [](Series s) { return s.originalName.value_or(QString()); });
}

QString MediaDetailsBloc::overview() const
{
    return fromTitle<QString>([](Movie m) { return m.overview; }, [](Series s) { return s.overview; });
}

QString MediaDetailsBloc::tagline() const
{
    return fromTitle<QString>([](Movie m) { return m.tagline.value_or(QString()); },
                              [](Series s) { return s.tagline.value_or(QString()); });
}

QString MediaDetailsBloc::posterUrl() const
{
    return fromTitle<QString>([](Movie m) { return m.posterUrl(); }, [](Series s) { return s.posterUrl(); });
}

QString MediaDetailsBloc::backdropUrl() const
{
    return fromTitle<QString>([](Movie m) { return m.backdropUrl(); }, [](Series s) { return s.backdropUrl(); });
}

QString MediaDetailsBloc::releaseDate() const
{
    return fromTitle<QString>([](Movie m) { return m.releaseDate.value_or(QString()); },
                              [](Series s) { return s.firstAirDate.value_or(QString()); });
}

QString MediaDetailsBloc::year() const { return yearOf(releaseDate()); }

double MediaDetailsBloc::voteAverage() const
{
    return fromTitle<double>([](Movie m) { return m.voteAverage; }, [](Series s) { return s.voteAverage; }, 0);
}

int MediaDetailsBloc::voteCount() const
{
    return fromTitle<int>([](Movie m) { return int(m.voteCount); }, [](Series s) { return int(s.voteCount); }, 0);
}

QString MediaDetailsBloc::runtimeText() const
{
    // A series gives an empty text, the same as when nothing is loaded.
    return fromTitle<QString>([](Movie m) { return m.formattedRuntime(); }, [](Series) { return QString(); });
}

QStringList MediaDetailsBloc::genreNames() const
{
    return fromTitle<QStringList>([](Movie m) { return m.genreNames(); }, [](Series s) { return s.genreNames(); });
}

QString MediaDetailsBloc::trailerKey() const
{
    return fromTitle<QString>([](Movie m) { return m.trailerKey.value_or(QString()); },
                              [](Series s) { return s.trailerKey.value_or(QString()); });
}

QVariantMap MediaDetailsBloc::collection() const
{
    // Only films have a collection, so the state is read directly here. A film outside a
    // collection gives an empty map, like the other states.
    const auto *m = stateAs<MovieDetailsLoaded>();
    if (!m || !m->movie.belongsToCollection)
        return {};
    return toVariantMap(m->movie.belongsToCollection->toJson());
}

QString MediaDetailsBloc::seasonsLabel() const
{
    if (const auto *s = stateAs<SeriesDetailsLoaded>())
        return s->series.seasonsLabel();
    return {};
}

int MediaDetailsBloc::selectedSeason() const
{
    // A loaded series reports its opening season or the last one chosen, even while its episodes
    // are still loading; otherwise this is 0.
    if (const auto *s = stateAs<SeriesDetailsLoaded>())
        return s->selectedSeason;
    return 0;
}

bool MediaDetailsBloc::isLoadingEpisodes() const
{
    if (const auto *s = stateAs<SeriesDetailsLoaded>())
        return s->isLoadingEpisodes;
    return false;
}

QVariantMap MediaDetailsBloc::details() const
{
    // The whole record is converted again at each read, as nothing is cached.
    return fromTitle<QVariantMap>([](Movie m) { return toVariantMap(m.toJson()); },
                                  [](Series s) { return toVariantMap(s.toJson()); });
}

} // namespace velmora
