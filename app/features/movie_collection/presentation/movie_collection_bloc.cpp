#include "features/movie_collection/presentation/movie_collection_bloc.h"

#include "core/models/locale_settings.h"

namespace velmora {

MovieCollectionBloc::MovieCollectionBloc(std::shared_ptr<LibraryRepository> library,
                                         std::shared_ptr<MovieCollectionRepository> repository, QObject *parent)
    : Bloc(MovieCollectionInitial{}, parent),
      m_library(std::move(library)),
      m_repository(std::move(repository)),
      m_parts(new MediaListModelList(this)),
      m_timeline(new CollectionTimelineModel(this))
{
    on<MovieCollectionRequested>(&MovieCollectionBloc::_onRequested);
}

MovieCollectionBloc::~MovieCollectionBloc() = default;

void MovieCollectionBloc::requestCollection(int id, int currentMovieId)
{
    add(MovieCollectionRequested{id, currentMovieId > 0 ? std::optional<int>(currentMovieId) : std::nullopt});
}

std::optional<int> MovieCollectionBloc::highlightedMovieId(const QList<int> &continueWatching,
                                                            const QList<MediaListModel> &parts,
                                                            std::optional<int> currentMovieId)
{
    for (int id : continueWatching) {
        if (std::any_of(parts.begin(), parts.end(), [id](const MediaListModel &part) { return part.id == id; }))
            return id;
    }
    return currentMovieId;
}

std::optional<int> MovieCollectionBloc::nextUpId(const QList<MediaListModel> &parts, std::optional<int> highlighted,
                                                 const QSet<int> &watched)
{
    return velmora::nextUpId(parts, highlighted, watched);
}

QCoro::Task<> MovieCollectionBloc::_onRequested(MovieCollectionRequested event, Emitter &emit)
{
    const quint64 request = ++m_requestOp;
    emit(MovieCollectionLoading{});
    try {
        auto repository = m_repository;
        auto library = m_library;
        const MovieCollectionModel collection = co_await repository->getCollection(event.id, readMetadataLocaleCode(),
                                                                                        requestContext());
        const QSet<int> watched = co_await library->fetchWatchedMovieIds();
        const QList<int> continueWatching = co_await library->fetchContinueWatchingMovieIds();
        if (request != m_requestOp)
            co_return; // a retry took over
        emit(MovieCollectionLoaded{collection, highlightedMovieId(continueWatching, collection.parts, event.currentMovieId),
                                   watched});
    } catch (const std::exception &) {
        if (request == m_requestOp)
            emit(MovieCollectionError{});
    }
}

void MovieCollectionBloc::syncModels()
{
    const auto *loadedState = stateAs<MovieCollectionLoaded>();
    const QList<MediaListModel> parts = loadedState ? loadedState->collection.parts : QList<MediaListModel>();
    if (parts != m_parts->items())
        m_parts->setItems(parts);
    const QList<TimelineRow> rows =
        loadedState ? timelineRows(parts, loadedState->highlightedMovieId, loadedState->watchedIds) : QList<TimelineRow>();
    if (rows != m_timeline->items())
        m_timeline->setItems(rows);
}

bool MovieCollectionBloc::isWatched(int movieId) const
{
    const auto *loadedState = stateAs<MovieCollectionLoaded>();
    return loadedState && loadedState->watchedIds.contains(movieId);
}

QString MovieCollectionBloc::status() const
{
    static const char *const names[] = {"initial", "loading", "loaded", "error"};
    return QLatin1String(names[state().index()]);
}

int MovieCollectionBloc::collectionId() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    return s ? s->collection.id : 0;
}

QString MovieCollectionBloc::name() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    return s ? s->collection.name : QString();
}

QString MovieCollectionBloc::overview() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    return s ? s->collection.overview : QString();
}

QString MovieCollectionBloc::posterUrl() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    return s ? s->collection.posterUrl() : QString();
}

QString MovieCollectionBloc::backdropUrl() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    return s ? s->collection.backdropUrl() : QString();
}

int MovieCollectionBloc::highlightedMovieId() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    return s ? s->highlightedMovieId.value_or(0) : 0;
}

int MovieCollectionBloc::nextUpMovieId() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    return s ? nextUpId(s->collection.parts, s->highlightedMovieId, s->watchedIds).value_or(0) : 0;
}

int MovieCollectionBloc::watchedCount() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    if (!s)
        return 0;
    return int(std::count_if(s->collection.parts.begin(), s->collection.parts.end(),
                             [s](const MediaListModel &part) { return s->watchedIds.contains(part.id); }));
}

int MovieCollectionBloc::totalCount() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    return s ? int(s->collection.parts.size()) : 0;
}

QVariantMap MovieCollectionBloc::savedItem() const
{
    const auto *s = stateAs<MovieCollectionLoaded>();
    return s ? s->collection.toSavedItem().toJsonObject().toVariantMap() : QVariantMap();
}

} // namespace velmora
