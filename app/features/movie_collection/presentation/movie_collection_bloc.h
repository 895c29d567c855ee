#pragma once

// The state machine of one collection page: the collection's released films together with
// the library's marks (the films the user finished, the one they are in).

#include "core/bloc/bloc.h"
#include "core/models/media_list_model_list.h"
#include "core/library/library_repository.h"
#include "features/movie_collection/data/movie_collection_repository.h"
#include "features/movie_collection/presentation/collection_timeline.h"

#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace velmora {

struct MovieCollectionRequested {
    int id = 0;
    std::optional<int> currentMovieId = std::nullopt; // the film the user came from
};
using MovieCollectionEvent = std::variant<MovieCollectionRequested>;

struct MovieCollectionInitial {};
struct MovieCollectionLoading {};
struct MovieCollectionLoaded {
    MovieCollectionModel collection;
    std::optional<int> highlightedMovieId;
    QSet<int> watchedIds;
};
struct MovieCollectionError {};
using MovieCollectionState =
    std::variant<MovieCollectionInitial, MovieCollectionLoading, MovieCollectionLoaded, MovieCollectionError>;

class MovieCollectionBloc : public Bloc<MovieCollectionEvent, MovieCollectionState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the collection route")
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(int collectionId READ collectionId NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY stateChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY stateChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY stateChanged)
    // 0 when no film is marked.
    Q_PROPERTY(int highlightedMovieId READ highlightedMovieId NOTIFY stateChanged)
    Q_PROPERTY(int nextUpMovieId READ nextUpMovieId NOTIFY stateChanged)
    Q_PROPERTY(int watchedCount READ watchedCount NOTIFY stateChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY stateChanged)
    // The collection as a saved item (JSON form), empty unless loaded.
    Q_PROPERTY(QVariantMap savedItem READ savedItem NOTIFY stateChanged)
    Q_PROPERTY(velmora::MediaListModelList *parts READ partsModel CONSTANT)
    // The parts as the timeline's rows with their marks.
    Q_PROPERTY(velmora::CollectionTimelineModel *timeline READ timelineModel CONSTANT)
public:
    MovieCollectionBloc(std::shared_ptr<LibraryRepository> library, std::shared_ptr<MovieCollectionRepository> repository,
                        QObject *parent = nullptr);
    ~MovieCollectionBloc() override;

    // currentMovieId 0 or below means "came from no film".
    Q_INVOKABLE void requestCollection(int id, int currentMovieId = 0);
    Q_INVOKABLE bool isWatched(int movieId) const;

    QString status() const;
    bool loading() const { return stateIs<MovieCollectionLoading>(); }
    bool loaded() const { return stateIs<MovieCollectionLoaded>(); }
    bool failed() const { return stateIs<MovieCollectionError>(); }
    int collectionId() const;
    QString name() const;
    QString overview() const;
    QString posterUrl() const;
    QString backdropUrl() const;
    int highlightedMovieId() const;
    int nextUpMovieId() const;
    int watchedCount() const;
    int totalCount() const;
    QVariantMap savedItem() const;
    MediaListModelList *partsModel() const { return m_parts; }
    CollectionTimelineModel *timelineModel() const { return m_timeline; }

    // The first continue-watching film that is a part, else the film the user came from.
    static std::optional<int> highlightedMovieId(const QList<int> &continueWatching, const QList<MediaListModel> &parts,
                                                  std::optional<int> currentMovieId);
    // The first unwatched part after the highlighted one (from the start without one).
    static std::optional<int> nextUpId(const QList<MediaListModel> &parts, std::optional<int> highlighted,
                                       const QSet<int> &watched);

private:
    QCoro::Task<> _onRequested(MovieCollectionRequested event, Emitter &emit);
    void syncModels();
    void stateApplied() override { syncModels(); }

    std::shared_ptr<LibraryRepository> m_library;
    std::shared_ptr<MovieCollectionRepository> m_repository;
    quint64 m_requestOp = 0;
    MediaListModelList *m_parts;
    CollectionTimelineModel *m_timeline;
};

} // namespace velmora
