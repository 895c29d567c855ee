/*
 * Defines the events that drive a details page, the states it can be in and the object QML reads
 * them through. Events enter by the invokable methods, private handlers turn them into new states,
 * and stateApplied copies a state's lists into the models. Single values are read from the state
 * on demand and share one change signal, whereas the models are constant objects with changing
 * contents. One state holds at a time, so film and series data are never present together.
 */
#pragma once

// The state machine of one opened details page: the film or series, the episodes of the
// chosen season and similar titles. Handlers overlap; a result that a newer request or
// season choice has overtaken is dropped, and late results are applied to the state that
// is current when they arrive.

#include "core/bloc/bloc.h"
#include "core/models/media_list_model_list.h"
#include "features/media_details/data/media_details_repository.h"
#include "features/media_details/presentation/record_list_model.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <variant>

namespace velmora {

// Declaring the name is enough here, since the class is used just through a shared_ptr.
class AnalyticsRepository;

struct MediaDetailsRequested {
    int id = 0;
    QString type; // "movie" or "tv"
};
// The handler asks for episodes with this seriesId and does not compare it with the loaded series,
// so the sender must pass the id of the series on show.
struct MediaSeasonSelected {
    int seriesId = 0;
    int seasonNumber = 0;
};
using MediaDetailsEvent = std::variant<MediaDetailsRequested, MediaSeasonSelected>;

// The state a new bloc starts in. The handlers do not return to it; a new request goes to loading
// instead.
struct MediaDetailsInitial {};
struct MediaDetailsLoading {};
struct MovieDetailsLoaded {
    MovieDetailsModel movie;
    // Empty until the similar titles arrive, so an empty list does not tell whether they are still
    // on their way.
    QList<MediaListModel> similar;
    // Takes the film over unchanged, so adding late similar titles cannot lose the record.
    MovieDetailsLoaded copyWith(QList<MediaListModel> newSimilar) const { return {movie, std::move(newSimilar)}; }
};
struct SeriesDetailsLoaded {
    SeriesDetailsModel series;
    // The handler sets this from initialSeason when the series is first shown, which can be a
    // number other than 1.
    int selectedSeason = 1;
    // After a season choice these are still the previous season's episodes until isLoadingEpisodes
    // turns false.
    QList<EpisodeModel> episodes;
    bool isLoadingEpisodes = false;
    QList<MediaListModel> similar;
    // Leaving newEpisodes out keeps the present list, while passing an empty list clears it, so a
    // season without episodes does not show those of the one before. The braces follow the member
    // order.
    SeriesDetailsLoaded copyWith(int season, bool loading, std::optional<QList<EpisodeModel>> newEpisodes = std::nullopt) const
    {
        return {series, season, newEpisodes ? *newEpisodes : episodes, loading, similar};
    }
};
// Carries no reason, so a layout learns that loading failed but not why.
struct MediaDetailsError {};
using MediaDetailsState =
    std::variant<MediaDetailsInitial, MediaDetailsLoading, MovieDetailsLoaded, SeriesDetailsLoaded, MediaDetailsError>;

// QML can read this object but not create it, as it needs a repository passed in. The properties
// that are not constant share stateChanged, so a change of state makes bindings read them all
// again.
class MediaDetailsBloc : public Bloc<MediaDetailsEvent, MediaDetailsState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the details route")
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool requested READ requested NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool isMovie READ isMovie NOTIFY stateChanged)
    Q_PROPERTY(bool isSeries READ isSeries NOTIFY stateChanged)
    Q_PROPERTY(int mediaId READ mediaId NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString originalTitle READ originalTitle NOTIFY stateChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY stateChanged)
    Q_PROPERTY(QString tagline READ tagline NOTIFY stateChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY stateChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY stateChanged)
    Q_PROPERTY(QString releaseDate READ releaseDate NOTIFY stateChanged)
    Q_PROPERTY(QString year READ year NOTIFY stateChanged)
    Q_PROPERTY(double voteAverage READ voteAverage NOTIFY stateChanged)
    Q_PROPERTY(int voteCount READ voteCount NOTIFY stateChanged)
    Q_PROPERTY(QString runtimeText READ runtimeText NOTIFY stateChanged)
    Q_PROPERTY(QStringList genreNames READ genreNames NOTIFY stateChanged)
    Q_PROPERTY(QString trailerKey READ trailerKey NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap collection READ collection NOTIFY stateChanged)
    Q_PROPERTY(QString seasonsLabel READ seasonsLabel NOTIFY stateChanged)
    Q_PROPERTY(int selectedSeason READ selectedSeason NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingEpisodes READ isLoadingEpisodes NOTIFY stateChanged)
    // The loaded record in its written form (every field, for the facts sections).
    Q_PROPERTY(QVariantMap details READ details NOTIFY stateChanged)
    Q_PROPERTY(velmora::RecordListModel *cast READ castModel CONSTANT)
    Q_PROPERTY(velmora::RecordListModel *videos READ videosModel CONSTANT)
    Q_PROPERTY(velmora::RecordListModel *seasons READ seasonsModel CONSTANT)
    Q_PROPERTY(velmora::RecordListModel *episodes READ episodesModel CONSTANT)
    Q_PROPERTY(velmora::MediaListModelList *similar READ similarModel CONSTANT)
public:
    // The repository must not be null, as the handlers call it unchecked. Without analytics no
    // usage event is sent.
    explicit MediaDetailsBloc(std::shared_ptr<MediaDetailsRepository> repository,
                              std::shared_ptr<AnalyticsRepository> analytics = nullptr, QObject *parent = nullptr);
    ~MediaDetailsBloc() override;

    // Starts a new load even for the title already shown, so it also serves to try again after an
    // error.
    Q_INVOKABLE void requestDetails(int id, const QString &type) { add(MediaDetailsRequested{id, type}); }
    // A layout's own request: only when the page has not asked for anything yet.
    Q_INVOKABLE void requestIfIdle(int id, const QString &type);
    // Has no effect unless a series is loaded when the handler runs.
    Q_INVOKABLE void selectSeason(int seriesId, int seasonNumber) { add(MediaSeasonSelected{seriesId, seasonNumber}); }

    QString status() const;
    bool requested() const { return m_requested; }
    bool loading() const { return stateIs<MediaDetailsLoading>(); }
    bool failed() const { return stateIs<MediaDetailsError>(); }
    // Tells what is loaded and not what was asked for: while a film is loading, both this and
    // isSeries are false.
    bool isMovie() const { return stateIs<MovieDetailsLoaded>(); }
    bool isSeries() const { return stateIs<SeriesDetailsLoaded>(); }
    int mediaId() const;
    QString title() const;
    QString originalTitle() const;
    QString overview() const;
    QString tagline() const;
    QString posterUrl() const;
    QString backdropUrl() const;
    QString releaseDate() const;
    QString year() const;
    double voteAverage() const;
    int voteCount() const;
    QString runtimeText() const;
    QStringList genreNames() const;
    QString trailerKey() const;
    QVariantMap collection() const;
    QString seasonsLabel() const;
    int selectedSeason() const;
    bool isLoadingEpisodes() const;
    QVariantMap details() const;
    RecordListModel *castModel() const { return m_cast; }
    RecordListModel *videosModel() const { return m_videos; }
    RecordListModel *seasonsModel() const { return m_seasons; }
    RecordListModel *episodesModel() const { return m_episodes; }
    MediaListModelList *similarModel() const { return m_similar; }

    // The season a series opens on: the first numbered above 0, else the first, else "Season 1".
    static SeriesSeason initialSeason(const SeriesDetailsModel &series);

private:
    QCoro::Task<> onMediaDetailsRequested(MediaDetailsRequested event, Emitter &emit);
    QCoro::Task<> onMediaSeasonSelected(MediaSeasonSelected event, Emitter &emit);
    void syncModels();
    // Keeps the models in step with the state, so the handlers need not call syncModels
    // themselves.
    void stateApplied() override { syncModels(); }
    // The value of the loaded film or series; the fallback in every other state.
    template <typename Value, typename FromMovie, typename FromSeries>
    Value fromTitle(FromMovie fromMovie, FromSeries fromSeries, Value fallback = {}) const;

    std::shared_ptr<MediaDetailsRepository> m_repository;
    // May be null, and is tested before use.
    std::shared_ptr<AnalyticsRepository> m_analytics;
    // Set before the first loading state is emitted, so the change signal for that state covers
    // this flag as well.
    bool m_requested = false;
    // Bumped by every request / every request and season choice; results check them on arrival.
    quint64 m_requestOp = 0;
    // Kept apart from m_requestOp because a season choice makes just the episodes stale: similar
    // titles still on their way remain valid for the series.
    quint64 m_seasonOp = 0;
    // These models are children of this object, so the plain pointers need no deleting and stay
    // valid as long as it lives.
    RecordListModel *m_cast;
    RecordListModel *m_videos;
    RecordListModel *m_seasons;
    RecordListModel *m_episodes;
    MediaListModelList *m_similar;
};

} // namespace velmora
